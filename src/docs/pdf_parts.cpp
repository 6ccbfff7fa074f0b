#include "docs/pdf_parts.h"

#include "core/files.h"

// qpdf's own smart pointers are the standard ones from here on.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <memory>

namespace merovant::docs {

std::expected<std::string, std::string> pdf_with_pages(
    std::filesystem::path const& source, std::span<std::size_t const> pages_to_keep)
{
    QPDF document;
    // Damaged but readable files are common among scans; qpdf's repair notes are no concern
    // of the user's and must not land on the program's standard error.
    document.setSuppressWarnings(true);
    try {
        document.processFile(source.c_str());
    } catch (QPDFSystemError const& error) {
        // qpdf names the failed call and the path before the system's cause; the cause is all
        // the user needs, in the words every other failure uses.
        return std::unexpected(pdf_load_failed + files::system_message(error.getErrno()));
    } catch (std::exception const& error) {
        return std::unexpected(pdf_load_failed + std::string(error.what()));
    }

    try {
        QPDFPageDocumentHelper pages(document);
        auto all_pages = pages.getAllPages();
        std::size_t kept = 0;
        for (std::size_t index = 0; index < all_pages.size(); ++index) {
            std::size_t number = index + 1;
            if (std::ranges::find(pages_to_keep, number) == pages_to_keep.end())
                pages.removePage(all_pages[index]);
            else
                ++kept;
        }
        // The renderer that counted the pages may see more of a damaged file than the
        // reader does; a part without any page would be no document at all.
        if (kept == 0)
            return std::unexpected(pdf_load_failed + std::string("keine der Seiten ist im Dokument lesbar"));
    } catch (std::exception const& error) {
        return std::unexpected(pdf_load_failed + std::string(error.what()));
    }

    try {
        // The writer writes only what the trailer reaches, which drops the removed pages'
        // content streams, fonts and images.
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<char const*>(buffer->getBuffer()), buffer->getSize());
    } catch (std::exception const& error) {
        return std::unexpected(pdf_save_failed + std::string(error.what()));
    }
}

}
