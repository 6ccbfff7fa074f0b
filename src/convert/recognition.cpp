#include "convert/recognition.h"

namespace merovant::convert {

namespace {
std::string const not_built = "OCR: noch nicht gebaut (0x80004001)";
}

std::expected<std::uint32_t, std::string> pdf_page_count(std::string) { return std::unexpected(not_built); }
std::expected<std::string, std::string> ocr_pdf_text(std::string, std::uint32_t) { return std::unexpected(not_built); }
std::expected<std::vector<std::string>, std::string> ocr_pdf_pages(std::string, std::uint32_t)
{
    return std::unexpected(not_built);
}
std::expected<std::string, std::string> ocr_image_file(std::string) { return std::unexpected(not_built); }

}
