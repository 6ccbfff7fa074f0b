#pragma once

#include "docs/doc_entry.h"
#include "platform/app_handle.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The commands on the active account's stored documents in its "Originale" folder. Every
// one keeps the kind map and the text cache in step with the folder, and every stored file
// is kept read-only: it is made writable only to be replaced, renamed or deleted.
namespace merovant::docs {

inline constexpr char copying_failed[] = "Kopieren fehlgeschlagen: ";
inline constexpr char deleting_failed[] = "Löschen fehlgeschlagen: ";
inline constexpr char renaming_failed[] = "Umbenennen fehlgeschlagen: ";
inline constexpr char please_give_a_name[] = "Bitte einen Namen angeben.";

// Copies a file into "Originale" under its own name (replacing a stored copy), reads its
// text (which may run text recognition), classifies it and records kind and text.
[[nodiscard]] std::expected<DocEntry, std::string> add_document(AppHandle const&, std::string_view source);

// Every stored file whose name does not begin with "_", in listing order; files without a
// kind are classified first (without text recognition) and recorded.
[[nodiscard]] std::expected<std::vector<DocEntry>, std::string> list_documents(AppHandle const&);

[[nodiscard]] std::expected<void, std::string> delete_document(AppHandle const&, std::string_view name);

// A new name from free text: ".pdf" cut from it, tidied, the old extension kept, and
// " (2)", " (3)" … added while the name is taken. When the maps cannot be saved, the file
// keeps its old name and the rename fails with "Speichern fehlgeschlagen: …".
[[nodiscard]] std::expected<DocEntry, std::string> rename_document(
    AppHandle const&, std::string_view old_name, std::string_view new_name);

[[nodiscard]] std::expected<void, std::string> open_document(AppHandle const&, std::string_view name);
[[nodiscard]] std::expected<void, std::string> open_documents_dir(AppHandle const&);

// Deletes every document the kind map lists with one of the certificate kinds of
// zeugnis_kinds() ("arbeitszeugnis", "weiterbildung", "zeugnis") and drops their entries;
// the number of files deleted. Every other document stays.
[[nodiscard]] std::expected<std::uint64_t, std::string> delete_zeugnisse(AppHandle const&);

// The photo of a stored CV PDF as a data URL; nothing for other files and PDFs without one.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> extract_cv_photo(
    AppHandle const&, std::string_view name);

// The text of one stored document: its cached text when that is not blank, else read from
// the file. Writes nothing.
[[nodiscard]] std::expected<std::string, std::string> document_text(AppHandle const&, std::string_view name);

}
