#include "convert/export.h"

namespace merovant::convert {

std::expected<void, std::string> export_text_pdf(std::filesystem::path const&, std::string_view, std::string_view)
{
    return std::unexpected(std::string("PDF-Erstellung fehlgeschlagen: noch nicht gebaut"));
}

std::expected<void, std::string> export_docx_text(std::filesystem::path const&, std::string_view)
{
    return std::unexpected(std::string("DOCX-Erstellung fehlgeschlagen: noch nicht gebaut"));
}

std::expected<void, std::string> export_cv_pdf_document(std::filesystem::path const&, CvStruktur const&)
{
    return std::unexpected(std::string("PDF-Erstellung fehlgeschlagen: noch nicht gebaut"));
}

std::vector<std::string> wrap_text_by_chars(std::string_view text, std::size_t) { return { std::string(text) }; }

}
