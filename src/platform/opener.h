#pragma once

#include <filesystem>

namespace merovant::platform {

// Opens a file or folder with the desktop's default application through `xdg-open`,
// started directly (no shell, so no character of the path is ever interpreted). Whether
// the desktop could open it is not waited for and not reported; the child is reaped in
// the background so that no zombie stays behind. Never fails.
void shell_open(std::filesystem::path const&);

}
