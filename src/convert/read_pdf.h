#pragma once

#include "docs/pdftext/pdf_text.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace merovant::convert {

// The steps that reading a PDF takes from elsewhere; the command runs the two recognition
// jobs on worker threads of their own.
struct PdfReadingSteps {
    std::function<std::expected<docs::DocText, std::string>(std::string_view path)> extract_text_layer;
    std::function<std::expected<std::uint32_t, std::string>(std::string_view path)> count_pages;
    std::function<std::expected<std::string, std::string>(std::string_view path, std::uint32_t page_limit)>
        recognize_text;
};

// At most this many pages are recognised when the text layer falls short.
inline constexpr std::uint32_t read_pdf_page_limit = 60;

// The text of a PDF: its text layer, or the recognised text of its pages when the layer
// covers fewer pages than the document has, or too little text, and recognition finds
// more letters and digits. A failed text layer is an error, and so is recognition refusing a
// page for the pixels its images declare when the layer holds no usable text; any other
// failed page count or recognition falls back to the layer.
[[nodiscard]] std::expected<docs::DocText, std::string> read_pdf_with_recognition(
    std::string_view path, PdfReadingSteps const&);

}
