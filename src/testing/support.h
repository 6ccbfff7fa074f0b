#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::testing {

// A fresh folder under the test's temporary home, removed when the object goes away.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::filesystem::path operator/(std::filesystem::path const& child) const { return m_path / child; }

private:
    std::filesystem::path m_path;
};

// The home folder that the test program made for itself at start (HOME points there).
std::filesystem::path const& test_home();
void set_test_home(std::filesystem::path const&);

// The source and build folders, from MEROVANT_SOURCE_DIR and MEROVANT_BINARY_DIR.
std::filesystem::path source_dir();
std::filesystem::path binary_dir();

// The unit written `times` times over, as a long text made of one part.
std::string repeated(std::string_view unit, std::size_t times);

void write_file(std::filesystem::path const&, std::string const& content);
std::string read_file(std::filesystem::path const&);

// What a writer puts into the named pipe at `path` until it closes it: a test waits here for
// another process to report an event. Throws std::runtime_error when no writer has finished
// within `timeout`.
std::string read_pipe_until_closed(std::filesystem::path const& path, std::chrono::milliseconds timeout);

// The number of a process that has ended (a child made and waited for here), so it names
// no running program: what files that such a process named are left over.
int ended_process_id();

// What `run_unprivileged` found: the body's failures ("" when all held), or why it could not
// run (`skipped` not empty).
struct UnprivilegedRun {
    std::string failures;
    std::string skipped;
};

// Runs `body` as a user without privileges, to whom a file of mode 000 is as closed as to a
// desktop's user: in this process when it is not root, else in a child process that drops to
// the user "nobody". `body` gets an empty folder of that user's own and answers what went
// wrong; it must not use the test framework's checks, which would not reach this process.
UnprivilegedRun run_unprivileged(std::function<std::string(std::filesystem::path const& folder)> const& body);

struct ProgramResult {
    int exit_code = -1;
    std::string standard_output;
    std::string standard_error;
};

// Runs a program without a shell and collects its output. `environment` entries of the
// form NAME=VALUE are added to the current environment.
ProgramResult run_program(std::vector<std::string> const& arguments, std::vector<std::string> const& environment = {});

}
