/*
 * Tests the Unicode helpers: lower casing, trimming and blank checks, counting letters and
 * numerals, repairing and measuring UTF-8, and the noncharacter test. Each case expects results by
 * full Unicode rules rather than ASCII ones.
 */
#include "core/unicode.h"

#include <gtest/gtest.h>

namespace unicode = merovant::unicode;

TEST(Unicode, LowerCasingUsesTheFullRootMapping)
{
    EXPECT_EQ(unicode::to_lower("ÄÖÜ Straße"), "äöü straße");
    // İ lowers to i plus a combining dot, so the result can hold more code points than the input.
    EXPECT_EQ(unicode::to_lower("İ"), "i\u0307");
    EXPECT_EQ(unicode::to_lower("ẞ"), "ß");
    // The last capital sigma becomes final ς, so lowering depends on a letter's position in the
    // word.
    EXPECT_EQ(unicode::to_lower("ΣΑΣ"), "σας");
}

TEST(Unicode, TrimmingRemovesWhiteSpaceOnly)
{
    EXPECT_EQ(unicode::trim("\u00A0\t Text \u2003\n"), "Text");
    // A zero-width space is not White_Space, so trim keeps it.
    EXPECT_EQ(unicode::trim("\u200BText"), "\u200BText");
    EXPECT_EQ(unicode::trim(" \u3000 "), "");
    EXPECT_TRUE(unicode::is_blank("\u00A0\u2028"));
    EXPECT_FALSE(unicode::is_blank(" x "));
}

TEST(Unicode, CountsLettersAndNumerals)
{
    struct Case {
        char const* text;
        std::size_t count;
    };
    // "abc 123 !?_" counts 6 because the underscore and the punctuation are neither letters nor
    // numerals. ½, Ⅻ and ٣ are numerals of other kinds and each counts once.
    Case const cases[] = {
        { "", 0 },
        { "abc 123 !?_", 6 },
        { "Grüße, Zürich", 11 },
        { "½ Ⅻ ٣", 3 },
        { "😀 — ·", 0 },
        { "\xff\xfe", 0 },
    };
    for (auto const& test : cases)
        EXPECT_EQ(unicode::count_alphanumeric(test.text), test.count) << test.text;
}

TEST(Unicode, RepairsIllFormedUtf8AndCountsCodePoints)
{
    EXPECT_EQ(unicode::repair_utf8("ok"), "ok");
    EXPECT_EQ(unicode::repair_utf8("a\xff"
                                   "b"),
        "a\uFFFD"
        "b");
    EXPECT_EQ(unicode::repair_utf8("\xc3"), "\uFFFD");
    // Each of the three bytes is replaced by its own U+FFFD, not by one U+FFFD for the whole run.
    EXPECT_EQ(unicode::repair_utf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");
    EXPECT_TRUE(unicode::is_valid_utf8("ä😀\uFFFD"));
    EXPECT_FALSE(unicode::is_valid_utf8("\xc0\xaf"));
    EXPECT_EQ(unicode::code_point_count("aä😀"), 3u);
    // The limit counts code points, so the four-byte emoji is kept whole.
    EXPECT_EQ(unicode::prefix_code_points("aä😀b", 3), "aä😀");
    EXPECT_EQ(unicode::to_utf8(unicode::to_utf32("Grüezi 😀")), "Grüezi 😀");
}

TEST(Unicode, NoncharactersAreTheSixtySixThatStandForNothing)
{
    struct Case {
        char32_t code_point;
        bool noncharacter;
    };
    Case const cases[] = {
        { U'\uFDCF', false },
        { U'\uFDD0', true },
        { U'\uFDEF', true },
        { U'\uFDF0', false },
        { U'\uFFFD', false },
        { U'\uFFFE', true },
        { U'\uFFFF', true },
        { U'\U0001FFFD', false },
        { U'\U0001FFFE', true },
        { U'\U0010FFFF', true },
        { U'\U00010000', false },
    };
    for (auto const& test : cases)
        EXPECT_EQ(unicode::is_noncharacter(test.code_point), test.noncharacter)
            << static_cast<unsigned>(test.code_point);
    std::size_t count = 0;
    // Walking all 0x110000 code points confirms the total: the 32 in the FDD0 block plus the last
    // two of each of the 17 planes make 66.
    for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point)
        count += unicode::is_noncharacter(code_point);
    EXPECT_EQ(count, 66u);
}
