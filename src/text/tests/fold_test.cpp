/*
 * Tests folding, tokenizing, stemming and contact stripping with tables of inputs and expected
 * results; each failing check prints the input it failed on.
 */
#include "text/fold.h"

#include "core/regex.h"
#include "core/unicode.h"

#include <gtest/gtest.h>

namespace merovant::text {
namespace {

TEST(FoldUmlauts, FoldsCaseUmlautsAndSharpS)
{
    struct Case {
        std::string_view input;
        std::string_view folded;
    };
    // "ΟΔΟΣ" and "İ" lie beyond U+00FF and so take the full mapping; "İ" gives "i" followed by a
    // combining dot, not a plain "i".
    Case const cases[] = {
        { "Ärger Über Öl STRASSE Straße", "aerger ueber oel strasse strasse" },
        { "ΟΔΟΣ", "οδος" },
        { "\xE1\xBA\x9E", "ss" }, // capital sharp s
        { "Mu\xCC\x88ller", "mu\xCC\x88ller" }, // decomposed umlaut stays
        { "", "" },
        { "İ", "i\xCC\x87" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(fold_umlauts(c.input), c.folded) << c.input;
}

TEST(FoldUmlauts, LatinOneAgreesWithTheFullMapping)
{
    // A letter beyond U+00FF sends the whole text through ICU; the Latin-1 shortcut must
    // give the same folding for every character before it.
    for (char32_t code_point = 1; code_point <= 0xFF; ++code_point) {
        std::string text;
        unicode::append_utf8(text, code_point);
        EXPECT_EQ(fold_umlauts(text + "\u0100"), fold_umlauts(text) + "\u0101") << std::uint32_t(code_point);
    }
}

TEST(TokenizeWords, CutsAtSeparatorsAndTrims)
{
    struct Case {
        std::string_view input;
        std::vector<std::pair<std::string, std::string>> words;
    };
    // "z.B." loses its final dot, "(mind." its bracket and dot, "50%" its percent sign; "_", "@"
    // and guillemets separate words, as do the ill-formed bytes \xFF\xFE and the combining
    // diaeresis in "Mu\xCC\x88ller".
    Case const cases[] = {
        { "Kenntnisse in MS-Office, SAP/ERP und 5+ (mind. 3 Jahre)",
            { { "Kenntnisse", "kenntnisse" }, { "in", "in" }, { "MS-Office", "ms-office" }, { "SAP/ERP", "sap/erp" },
                { "und", "und" }, { "5+", "5+" }, { "mind", "mind" }, { "3", "3" }, { "Jahre", "jahre" } } },
        { "#Teamwork z.B. Lager-Logistik (Basel) - ...",
            { { "#Teamwork", "#teamwork" }, { "z.B", "z.b" }, { "Lager-Logistik", "lager-logistik" },
                { "Basel", "basel" } } },
        { ".NET ASP.NET 3.5t 50%", { { "NET", "net" }, { "ASP.NET", "asp.net" }, { "3.5t", "3.5t" }, { "50", "50" } } },
        { "Mu\xCC\x88ller", { { "Mu", "mu" }, { "ller", "ller" } } },
        { "Zürich_Ost a@b «x»",
            { { "Zürich", "zuerich" }, { "Ost", "ost" }, { "a", "a" }, { "b", "b" }, { "x", "x" } } },
        { "ab\xFF\xFE"
          "cd",
            { { "ab", "ab" }, { "cd", "cd" } } },
        { "", {} },
    };
    for (auto const& c : cases) {
        auto words = tokenize_words(c.input);
        std::vector<std::pair<std::string, std::string>> got;
        for (auto& word : words)
            got.emplace_back(word.surface, word.folded);
        EXPECT_EQ(got, c.words) << c.input;
    }
}

TEST(StemWord, RemovesOneSuffixByBytes)
{
    struct Case {
        std::string_view word;
        std::string_view stem;
    };
    // Lengths are in bytes: "müller" has seven, reaches the six-byte row and loses "er" to give
    // "müll"; "haus" has four, below every row's minimum, and stays.
    Case const cases[] = {
        { "lehrerinnen", "lehrer" },
        { "anforderungen", "anforder" },
        { "bewerbenden", "bewerb" },
        { "kenntnisse", "kenntniss" },
        { "teams", "team" },
        { "haus", "haus" },
        { "müller", "müll" },
        { "mueller", "muell" },
        { "freiheit", "frei" },
        { "zeitung", "zeit" },
        { "kindern", "kind" },
        { "lagerist", "lagerist" },
        { "", "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(stem_word(c.word), c.stem) << c.word;
}

TEST(ContactPatterns, ReplacesAddressesByOneBlank)
{
    struct Case {
        std::string_view input;
        std::string_view output;
    };
    Case const cases[] = {
        { "Mail: hans.muster@example.ch, Web: https://example.ch/jobs?id=3", "Mail:  , Web:  " },
        { "Siehe www.firma.ch\noder firma.ch", "Siehe  \noder firma.ch" },
        { "info@www.firma.ch bitte", "  bitte" },
        { "HTTP://X.CH/a b", "  b" },
        { "", "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(contact_patterns(c.input), c.output) << c.input;
}

TEST(ContactPatterns, PatternsCompile)
{
    for (auto pattern : contact_pattern_sources())
        EXPECT_TRUE(regex::Regex::compile(pattern).has_value()) << pattern;
}

}
}
