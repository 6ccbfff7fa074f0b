#pragma once

#include "convert/records.h"
#include "core/files.h"
#include "docs/doc_entry.h"
#include "platform/app_handle.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts the page produced, stored in the active account's folders: letters and CVs as
// stored documents or application PDFs, AI clean-ups of a document's text, and the CV
// variants of several AI models.
namespace merovant::docs {

inline constexpr char empty_text_no_pdf[] = "Leerer Text — kein PDF erzeugt.";
inline constexpr char empty_text_not_saved[] = "Leerer Text — nicht gespeichert.";
using files::invalid_path;
inline constexpr char save_failed[] = "Speichern fehlgeschlagen: ";

// Writes the text as a PDF into "Originale" under the cleaned file name (".pdf" appended
// unless it ends so), makes it read-only and records the kind exactly as given and the
// text. Failures: "Leerer Text — kein PDF erzeugt.", "Ungültiger Pfad", those of
// originals_dir and of the PDF export.
[[nodiscard]] std::expected<DocEntry, std::string> add_pdf_document(
    AppHandle const&, std::string_view filename, std::string_view title, std::string_view text, std::string_view kind);

// Writes "<label> - <title>.pdf" (or "<title>.pdf" for an empty label) into
// "Bewerbungen-PDF" and answers its full path. Nothing is recorded: these are outputs.
// Failures: "Leerer Text — kein PDF erzeugt.", "Ordner nicht erstellbar: …",
// "Ungültiger Pfad", those of active_user_dir and of the PDF export.
[[nodiscard]] std::expected<std::string, std::string> save_app_pdf(
    AppHandle const&, std::string_view label, std::string_view title, std::string_view text);

// Stores a cleaned-up text as the document's cached text and, for the kinds the clean-up
// may name, its kind ("sonstiges" is recorded as "datei"). The file is not touched.
// Nothing, or the note of update_document_maps that names a damaged map file kept aside.
// Failures: "Ungültiger Dateiname", "Leerer Text — nicht gespeichert.", that of
// update_document_maps when a damaged map file cannot be kept.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> apply_clean(
    AppHandle const&, std::string_view name, std::string const& text, std::string_view kind);

// Writes each item's CV as "Lebenslauf <model>.txt" into "Modellvergleich" and answers
// the folder's full path. Failures: "Ordner nicht erstellbar: …",
// "Speichern fehlgeschlagen: …", those of active_user_dir.
[[nodiscard]] std::expected<std::string, std::string> save_compare(AppHandle const&, std::vector<CompareItem> const&);

}
