#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Where the program keeps its files. On Linux the user's Documents folder is the XDG
// documents folder and the roaming application data lives under XDG_DATA_HOME.
namespace merovant::platform {

// The application identifier, which names the application data folder.
inline constexpr char application_identifier[] = "com.stellwynworks.merovant-beta";

// XDG_DOCUMENTS_DIR from the environment, else from ~/.config/user-dirs.dirs, else
// $HOME/Documents. Fails when no home folder is known.
[[nodiscard]] std::expected<std::filesystem::path, std::string> documents_folder();

// $XDG_DATA_HOME (default ~/.local/share) joined with the application identifier.
[[nodiscard]] std::expected<std::filesystem::path, std::string> roaming_app_data_folder();

}

namespace merovant::platform {

// What tells this build of the program from another: the size and time of its program
// file, so that results worked out by one build are not taken for another's.
[[nodiscard]] std::string program_build_mark();

}
