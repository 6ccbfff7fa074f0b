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
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(file_name_from_title(test_case.title), test_case.name) << test_case.title;
}

TEST(FileNames, PdfExtension)
{
    EXPECT_TRUE(has_pdf_extension("a.pdf"));
    EXPECT_TRUE(has_pdf_extension("a.PdF"));
    EXPECT_FALSE(has_pdf_extension("a.pdfx"));
    EXPECT_FALSE(has_pdf_extension("pdf"));
}

}
