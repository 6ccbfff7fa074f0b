/*
 * Shared helpers for test programs: a process-wide test home set once by main, temporary folders
 * under it, file reading and writing, a timed read of a named pipe, and two ways to run code in
 * another process. `run_unprivileged` forks and runs a callback as the user "nobody" when running
 * as root, and passes its text back through a pipe. `run_program` spawns a command with a merged
 * environment and collects its stdout, stderr and exit code.
 */
#include "testing/support.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace merovant::testing {

namespace {

// A function-local static, so it exists before first use whatever the order of static
// initialisation; main sets it before any test runs.
std::filesystem::path& home_storage()
{
    static std::filesystem::path home;
    return home;
}

}

void set_test_home(std::filesystem::path const& home) { home_storage() = home; }

std::filesystem::path const& test_home() { return home_storage(); }

// Named after the process id and a process-wide atomic counter, so parallel test processes and
// several folders in one process never share a path. A leftover folder of the same name is removed
// first. Without a test home the system temporary directory is used.
TemporaryFolder::TemporaryFolder()
{
    static std::atomic<int> counter { 0 };
    auto base = test_home().empty() ? std::filesystem::temp_directory_path() : test_home() / "tmp";
    std::filesystem::create_directories(base);
    m_path = base / ("folder-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    // Every filesystem call here reports into `error` instead of throwing, so the destructor
    // cannot throw during unwinding.
    std::error_code error;
    // Read-only files inside must not stop the clean-up.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(m_path, error)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, error);
    }
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path source_dir()
{
    // Unset variables fall back to the current working directory.
    char const* value = std::getenv("MEROVANT_SOURCE_DIR");
    return value ? std::filesystem::path(value) : std::filesystem::current_path();
}

std::filesystem::path binary_dir()
{
    char const* value = std::getenv("MEROVANT_BINARY_DIR");
    return value ? std::filesystem::path(value) : std::filesystem::current_path();
}

void write_file(std::filesystem::path const& path, std::string const& content)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Truncates existing content; parent folders are created first so a fresh path under a
    // temporary folder works.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t count = 0; count < times; ++count)
        text += unit;
    return text;
}

