#pragma once

#include "convert/records.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::convert {

// An A4 PDF of a titled text; the author, when there is one, goes into the document
// information. Failures: "Font-Fehler: …" (also for a character that no installed font
// holds, with its line), "Datei nicht erstellbar: …", "PDF-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_text_pdf(
    std::filesystem::path const&, std::string_view title, std::string_view text, std::string_view author = {});
// A DOCX document, one paragraph per line. Failures: "Datei nicht erstellbar: …",
// "DOCX-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_docx_text(std::filesystem::path const&, std::string_view text);
// The structured CV as an A4 PDF titled "Lebenslauf", by the author or else by the CV's
// own name. Failures: "Font: …" (also for a character that no installed font holds),
// "Datei nicht erstellbar: …", "PDF-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_cv_pdf_document(
    std::filesystem::path const&, CvStruktur const&, std::string_view author = {});

// The width a text takes drawn on one line, in the unit of the width a line has.
using LineWidth = std::function<double(std::string_view text)>;

// One line of text broken into lines at its spaces (a tab and every other white space but
// the no-break spaces, each kept as written where the line goes on): each line takes the
// words that keep it within `limit` characters and `available` wide; a space before a
// closing mark of French (";", ":", "!", "?", "»") or after "«" never breaks. A single word
// that does not fit a line alone is cut where it fits (after a hyphen or a slash where it
// holds one). Never empty; a blank text is one empty line. Each word is measured once, so
// the time grows with the text.
[[nodiscard]] std::vector<std::string> wrap_text(
    std::string_view text, std::size_t limit, double available, LineWidth const& width);
// The same by the character count alone.
[[nodiscard]] std::vector<std::string> wrap_text_by_chars(std::string_view text, std::size_t width);

}
