// The desktop program: the window with the embedded page over the command table.

#include "platform/gtk/embedded_page.h"
#include "platform/gtk/startup.h"

#include <memory>

// WebKit's libraries call the shared-pointer release code of the C++ library, and the
// dynamic linker hands them the program's own copy. The first copy the linker meets is
// this file's, which is built without the type check of UndefinedBehaviorSanitizer
// (see CMakeLists.txt): that check cannot know WebKit's hidden types and would stop a
// sanitized build at the first JavaScript value the shell frees.
[[gnu::used]] static void keep_shared_pointer_release()
{
    auto value = std::make_shared<int>(0);
    std::shared_ptr<int> copy = value;
}

int main(int argc, char** argv)
{
    return merovant::platform::gtk::run(argc, argv, merovant::platform::gtk::embedded_page());
}
