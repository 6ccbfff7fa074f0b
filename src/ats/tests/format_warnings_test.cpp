/*
 * Tests ats::check_cv_format, which scans CV text and returns coded warnings in a fixed check
 * order. It also tests the JSON form of a warning and the regex pattern sources the checker uses.
 * Helpers in the anonymous namespace reduce results to their codes and build texts that sit just
 * on either side of each threshold. Each Case row pairs one text with one code and says whether
 * that code must appear, so other warnings the same row raises do not affect the result.
 */
#include "ats/format_warnings.h"

#include "core/regex.h"
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace merovant;

namespace {

// Keeps only the codes, in the order check_cv_format returns them, so tests can compare whole
// sequences.
std::vector<std::string> codes_of(std::string_view cv)
{
    std::vector<std::string> codes;
    for (auto const& warning : ats::check_cv_format(cv))
        codes.push_back(warning.code);
    return codes;
}

// True when the code appears anywhere in the result; its position and any other codes are ignored.
bool warns(std::string_view cv, std::string_view code)
{
    auto const codes = codes_of(cv);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Ends every copy with a newline, so count copies give count lines and a count of zero gives an
// empty string.
std::string repeat_lines(std::string const& line, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += line + "\n";
    return text;
}

// A CV with a heading, an e-mail address at the top and a phone number, padded with
// letters to the given number of letters and digits.
std::string cv_with_alphanumerics(std::size_t count)
{
    std::string text = "a@b.ch\n079 123 45 67\nBerufserfahrung\n";
    // Subtracts what the header already contributes, so the x padding brings the text up to
    // exactly count by count_alphanumeric's measure.
    text += std::string(count - unicode::count_alphanumeric(text), 'x');
    return text;
}

std::string text_with_at_sign_at(std::size_t offset, std::size_t length)
{
    // This prefix is 30 bytes and supplies a heading and a phone number, so only the contact
    // checks change between the cases built from it.
    std::string text = "Berufserfahrung 079 123 45 67 ";
    // For offset 71 and length 100, 41 x's put the '@' at byte 71 and the next line adds 28 y's to
    // reach 100 bytes; the letters on both sides make it read as an address.
    text += std::string(offset - text.size(), 'x') + "@";
    text += std::string(length - text.size(), 'y');
    return text;
}

// One table row: name labels a failure, and expected says whether code must be among the warnings
// for text.
struct Case {
    std::string name;
    std::string text;
    std::string code;
    bool expected;
};

}

TEST(FormatWarnings, EmptyTextGivesTheFourBasicWarningsInOrder)
{
    // Empty text fails the text-length, heading, e-mail and phone checks, and the codes keep the
    // order in which those checks run.
    EXPECT_EQ(codes_of(""), (std::vector<std::string> { "little_text", "no_headings", "no_email", "no_phone" }));
}

TEST(FormatWarnings, AllWarningsComeInTheOrderOfTheChecks)
{
    // Thirty tabbed lines followed by a final line with year-only dates, two replacement
    // characters, stars and a lone '@' at the very end; the expected list shows that this '@'
    // yields contact_low but not no_email.
    std::string text = repeat_lines("a\tb", 30) + "2016 - 2021 \uFFFD\uFFFD \u2605\u2605\u2605 @";
    EXPECT_EQ(codes_of(text),
        (std::vector<std::string> { "little_text", "no_headings", "contact_low", "no_phone", "encoding", "symbols",
            "date_yearonly", "tableish", "fragmented" }));
}

TEST(FormatWarnings, EachWarningAtItsThreshold)
{
    std::string const twenty_five_characters(25, 'w');
    std::string const long_line(30, 'w');
    // Rows come in pairs on either side of a limit. For fragmented, the rows show it needs 25
    // lines, a majority shorter than 25 characters and an average of at most 31. Thirteen "kurz"
    // lines plus 12 lines of 30 characters average 16.5 and warn, while 12 lines of 70 lift the
    // average to 35.7 and do not. For tableish, the rows show it needs at least eight non-blank
    // lines, three of them tabbed or indented.
    Case const cases[] = {
        { "199 letters and digits", cv_with_alphanumerics(199), "little_text", true },
        { "200 letters and digits", cv_with_alphanumerics(200), "little_text", false },
        { "heading with umlaut folded", "PERSÖNLICHE Angaben", "no_headings", false },
        { "heading inside a word", "Lebenserfahrungen", "no_headings", false },
        { "creative title only", "Mein Weg", "no_headings", true },
        { "at sign at 71 of 100 bytes", text_with_at_sign_at(71, 100), "contact_low", true },
        { "at sign at 70 of 100 bytes", text_with_at_sign_at(70, 100), "contact_low", false },
        { "at sign at 70 of 100 bytes has an address", text_with_at_sign_at(70, 100), "no_email", false },
        { "international number", "+41 79 123 45 67", "no_phone", false },
        { "number with full stops", "079.123.45.67", "no_phone", true },
        { "eight digits", "12345678", "no_phone", true },
        { "nine digits", "123456789", "no_phone", false },
        { "nine digits with separators", "(079) 123-45/6", "no_phone", false },
        { "nine digits broken by a letter", "1234x56789", "no_phone", true },
        { "one replacement character", "Text \uFFFD", "encoding", false },
        { "two replacement characters", "\uFFFD Text \uFFFD", "encoding", true },
        { "two arrows", "\u2192 a \u2192 b", "symbols", false },
        { "two arrows and a star", "\u2192 a \u2192 b \u2605", "symbols", true },
        { "bullets", "\u2022 a \u2022 b \u2022 c \u2022 d", "symbols", false },
        { "emoji", "\U0001F680 \U0001F4BC \U0001F3AF", "symbols", true },
        { "square, circle, triangle", "\u25A0 \u25CB \u25B8", "symbols", true },
        { "years with hyphen", "2016 - 2021", "date_yearonly", true },
        { "year until today with en dash", "2019\u2013heute", "date_yearonly", true },
        { "year until present with slash", "2020/present", "date_yearonly", true },
        { "upper case", "2018 \u2014 AKTUELL", "date_yearonly", true },
        { "months with years", "01/2016 - 12/2021", "date_yearonly", false },
        { "seven lines with tabs", repeat_lines("a\tb", 7), "tableish", false },
        { "eight lines, three with tabs", repeat_lines("a\tb", 3) + repeat_lines("Zeile", 5), "tableish", true },
        { "eight lines, two with tabs", repeat_lines("a\tb", 2) + repeat_lines("Zeile", 6), "tableish", false },
        { "indented by three spaces", repeat_lines("   eingerueckt", 3) + repeat_lines("Zeile", 5), "tableish", true },
        { "blank lines do not count", repeat_lines("a\tb", 2) + repeat_lines(" \t ", 10) + repeat_lines("Zeile", 6),
            "tableish", false },
        { "24 short lines", repeat_lines("Wort", 24), "fragmented", false },
        { "25 short lines", repeat_lines("Wort", 25), "fragmented", true },
        { "13 of 25 lines short", repeat_lines("kurz", 13) + repeat_lines(long_line, 12), "fragmented", true },
        { "12 of 25 lines short", repeat_lines("kurz", 12) + repeat_lines(long_line, 13), "fragmented", false },
        { "lines of 25 characters are not short", repeat_lines(twenty_five_characters, 25), "fragmented", false },
        { "average above 31 characters", repeat_lines("kurz", 13) + repeat_lines(std::string(70, 'w'), 12),
            "fragmented", false },
        { "carriage returns are line ends", repeat_lines("Wort\r", 25), "fragmented", true },
    };
    // Streams the row name into each failure, so a failing threshold can be identified.
    for (auto const& [name, text, code, expected] : cases)
        EXPECT_EQ(warns(text, code), expected) << name;
}

TEST(FormatWarnings, FragmentsAndTableBothWarn)
{
    // Thirty non-blank lines: eight tabbed lines exceed the tableish threshold, and with 22
    // four-letter lines most lines are short, so one text raises both warnings.
    auto const text = repeat_lines("a\tb", 8) + repeat_lines("Wort", 22);
    EXPECT_TRUE(warns(text, "tableish"));
    EXPECT_TRUE(warns(text, "fragmented"));
}

TEST(FormatWarnings, JsonAndMessages)
{
    auto const warnings = ats::check_cv_format("");
    ASSERT_EQ(warnings.size(), 4u);
    // Index 2 is no_email because empty text yields little_text, no_headings, no_email and
    // no_phone in that order.
    EXPECT_EQ(json::dump_compact(ats::to_json(warnings[2])),
        R"({"code":"no_email","severity":"low","message":"Keine E-Mail-Adresse erkannt - pruefe, ob deine Kontaktdaten als Text (nicht als Bild/Kopfzeile) im Dokument stehen."})");
    EXPECT_EQ(warnings[0].severity, "high");
    EXPECT_EQ(warnings[1].severity, "medium");
}

TEST(FormatWarnings, EveryPatternCompiles)
{
    for (auto pattern : ats::format_warning_pattern_sources()) {
        auto compiled = regex::Regex::compile(pattern);
        // error() is read only when compilation failed; on success an empty string is streamed
        // instead.
        EXPECT_TRUE(compiled) << pattern << ": " << (compiled ? "" : compiled.error());
    }
}
