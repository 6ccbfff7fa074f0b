#pragma once

#include "platform/app_handle.h"

#include <array>
#include <expected>
#include <filesystem>
#include <optional>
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
// A record file that could not be read or decoded, now kept under another name: the message
// goes on with that path, "“: " and the cause.
inline constexpr char damaged_record_kept[] = "Nicht lesbar, aufbewahrt als „";
// The causes behind "Speichern fehlgeschlagen: " of a save that the file does not give back.
inline constexpr char not_read_back[] = "gespeicherte Datei nicht wieder lesbar: ";
inline constexpr char read_back_differs[] = "gespeicherte Datei weicht vom gesendeten Text ab";
inline constexpr char damaged_record_not_kept[] = "unlesbare Datei nicht aufzubewahren: ";

// The file of an app-data name. The name is checked first ("Unbekannte Datenart"), so an
// unknown name touches neither the users file nor any folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> app_data_path(AppHandle const&, std::string_view name);

// Replaces the file atomically (mode 0600) under the account's lock and reads it back. A
// file of that name that cannot be read or decoded is not overwritten: it is kept as
// "<name>.beschädigt-<date>.json" beside the new one, and the save's answer is the note
// `damaged_record_message`, which the page shows; nothing else to say otherwise. The
// applications list goes through its store (application_changes.h). Failures:
// "Speichern fehlgeschlagen: …" (also when what was written cannot be read back as sent,
// when a damaged file cannot be kept, which leaves it in place, and when another program
// holds the account's lock too long).
[[nodiscard]] std::expected<std::optional<std::string>, std::string> save_app_data(
    AppHandle const&, std::string_view name, std::string_view text);

// The stored text; empty when there is none; a JSON record without its byte-order mark. A
// file that cannot be read or is not well-formed UTF-8 is kept as
// "<name>.beschädigt-<date>.json" and the load fails with `damaged_record_message`, so the
// next save makes a new record beside it. A JSON record that is not JSON is given back as it
// is (the page keeps its own copy then), and kept aside by the save that replaces it. The
// applications list comes from its store, which mends a damaged list (application_changes.h).
[[nodiscard]] std::expected<std::string, std::string> load_app_data(AppHandle const&, std::string_view name);

// "vorname nachname" of a profile record's JSON text, each trimmed, those present; empty
// when the text holds neither.
[[nodiscard]] std::string profile_name(std::string_view profile_json);
// The name in the active account's profile; empty when there is none or the store cannot
// be read.
[[nodiscard]] std::string active_profile_name(AppHandle const&);

// The parts of a record's round trip, for every command that reads or replaces one.

// How a record file is read: as text, or held to be the JSON the page writes.
enum class RecordReading {
    Text,
    Json,
};

// The text of the record file at `path`: nothing when there is none (or an entry of
// another kind than a file, which no save made); the cause in German when a file is there
// that cannot be read, is not well-formed UTF-8, or, read as JSON (and the record is one
// the page writes as JSON: all but the CV text and the ad), is not blank and not JSON (a
// byte-order mark is skipped and a lone surrogate's escape reads as U+FFFD, as everywhere).
struct RecordDamage {
    std::string cause;
};
[[nodiscard]] std::expected<std::optional<std::string>, RecordDamage> read_record(
    std::filesystem::path const&, std::string_view name, RecordReading = RecordReading::Json);

// Moves a damaged record file out of the record's place, to
// "<name>.beschädigt-<YYYY-MM-DD>.json" in the same folder ("…-2.json" and on when taken),
// never over another file. The kept path, or the system's text.
[[nodiscard]] std::expected<std::filesystem::path, std::string> keep_damaged_record(
    std::filesystem::path const&, std::string_view name);

// Where a text is not well-formed UTF-8: "ungültige UTF-8-Zeichenfolge an Byte <n>";
// nothing when it is.
[[nodiscard]] std::optional<std::string> undecodable_text(std::string_view text);

// Today's local date as "YYYY-MM-DD", the date in a kept record's name.
[[nodiscard]] std::string local_date_today();

// The answer that names a record kept aside: "Nicht lesbar, aufbewahrt als „<path>“: <cause>".
[[nodiscard]] std::string damaged_record_message(std::filesystem::path const& kept, std::string_view cause);

// Replaces the file with the text (a new file 0600) and reads it back. Failure: "Speichern
// fehlgeschlagen: …", also when the file does not give back exactly the text.
[[nodiscard]] std::expected<void, std::string> write_record(std::filesystem::path const&, std::string_view text);

// Whether the file gives back exactly the text that was written. Failure: "Speichern
// fehlgeschlagen: gespeicherte Datei nicht wieder lesbar: …" or "… weicht vom gesendeten
// Text ab".
[[nodiscard]] std::expected<void, std::string> read_back(std::filesystem::path const&, std::string_view text);

}
