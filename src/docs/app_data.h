#pragma once

#include "platform/app_handle.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

// The records the page keeps on disk by name: "Bewerbungen", "Profil" and "Stellenanzeige"
// (the pasted job ad), each one file "<name>.json" in the active account's folder holding
// the page's text exactly as sent.
namespace merovant::docs {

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

}
