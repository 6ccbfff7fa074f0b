#pragma once

#include "platform/app_handle.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The active account's document kind map (file name → kind key) and text cache (file
// name → text read from the file), both in the application data folder, both one compact
// JSON object of strings. A missing or damaged file reads as empty, and a failed save is
// ignored, so the commands that only keep them in step go on. A damaged file is never
// replaced, though: the text cache holds the texts the user had cleaned up, which no
// document gives back, so a save keeps it aside as "<name>.beschädigt-<date>.json" first
// (as app_data.h keeps a record), and leaves it in place, unwritten, when it cannot. Keys
// are file names in the "Originale" folder as on disk; a key read from a file is joined to
// a path only when is_plain_file_name says so.
namespace merovant::docs {

using DocumentMap = std::map<std::string, std::string, std::less<>>;

struct DocumentMaps {
    DocumentMap kinds;
    DocumentMap texts;
};

enum class MapsToSave {
    None,
    Kinds,
    Texts,
    Both,
};

[[nodiscard]] DocumentMap load_kinds_map(AppHandle const&);
[[nodiscard]] DocumentMap load_text_cache(AppHandle const&);

// A whole-map save, atomically replaced. Prefer update_document_maps: a save of a map that
// was loaded without the lock may overwrite another command's entries.
void save_kinds_map(AppHandle const&, DocumentMap const&);
void save_text_cache(AppHandle const&, DocumentMap const&);

// Loads both maps, lets `change` edit them and saves the ones it names, all under one
// in-process lock, so that commands running side by side on pool threads do not lose each
// other's entries. Keep slow work (reading documents) out of `change`. Nothing, or the note
// that names a damaged map file kept aside (`damaged_record_message`, one line per file).
// Failure: "Speichern fehlgeschlagen: unlesbare Datei nicht aufzubewahren: …" when a
// damaged file could not be kept; that map is then not saved. Commands that only keep the
// maps in step may let both pass.
std::expected<std::optional<std::string>, std::string> update_document_maps(
    AppHandle const&, std::function<MapsToSave(DocumentMaps&)> const& change);

// Sets the kind of a stored document and, when a text is given, its cached text (stored
// as it is, also when empty).
void record_document(AppHandle const&, std::string const& name, std::string const& kind);
void record_document(AppHandle const&, std::string const& name, std::string const& kind, std::string const& text);

// The file form of a map: compact JSON, "/" not escaped, non-ASCII written as UTF-8.
[[nodiscard]] std::string document_map_text(DocumentMap const&);
// A map file's content; empty for anything but one JSON object of strings (a later
// duplicate key wins).
[[nodiscard]] DocumentMap parse_document_map(std::string_view text);
[[nodiscard]] DocumentMap read_document_map(std::filesystem::path const&);

}
