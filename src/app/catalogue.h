#pragma once

#include "app/arguments.h"
#include "app/call.h"

#include <span>
#include <string_view>
#include <vector>

namespace merovant::app {

enum class Mode {
    // Run one after another, in the order the calls arrive.
    Synchronous,
    // Each call becomes one task; its work runs on the blocking pool.
    Asynchronous,
};

using Body = Answer (*)(Arguments const&);

struct Command {
    std::string_view name;
    Mode mode;
    std::vector<Parameter> parameters; // in decoding order
    Body body;
};

// The commands the page can call: the 44 of the desktop program's contract, the reading of an
// ad's employer, which the page shows for every saved application, and the saving of the
// applications list change by change, off the window's thread.
[[nodiscard]] std::span<Command const> command_table();

// Exact, case-sensitive match of the whole name; nullptr when no command has it.
[[nodiscard]] Command const* find_command(std::string_view name);

}
