#pragma once

#include "convert/records.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::convert {

// An A4 PDF of a titled text. Failures: "Font-Fehler: …", "Datei nicht erstellbar: …",
// "PDF-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_text_pdf(
    std::filesystem::path const&, std::string_view title, std::string_view text);
// A DOCX document, one paragraph per line. Failures: "Datei nicht erstellbar: …",
// "DOCX-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_docx_text(std::filesystem::path const&, std::string_view text);
// The structured CV as an A4 PDF titled "Lebenslauf". Failures: "Font: …",
// "Datei nicht erstellbar: …", "PDF-Erstellung fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> export_cv_pdf_document(std::filesystem::path const&, CvStruktur const&);

[[nodiscard]] std::vector<std::string> wrap_text_by_chars(std::string_view text, std::size_t width);

}
