#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace merovant::app::bodies {

// A path of a file or folder that the user chose, as the page sends it to a command. The
// dialogs and drops give absolute paths; a relative one would resolve against the folder
// the program happened to be started in, and a NUL would cut the path short at the system
// call, so that another file is reached. Both are refused with "Ungültiger Pfad".
[[nodiscard]] std::expected<std::filesystem::path, std::string> chosen_path(std::string_view text);

}
