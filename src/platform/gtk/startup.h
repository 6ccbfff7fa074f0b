#pragma once

#include "platform/gtk/embedded_files.h"

namespace merovant::platform::gtk {

// Exit code of every failed start: no window was shown.
inline constexpr int startup_failure_exit_code = 101;

// Starts the desktop program: registers the plug-ins, builds the application context on
// a thread of its own with an 8 MiB stack, builds the window and runs the event loop.
// A start while another program shows the same user's data brings that window to the
// front instead (or says that it runs) and ends with 0. Ends the process itself; returns
// only the exit code of a failed start.
[[nodiscard]] int run(int argc, char** argv, EmbeddedFiles const& page);

}