std::string read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string read_pipe_until_closed(std::filesystem::path const& path, std::chrono::milliseconds timeout)
{
    // Opened without blocking, so that a writer that never comes ends in the timeout below;
    // Linux reports no hang-up on a pipe that has not had a writer yet.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open " + path.native() + ": " + std::strerror(errno));
    // The deadline is fixed once; each poll waits only for the time still left, so repeated
    // wake-ups cannot stretch the total wait.
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    std::string content;
    char buffer[4096];
    for (;;) {
        auto const left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting { descriptor, POLLIN, 0 };
        // With no time left, poll is skipped and the call falls through to the timeout error
        // below.
        int const ready = left.count() > 0 ? ::poll(&waiting, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::close(descriptor);
            throw std::runtime_error("no writer finished with " + path.native() + " in time");
        }
        ssize_t const count = ::read(descriptor, buffer, sizeof buffer);
        // EAGAIN can follow a wake-up that left nothing to read; a read of 0 means every writer
        // has closed, which ends the content.
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return content;
}

int ended_process_id()
{
    // The child exits at once and the parent reaps it, so the returned id belongs to a process
    // that has already ended and been waited for.
    pid_t const ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    if (ended < 0 || ::waitpid(ended, nullptr, 0) != ended)
        throw std::runtime_error(std::string("cannot make a process that ends: ") + std::strerror(errno));
    return ended;
}

UnprivilegedRun run_unprivileged(std::function<std::string(std::filesystem::path const& folder)> const& body)
{
    // Without root the body runs in this process with an ordinary temporary folder; only root can
    // hand a folder to "nobody".
    if (::geteuid() != 0) {
        TemporaryFolder folder;
        return { body(folder.path()), {} };
    }
    passwd const* nobody = ::getpwnam("nobody");
    // 65534 is used as both user and group when the system has no "nobody" entry.
    uid_t const user = nobody ? nobody->pw_uid : 65534;
    gid_t const group = nobody ? nobody->pw_gid : 65534;
    char pattern[] = "/tmp/merovant-unprivileged-XXXXXX";
    if (!::mkdtemp(pattern))
        return { {}, std::string("no folder for the user without privileges: ") + std::strerror(errno) };
    std::filesystem::path const folder(pattern);
    auto remove_folder = [&] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    };
    int report[2];
    if (::chown(pattern, user, group) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        remove_folder();
        return { {}, std::string("cannot hand a folder to the user \"nobody\": ") + std::strerror(errno) };
    }
    pid_t const child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string answer;
        // Groups and gid must be dropped before the uid, because after setuid the process can no
        // longer change them. The geteuid check confirms root was really left. A leading byte 0x01
        // marks a setup failure so the parent can tell it from the body's own text.
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0 || ::geteuid() == 0) {
            answer = std::string("\x01" "cannot become the user \"nobody\": ") + std::strerror(errno);
        } else {
            try {
                // An exception from the body is returned as its answer text, not as an error.
                answer = body(folder);
            } catch (std::exception const& failure) {
                answer = std::string("threw: ") + failure.what();
            }
        }
        // Loops because a pipe write may take only part of the text.
        for (std::size_t written = 0; written < answer.size();) {
            ssize_t const count = ::write(report[1], answer.data() + written, answer.size() - written);
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string answer;
    char buffer[4096];
    // Reads until end of file, which comes only after the child exits and the parent has closed
    // its own write end above. `child > 0` skips reading when fork failed.
    for (ssize_t count; child > 0 && (count = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(report[0]);
    int status = 0;
    bool const ended = child > 0 && ::waitpid(child, &status, 0) == child;
    // The folder is removed after the child has been waited for, so the body cannot still be using
    // it.
    remove_folder();
    if (child < 0)
        return { {}, std::string("cannot start a process: ") + std::strerror(errno) };
    // An abnormal end comes back as answer text, so a test comparing answers fails and shows this
    // sentence.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return { "the process of the user without privileges ended abnormally", {} };
    if (answer.starts_with('\x01'))
        return { {}, answer.substr(1) };
    return { answer, {} };
}

ProgramResult run_program(std::vector<std::string> const& arguments, std::vector<std::string> const& environment)
{
    int out_pipe[2];
    int err_pipe[2];
    // Both ends are close-on-exec; the dup2 onto descriptors 1 and 2 gives copies without that
    // flag, so the spawned program keeps only those.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    // The inherited environment minus every name that `environment` sets, then the added entries.
    // For example, {"LANG=C"} drops any inherited LANG and appends LANG=C.
    std::vector<std::string> env_strings;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view current(*entry);
        auto name = current.substr(0, current.find('='));
        bool overridden = false;
        for (auto const& added : environment)
            overridden = overridden || added.substr(0, added.find('=')) == name;
        if (!overridden)
            env_strings.emplace_back(current);
    }
    for (auto const& added : environment)
        env_strings.push_back(added);
    std::vector<char*> env_pointers;
    for (auto& entry : env_strings)
        env_pointers.push_back(entry.data());
    env_pointers.push_back(nullptr);
    // Copied because posix_spawnp takes non-const char pointers.
    std::vector<std::string> argument_strings = arguments;
    std::vector<char*> argument_pointers;
    for (auto& argument : argument_strings)
        argument_pointers.push_back(argument.data());
    argument_pointers.push_back(nullptr);

    pid_t pid = 0;
    int spawned = ::posix_spawnp(&pid, argument_pointers[0], &actions, nullptr, argument_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // The parent's write ends are already closed, so once the child exits both pipes reach end of
    // file and the loop below ends.
    if (spawned != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        throw std::runtime_error("cannot start " + arguments.at(0) + ": " + std::strerror(spawned));
    }
    ProgramResult result;
    pollfd fds[2] = { { out_pipe[0], POLLIN, 0 }, { err_pipe[0], POLLIN, 0 } };
    int open_count = 2;
    char buffer[65536];
    while (open_count > 0) {
        if (::poll(fds, 2, -1) < 0)
            break;
        for (int index = 0; index < 2; ++index) {
            // POLLHUP and POLLERR are included so a closed pipe still gets read; that read returns
            // 0 and retires the descriptor. A negative fd makes poll ignore that entry.
            if (fds[index].fd < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Both pipes are drained in one loop, so a child that fills one pipe is never stuck
            // while the other is being read.
            ssize_t count = ::read(fds[index].fd, buffer, sizeof buffer);
            if (count <= 0) {
                ::close(fds[index].fd);
                fds[index].fd = -1;
                --open_count;
                continue;
            }
            (index == 0 ? result.standard_output : result.standard_error).append(buffer, static_cast<std::size_t>(count));
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Follows the shell convention: a child killed by signal 9 reports 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}
