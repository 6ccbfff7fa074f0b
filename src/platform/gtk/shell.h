#pragma once

#include "app/runtime.h"
#include "platform/gtk/app_context.h"
#include "platform/gtk/plugins.h"
#include "platform/gtk/test_hooks.h"

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace merovant::platform::gtk {

// How the event loop ended.
struct ShellExit {
    int code = 0;
    bool restart = false;
};

// The window "main" with its web view, the app scheme that serves the embedded page, the
// command bridge and the shell functions: dialogs, opener, updater, process, printing,
// page downloads and the secret store. GTK must be initialised on this thread.
class Shell {
public:
    Shell(AppContext, PluginList, app::Runtime&, Automation, TestHooks);
    ~Shell();
    Shell(Shell const&) = delete;
    Shell& operator=(Shell const&) = delete;

    // Builds the window and runs the event loop until the window closes or the page asks
    // to exit or restart.
    [[nodiscard]] std::expected<ShellExit, std::string> run();

    // Brings the window to the front as far as the desktop allows, for a later start that
    // was given the start-up notification id (possibly empty).
    void present(std::string const& startup_id);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The URI scheme the page is served on, and the address of the window's content.
inline constexpr char app_scheme[] = "merovant";
[[nodiscard]] std::string app_url(std::string_view content);

// The program file that an update replaces and a restart starts again.
[[nodiscard]] std::string current_program_file();

}
