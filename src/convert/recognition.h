#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// Text recognition and PDF page counting. Each job is meant to run on a thread of its own
// through run_on_worker_thread; the path is the job's own copy.
namespace merovant::convert {

// Failures: "Datei nicht lesbar: …", "OCR: … (0x…)".
[[nodiscard]] std::expected<std::uint32_t, std::string> pdf_page_count(std::string path);
// The recognised texts of the pages 1 to min(max(1, limit), page count), each followed by
// two line feeds. Also "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)".
[[nodiscard]] std::expected<std::string, std::string> ocr_pdf_text(std::string path, std::uint32_t page_limit);
// One trimmed text per page; a page whose recognition fails gives "".
[[nodiscard]] std::expected<std::vector<std::string>, std::string> ocr_pdf_pages(std::string path, std::uint32_t page_limit);
[[nodiscard]] std::expected<std::string, std::string> ocr_image_file(std::string path);

}
