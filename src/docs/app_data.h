#pragma once

#include "platform/app_handle.h"

#include <array>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

// The records the page keeps on disk by name, each one file "<name>.json" in the active
// account's folder holding the page's text exactly as sent (the CV text is sent as it is,
// not as JSON).
namespace merovant::docs {

// The applications list, the profile, the pasted job ad, the CV text and the CV maker's
// record. Names are compared byte for byte.
inline constexpr std::array<std::string_view, 5> app_data_names {
    "Bewerbungen",
    "Profil",
    "Stellenanzeige",
    "Lebenslauf",
    "CvMaker",
};

// The file of a record in the account's folder.
[[nodiscard]] inline std::string app_data_file_name(std::string_view name) { return std::string(name) + ".json"; }

inline constexpr char unknown_data_kind[] = "Unbekannte Datenart";
inline constexpr char saving_failed[] = "Speichern fehlgeschlagen: ";

// The file of an app-data name. The name is checked first ("Unbekannte Datenart"), so an
// unknown name touches neither the users file nor any folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> app_data_path(AppHandle const&, std::string_view name);

// Replaces the file atomically (mode 0600). Failure: "Speichern fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> save_app_data(
    AppHandle const&, std::string_view name, std::string_view text);

// The stored text; empty when there is none or it is not readable UTF-8.
[[nodiscard]] std::expected<std::string, std::string> load_app_data(AppHandle const&, std::string_view name);

// "vorname nachname" of a profile record's JSON text, each trimmed, those present; empty
// when the text holds neither.
[[nodiscard]] std::string profile_name(std::string_view profile_json);
// The name in the active account's profile; empty when there is none or the store cannot
// be read.
[[nodiscard]] std::string active_profile_name(AppHandle const&);

}
