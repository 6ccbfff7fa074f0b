#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

// Text recognition and PDF page counting. Each job is meant to run on a thread of its own
// through run_on_worker_thread; the path is the job's own copy.
namespace merovant::convert {

// Failures: "Datei nicht lesbar: …", "OCR: … (0x…)".
[[nodiscard]] std::expected<std::uint32_t, std::string> pdf_page_count(std::string path);
// The recognised texts of the pages 1 to min(max(1, limit), page count), each followed by
// two line feeds. Also "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)", and
// "OCR: Die PDF-Seite N ist zu aufwendig …" before any page is rendered when the images of
// one of those pages declare more pixels than a page may cost.
[[nodiscard]] std::expected<std::string, std::string> ocr_pdf_text(std::string path, std::uint32_t page_limit);
// One trimmed text per page; a page whose recognition fails gives "". Failures as above.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> ocr_pdf_pages(
    std::string path, std::uint32_t page_limit);
[[nodiscard]] std::expected<std::string, std::string> ocr_image_file(std::string path);

// The page jobs recognise up to this many pages of a document at the same time, each thread
// with an engine of its own. Each engine holds its language data, and a fifth thread gains
// little on the few pages a job has.
inline constexpr unsigned maximum_recognition_threads = 4;
// The threads a page job uses: the cores this process may run on, at most the maximum above.
[[nodiscard]] unsigned recognition_threads();
// `ocr_pdf_text` on exactly `threads` threads (1: one page after another), whatever the
// number of cores; the result is the same for every count.
[[nodiscard]] std::expected<std::string, std::string> ocr_pdf_text_on_threads(
    std::string path, std::uint32_t page_limit, unsigned threads);

// Whether a page job's failure is the refusal of a page for the pixels its images declare.
[[nodiscard]] bool is_page_images_refusal(std::string_view message);

}
