/*
 * Tests the pure helpers behind PDF splitting. normalised_page_head folds a page's opening text
 * for matching. group_pages cuts pages into 1-based groups wherever a page's head holds a start
 * word. part_label picks a part's label from the first matching row. part_file_name and part_text
 * build each part's file name and stored text.
 */
#include "docs/split_grouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant::docs;

namespace {

using Groups = std::vector<std::vector<std::size_t>>;

TEST(SplitGrouping, PageHeadIsFoldedAndCut)
{
    // Lowercases and spells out umlauts: Ä becomes "ae", Ö "oe", Ü "ue" and ß "ss".
    EXPECT_EQ(normalised_page_head("PRÜFUNGSZEUGNIS Ärger Öl Straße"), "pruefungszeugnis aerger oel strasse");
    std::string long_text(349, 'x');
    long_text += "Zeugnis";
    // 349 x's plus "Zeugnis" is 356 code points; the head keeps 350, so only the "z" of the word
    // remains.
    EXPECT_EQ(normalised_page_head(long_text), std::string(349, 'x') + "z");
    // The cut counts code points, not bytes.
    std::string umlauts;
    for (int index = 0; index < 400; ++index)
        umlauts += "ä";
    std::string expected;
    for (int index = 0; index < 350; ++index)
        expected += "ae";
    // The cut to 350 is applied before folding: 350 "ä"s survive and become 700 bytes of "ae".
    // Folding first would leave only 175 pairs.
    EXPECT_EQ(normalised_page_head(umlauts), expected);
}

TEST(SplitGrouping, GroupsFollowTheStartWords)
{
    struct Case {
        char const* description;
        std::vector<std::string> pages;
        Groups groups;
    };
    // The title starts at code point 352, past the head, so page 2 joins group 1.
    std::string late_title = std::string(351, ' ') + "Arbeitszeugnis";
    // Groups list 1-based page numbers. The first page opens a group even without a start word,
    // and an empty input gives no groups.
    std::vector<Case> const cases {
        { "no pages", {}, {} },
        { "one page", { "Hallo" }, { { 1 } } },
        { "first page always opens", { "Fortsetzung", "weiter" }, { { 1, 2 } } },
        { "certificate then continuation then diploma",
            { "ARBEITSZEUGNIS\nHerr Muster", "trat in unser Unternehmen", "Diplom\nHandelsschule" },
            { { 1, 2 }, { 3 } } },
        { "every page a certificate", { "Zeugnis", "Zeugnis", "Zeugnis" }, { { 1 }, { 2 }, { 3 } } },
        { "title after the head", { "Zeugnis", late_title }, { { 1, 2 } } },
        { "umlaut folded", { "Lebenslauf", "Teilnahmebestätigung" }, { { 1 }, { 2 } } },
        { "spelled out umlaut", { "x", "Pruefungszeugnis" }, { { 1 }, { 2 } } },
        { "three groups", { "Arbeitszeugnis", "Seite 2", "Zertifikat", "Attest", "Seite 2" },
            { { 1, 2 }, { 3 }, { 4, 5 } } },
        { "every start word",
            { "x", "Lehrzeugnis", "Schlusszeugnis", "Urkunde", "Fachausweis", "Notenausweis", "Bescheinigung" },
            { { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 } } },
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(group_pages(test_case.pages), test_case.groups) << test_case.description;
}

TEST(SplitGrouping, LabelsComeFromTheFirstMatchingRow)
{
    struct Case {
        char const* head;
        char const* label;
    };
    // Rows are checked in a fixed order: "arbeitszeugnis" wins over "zwischenzeugnis", and
    // "zertifikat" over "diplom", wherever they stand in the head. "attest" and "fachausweis" open
    // groups but have no row, so they fall back to "Dokument", as does an empty head.
    Case const cases[] {
        { "arbeitszeugnis", "Arbeitszeugnis" },
        { "zwischenzeugnis arbeitszeugnis", "Arbeitszeugnis" },
        { "zwischenzeugnis", "Zwischenzeugnis" },
        { "praktikumszeugnis", "Zeugnis" },
        { "pruefungszeugnis", "Zeugnis" },
        { "diplom zertifikat", "Zertifikat" },
        { "diplom", "Diplom" },
        { "notenausweis", "Notenausweis" },
        { "arbeitsbestaetigung", "Bescheinigung" },
        { "teilnahmebestaetigung", "Bescheinigung" },
        { "bescheinigung", "Bescheinigung" },
        { "urkunde", "Urkunde" },
        { "attest", "Dokument" },
        { "fachausweis", "Dokument" },
        { "", "Dokument" },
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(part_label(test_case.head), test_case.label) << test_case.head;
}

TEST(SplitGrouping, PartFileNames)
{
    // The part number is written without padding, as 12 shows.
    EXPECT_EQ(
        part_file_name("Scan Zeugnisse.pdf", 1, "Arbeitszeugnis"), "Scan Zeugnisse \u2014 Teil 1 - Arbeitszeugnis.pdf");
    EXPECT_EQ(part_file_name("Scan Zeugnisse.pdf", 12, "Diplom"), "Scan Zeugnisse \u2014 Teil 12 - Diplom.pdf");
    // Only the last extension goes; runs of blanks and forbidden characters are tidied.
    EXPECT_EQ(part_file_name("a.b.PDF", 2, "Zeugnis"), "a.b \u2014 Teil 2 - Zeugnis.pdf");
    // Leading blanks go, a run of blanks becomes one, and the colon becomes "-".
    EXPECT_EQ(part_file_name("  Scan   :x.pdf", 1, "Zeugnis"), "Scan -x \u2014 Teil 1 - Zeugnis.pdf");
    EXPECT_EQ(part_file_name(std::string("\xff\xfe.pdf"), 1, "Zeugnis"), "Dokument \u2014 Teil 1 - Zeugnis.pdf");
    // A leading "_" would hide every part from the listing.
    EXPECT_EQ(part_file_name("_Scan.pdf", 1, "Zeugnis"), "Scan \u2014 Teil 1 - Zeugnis.pdf");
    // With the stem only "_", removing it leaves the name starting at the dash.
    EXPECT_EQ(part_file_name("_.pdf", 1, "Zeugnis"), "\u2014 Teil 1 - Zeugnis.pdf");
}

TEST(SplitGrouping, PartTextJoinsPagesWithABlankLine)
{
    std::vector<std::string> pages { "eins", "zwei", "drei" };
    EXPECT_EQ(part_text(pages, { 1, 2 }), "eins\n\nzwei");
    EXPECT_EQ(part_text(pages, { 3 }), "drei");
    // An empty page still takes part in the join, so the text starts with the blank-line
    // separator.
    EXPECT_EQ(part_text({ "", "b" }, { 1, 2 }), "\n\nb");
}

}
