/*
 * Builds small text-only PDFs for tests with qpdf, one page per string and one text line per line
 * break, and reads page text and document info back with poppler. Every page shares one Helvetica
 * font object, and the readers return empty results when a file cannot be loaded.
 */
#include "docs/tests/pdf_parts_fixtures.h"

#include "testing/pdf_fixtures.h"

// qpdf's own smart pointers are the standard ones from here on.
#define POINTERHOLDER_TRANSITION 4
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace merovant::docs::testing {

void write_pages_pdf(std::filesystem::path const& path, std::vector<std::string> const& page_texts)
{
    QPDF document;
    document.emptyPDF();
    auto font = document.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper pages(document);
    for (auto const& text : page_texts) {
        // Tf selects font F1 at size 20, TL sets a 26-point line spacing so each T* moves down one
        // line, and Td places the first line.
        std::string content = "BT /F1 20 Tf 26 TL 60 760 Td\n";
        std::size_t start = 0;
        // The loop runs while start is at most the size, so a trailing line break still emits an
        // empty last line: "a\n" gives "a" and then "".
        while (start <= text.size()) {
            auto end = text.find('\n', start);
            content += merovant::testing::pdf_string_literal(
                           text.substr(start, end == std::string::npos ? std::string::npos : end - start))
                + " Tj T*\n";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        content += "ET\n";
        // Each page gets its own resource dictionary, but /F1 points to the one shared indirect
        // font object.
        auto resources = QPDFObjectHandle::parse("<< /Font << >> >>");
        resources.getKey("/Font").replaceKey("/F1", font);
        auto page = document.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, content));
        // With false, the page is appended after the pages already added.
        pages.addPage(page, false);
    }
    QPDFWriter writer(document, path.c_str());
    writer.write();
}

std::vector<std::string> pdf_page_texts(std::filesystem::path const& path)
{
    // A file poppler cannot load gives an empty vector, not an error.
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.native()));
    if (!document)
        return {};
    std::vector<std::string> texts;
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        // A page that cannot be created still adds an empty string, so indices stay one per page.
        auto bytes = page ? page->text().to_utf8() : poppler::byte_array {};
        texts.emplace_back(bytes.begin(), bytes.end());
    }
    return texts;
}

std::string pdf_info(std::filesystem::path const& path, std::string const& key)
{
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.native()));
    if (!document)
        return {};
    // A key the document lacks gives whatever poppler returns for it, turned into UTF-8 bytes.
    auto bytes = document->info_key(key).to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

std::string pdf_title(std::filesystem::path const& path) { return pdf_info(path, "Title"); }

}
