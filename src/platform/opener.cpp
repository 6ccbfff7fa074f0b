#include "platform/opener.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace merovant::platform {

void shell_open(std::filesystem::path const& path)
{
    std::string program = "xdg-open";
    std::string argument = path.native();
    char* arguments[] = { program.data(), argument.data(), nullptr };

    // The opener's chatter must not land in our standard output, which may be a pipe that
    // a caller reads answers from.
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int started = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return;
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        }).detach();
    } catch (std::system_error const&) {
        // Without a thread the child is reaped at the latest when the program ends.
    }
}

}
