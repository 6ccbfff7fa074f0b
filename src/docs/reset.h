#pragma once

#include "core/json.h"
#include "platform/app_handle.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

// Resetting the active account: its document cache is always forgotten; its saved
// applications and profile are, when asked for, deleted or moved into a backup folder.
namespace merovant::docs {

inline constexpr char backup_folder_name[] = "Meine Bewerbungsunterlagen";
inline constexpr char backup_folder_not_creatable[] = "Zielordner nicht erstellbar: ";

enum class SavedData {
    Keep,
    Clear,
};

struct ResetSummary {
    std::uint64_t files_removed = 0;
    std::uint64_t files_moved = 0;
    // The backup folder, when one was made.
    std::optional<std::string> moved_to;
};

[[nodiscard]] Json to_json(ResetSummary const&);

// With SavedData::Clear, "Bewerbungen.json" and "Profil.json" of the active account are
// moved into "<move_to>/Meine Bewerbungsunterlagen" when move_to is not blank (copied and
// then deleted when they cannot be renamed there, for example onto another file system;
// a file that could not be copied stays where it is), and deleted otherwise. A backup
// takes the CV text, the CV maker's record and the pasted ad along as well. Then the
// account's kind map and text cache and the two single-user map files are deleted.
// Failure: "Zielordner nicht erstellbar: …", and then nothing is changed.
[[nodiscard]] std::expected<ResetSummary, std::string> reset_all_data(
    AppHandle const&, std::optional<std::string> const& move_to, SavedData);

}
