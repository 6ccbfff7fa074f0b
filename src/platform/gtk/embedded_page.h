#pragma once

#include "platform/gtk/embedded_files.h"

namespace merovant::platform::gtk {

// The built page, compiled into the program by scripts/embed-files.
[[nodiscard]] EmbeddedFiles const& embedded_page();

}
