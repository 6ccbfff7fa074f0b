/*
 * Tests pdf_with_pages, which builds a new PDF in memory from a stored file, keeping only the
 * listed 1-based page numbers. The fixtures write multi-page PDFs and read their text layers back
 * with poppler, so each test can check which pages survived. The tests also cover page numbers
 * past the end, a selection that keeps no page, and sources that cannot be loaded. Object counts
 * come from qpdf and show that the dropped pages are not carried along.
 */
#include "docs/pdf_parts.h"

#include "docs/tests/pdf_parts_fixtures.h"
#include "testing/support.h"

// qpdf's own smart pointers are the standard ones from here on.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <array>

using merovant::docs::pdf_with_pages;
namespace support = merovant::testing;
namespace fixtures = merovant::docs::testing;

namespace {

// Loads the bytes as an in-memory file with qpdf ("part" only names it in qpdf's messages) and
// counts every indirect object, so two PDFs can be compared by size of content.
std::size_t object_count(std::string const& pdf_bytes)
{
    QPDF document;
    document.processMemoryFile("part", pdf_bytes.data(), pdf_bytes.size());
    return document.getAllObjects().size();
}

TEST(PdfParts, KeepsOnlyTheChosenPages)
{
    support::TemporaryFolder folder;
    auto source = folder / "scan.pdf";
    fixtures::write_pages_pdf(source, { "Seite Eins", "Seite Zwei", "Seite Drei", "Seite Vier" });
    auto original = support::read_file(source);

    // Page numbers are 1-based: 2 and 4 must come back as "Seite Zwei" and "Seite Vier", in that
    // order.
    std::array<std::size_t, 2> keep { 2, 4 };
    auto part = pdf_with_pages(source, keep);
    ASSERT_TRUE(part.has_value()) << part.error();
    support::write_file(folder / "part.pdf", *part);
    auto texts = fixtures::pdf_page_texts(folder / "part.pdf");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Seite Zwei"), std::string::npos);
    EXPECT_NE(texts[1].find("Seite Vier"), std::string::npos);
    // The removed pages' content streams are not carried along.
    EXPECT_LT(object_count(*part), object_count(original));
    // The source is untouched.
    EXPECT_EQ(support::read_file(source), original);
}

TEST(PdfParts, PagesBeyondTheDocumentAreIgnored)
{
    support::TemporaryFolder folder;
    auto source = folder / "scan.pdf";
    fixtures::write_pages_pdf(source, { "A", "B" });
    // Only page 1 exists of the two requested, so the part holds one page and no error is raised.
    std::array<std::size_t, 2> keep { 1, 7 };
    auto part = pdf_with_pages(source, keep);
    ASSERT_TRUE(part.has_value());
    support::write_file(folder / "part.pdf", *part);
    EXPECT_EQ(fixtures::pdf_page_texts(folder / "part.pdf").size(), 1u);
}

TEST(PdfParts, APartWithoutAnyPageIsRefused)
{
    support::TemporaryFolder folder;
    auto source = folder / "scan.pdf";
    fixtures::write_pages_pdf(source, { "A", "B" });
    // Both numbers lie past the two pages, so nothing is left to keep, and this counts as a load
    // failure.
    std::array<std::size_t, 2> keep { 3, 4 };
    auto part = pdf_with_pages(source, keep);
    ASSERT_FALSE(part.has_value());
    EXPECT_TRUE(part.error().starts_with("PDF laden: ")) << part.error();
}

TEST(PdfParts, LoadFailures)
{
    support::TemporaryFolder folder;
    support::write_file(folder / "kaputt.pdf", "kein PDF");
    std::array<std::size_t, 1> keep { 1 };
    // A file that is not a PDF and a file that does not exist must both fail with the same "PDF
    // laden: " prefix.
    for (auto const& path : { folder / "kaputt.pdf", folder / "fehlt.pdf" }) {
        auto part = pdf_with_pages(path, keep);
        ASSERT_FALSE(part.has_value());
        EXPECT_TRUE(part.error().starts_with("PDF laden: ")) << part.error();
    }
}

}
