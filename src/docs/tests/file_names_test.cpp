/*
 * Checks the pure name helpers against tables of cases: turning a free title into a file name,
 * putting a copy number before the extension, and recognising a PDF extension case-insensitively.
 */
#include "docs/file_names.h"

#include <gtest/gtest.h>

using namespace merovant::docs;

namespace {

TEST(FileNames, FileNameFromTitle)
{
    struct Case {
        char const* title;
        char const* name;
    };
    Case const cases[] {
        { "  Lebenslauf: März 2024.  ", "Lebenslauf- März 2024" },
        { "Brief.PDF", "Brief.PDF" },
        { "a/b\\c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i" },
        { "zwei\nZeilen\r\tund", "zwei-Zeilen--und" },
        { "..versteckt..", "versteckt" },
        // Blanks and full stops go together from both ends, however they alternate.
        { " . innen  zwei  . ", "innen  zwei" },
        { "Bewerbung .", "Bewerbung" },
        { ". . Bewerbung . .", "Bewerbung" },
        { "\u00a0.\u2003Titel.\u00a0", "Titel" },
        { "a . b", "a . b" },
        { ". . .", "" },
        { "\n.\t", "-.-" },
        { "\u00a0Titel\u2003", "Titel" },
        { "", "" },
        { "...", "" },
        { "\u202EFDP\u202C Brief \u2066\u2067\u2068x\u2069\u202A\u202B\u202D", "FDP Brief x" },
        { " \u202E. Brief", "Brief" },
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(file_name_from_title(test_case.title), test_case.name) << test_case.title;
}

TEST(FileNames, NumberedFileName)
{
    struct Case {
        char const* name;
        int number;
        char const* numbered;
    };
    // The number goes before the last dot, so "a.b.pdf" gives "a.b (2).pdf". A name whose only dot
    // is its first character, like ".txt", has no extension and takes the number at its end.
    Case const cases[] {
        { "Brief.txt", 2, "Brief (2).txt" },
        { "Zeugnis Meier.pdf", 13, "Zeugnis Meier (13).pdf" },
        { "a.b.pdf", 2, "a.b (2).pdf" },
        { "ohne", 3, "ohne (3)" },
        { ".txt", 2, ".txt (2)" },
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(numbered_file_name(test_case.name, test_case.number), test_case.numbered) << test_case.name;
}

TEST(FileNames, PdfExtension)
{
    EXPECT_TRUE(has_pdf_extension("a.pdf"));
    EXPECT_TRUE(has_pdf_extension("a.PdF"));
    EXPECT_FALSE(has_pdf_extension("a.pdfx"));
    EXPECT_FALSE(has_pdf_extension("pdf"));
}

}
