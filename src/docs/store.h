#pragma once

#include "core/files.h"
#include "platform/app_handle.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Where the accounts and the document store keep their files, and the helpers that turn
// free text into safe file names. Nothing is cached: every path is worked out anew on each
// call, and the active account is looked up in the users file every time.
//
//   <documents>/Merovant/                       documents root (made 0700)
//       _users.json                             users file (users_file.h)
//       Benutzer/<slug>/                        account folder, with Bewerbungen.json, Profil.json
//       Benutzer/<slug>/Originale/              the account's stored documents
//       Benutzer/<slug>/Bewerbungen-PDF/        application PDFs
//       Benutzer/<slug>/Modellvergleich/        comparison texts
//   <app data>/merovant_<slug>_doc_kinds.json   kind map (document_maps.h)
//   <app data>/merovant_<slug>_doc_text.json    text cache
namespace merovant::docs {

using PathOrMessage = std::expected<std::filesystem::path, std::string>;

inline constexpr char product_folder_name[] = "Merovant";
inline constexpr char accounts_folder_name[] = "Benutzer";
inline constexpr char originals_folder_name[] = "Originale";
inline constexpr char application_pdfs_folder_name[] = "Bewerbungen-PDF";
inline constexpr char model_comparison_folder_name[] = "Modellvergleich";
// The slug of the map file names when the users file cannot be loaded.
inline constexpr char fallback_slug[] = "standard";

inline constexpr char folder_not_creatable[] = "Ordner nicht erstellbar: ";
inline constexpr char documents_folder_not_found[] = "Dokumente-Ordner nicht gefunden: ";
inline constexpr char invalid_file_name[] = "Ungültiger Dateiname";
inline constexpr char file_not_found[] = "Datei nicht gefunden.";

// <documents>/Merovant, created (mode 0700) when missing, on every call.
// Failures: "Dokumente-Ordner nicht gefunden: …", "Ordner nicht erstellbar: …".
[[nodiscard]] PathOrMessage documents_root(AppHandle const&);

// <root>/Benutzer/<active slug>, created when missing. Loads the users file first (which
// may create it and the first account); its error is passed on unchanged.
[[nodiscard]] PathOrMessage active_user_dir(AppHandle const&);

// active_user_dir joined with "Originale", created when missing. Every document command
// finds its files through it.
[[nodiscard]] PathOrMessage originals_dir(AppHandle const&);

// A subfolder of the active account's folder, such as "Bewerbungen-PDF", created when missing.
[[nodiscard]] PathOrMessage active_user_subfolder(AppHandle const&, std::string_view name);

// The application data folder, created when missing (a failure to create it is ignored);
// nothing when the folder cannot be determined.
[[nodiscard]] std::optional<std::filesystem::path> app_data_folder(AppHandle const&);

// "merovant_<slug>_doc_kinds.json" and "merovant_<slug>_doc_text.json".
[[nodiscard]] std::string kinds_map_file_name(std::string_view slug);
[[nodiscard]] std::string text_cache_file_name(std::string_view slug);

// The active account's map files in the application data folder; the slug is "standard"
// when the users file cannot be loaded. Nothing when the folder cannot be determined.
[[nodiscard]] std::optional<std::filesystem::path> kinds_map_path(AppHandle const&);
[[nodiscard]] std::optional<std::filesystem::path> text_cache_path(AppHandle const&);

// Creates a folder with all missing parents; an existing folder is no error.
// Failure: "Ordner nicht erstellbar: " and the system's text.
[[nodiscard]] std::expected<void, std::string> create_folder(std::filesystem::path const&);

// Replaces \ / : * ? " < > | by "-"; everything else, control characters included, stays.
[[nodiscard]] std::string sanitize_file_name(std::string_view);
// The same, and TAB, LF and CR become "-" too.
[[nodiscard]] std::string sanitize_file_name_multiline(std::string_view);
// sanitize_file_name without the direction controls, then runs of white space become one
// blank and both ends are trimmed.
[[nodiscard]] std::string tidy_file_name(std::string_view);

// The last component of a name sent by the page, split at "/" and "\" (trailing
// separators and "." steps ignored), so no name can reach outside the "Originale" folder.
// Failure "Ungültiger Dateiname" for an empty name, a bare root or drive, a name ending
// in "..", a last component holding a control character, and a NUL anywhere.
[[nodiscard]] std::expected<std::string, std::string> stored_document_name(std::string_view name);

// True when a name read from a file (a map key) can be joined to a folder as it is: it is
// its own last component, so it names an entry of that folder and nothing outside it.
[[nodiscard]] bool is_plain_file_name(std::string_view name);

// The name of a folder entry that can hold a document: a regular file (links are not
// followed) whose name, repaired to UTF-8, does not start with "_", which marks the
// store's own files, is a name that stored_document_name gives back as it is (no control
// character, no backslash, which a name sent by the page splits at, so the commands would
// act on another file) and is none of the store's temporary names (temporary_files.h).
// Nothing for any other entry.
[[nodiscard]] std::optional<std::string> document_name_of(files::DirectoryEntry const&);

struct StoredDocumentPath {
    std::string name;
    std::filesystem::path path;
};

// The "Originale" folder joined with stored_document_name of a name the page sent.
// Failures: those of originals_dir and of stored_document_name.
[[nodiscard]] std::expected<StoredDocumentPath, std::string> resolve_stored_document(
    AppHandle const&, std::string_view name);

// What stands in the "Originale" folder under a stored name: nothing; a document as
// list_documents shows it (a regular file itself whose name document_name_of takes); or
// another entry (a link, a folder, a pipe, a device, a file of the store's own), which no
// document command touches.
enum class StoredEntry {
    Missing,
    Document,
    Other,
};
[[nodiscard]] StoredEntry stored_entry(StoredDocumentPath const&);

// resolve_stored_document of a name that must be a listed document. Failures: those of
// resolve_stored_document, "Datei nicht gefunden." for anything else.
[[nodiscard]] std::expected<StoredDocumentPath, std::string> resolve_listed_document(
    AppHandle const&, std::string_view name);

// The path as UTF-8 text lower-cased with the full Unicode mapping; nothing when the path
// is not valid UTF-8.
[[nodiscard]] std::optional<std::string> lower_case_path_text(std::filesystem::path const&);

// The size of a file in bytes, 0 when it cannot be read.
[[nodiscard]] std::uint64_t file_size_or_zero(std::filesystem::path const&);

// True when the path names an existing entry (a symlink counts as itself, not its target).
[[nodiscard]] bool entry_exists(std::filesystem::path const&);
[[nodiscard]] bool is_regular_file_entry(std::filesystem::path const&);

// Moves the entry at `path` to the first name of `name_for`(1), `name_for`(2), … that is free
// in the same folder, never over another entry: what cannot be read is set aside this way
// instead of being overwritten. The new path, or the system's text.
[[nodiscard]] std::expected<std::filesystem::path, std::string> move_to_free_name(
    std::filesystem::path const& path, std::function<std::string(int number)> const& name_for);

// A complete copy of `source` under a temporary name in `folder`, flushed to disk, ready to
// be renamed or linked in: a document's name then never shows a half-written file, not even
// after a power cut. A failed copy leaves nothing behind.
[[nodiscard]] std::expected<std::filesystem::path, std::error_code> copy_beside(
    std::filesystem::path const& source, std::filesystem::path const& folder);

}
