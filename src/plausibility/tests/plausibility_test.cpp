/*
 * Tests the CV plausibility checks against a fixed clock. `messages_of` runs `check_plausibility`
 * at a given time and returns only the issue messages. The helpers rebuild each expected message
 * word for word, so each case compares the whole ordered list of messages. Other tests cover the
 * limit year, score and tier, the JSON form, the real clock, pattern compilation, and very long
 * inputs.
 */
#include "plausibility/plausibility.h"

#include "core/regex.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant;
using merovant::testing::repeated;

namespace {

// 1 July 2025, 00:00 UTC: the limit year is 2026.
constexpr std::int64_t mid_2025 = 1'751'328'000;

// Also asserts that every issue has severity "high". The list keeps the checker's order, so the
// tests pin the order in which issues are emitted as well as their text.
std::vector<std::string> messages_of(std::string_view cv, std::int64_t now = mid_2025)
{
    std::vector<std::string> messages;
    for (auto const& issue : plausibility::check_plausibility(cv, now).issues) {
        EXPECT_EQ(issue.severity, "high");
        messages.push_back(issue.message);
    }
    return messages;
}

// Comparison is by full string equality, so any change to the checker's wording must be made in
// these helpers too.
std::string future_message(int limit)
{
    return "Ein Datum liegt in der Zukunft (nach " + std::to_string(limit)
        + "). Fuer eine bereits ausgeuebte Taetigkeit oder abgeschlossene Ausbildung ist das unmoeglich.";
}

std::string reversed_message(int start, int end)
{
    return "Unplausibler Zeitraum " + std::to_string(start) + " - " + std::to_string(end)
        + ": das Enddatum liegt VOR dem Beginn (Zahlendreher?).";
}

std::string contradiction_message(std::string const& subject)
{
    // The subject sits between the German low and high quotation marks, U+201E and U+201C, written
    // as UTF-8 into the narrow string.
    return "Widerspruechliche Angabe zu \u201E" + subject
        + "\u201C: einmal bejaht, einmal verneint (z. B. vorhanden UND nicht vorhanden). Bitte klaeren.";
}

std::string age_message(int age, int experience)
{
    return "Das angegebene Alter (" + std::to_string(age) + ") passt nicht zur Berufserfahrung ("
        + std::to_string(experience) + " Jahre) \u2014 rechnerisch unmoeglich.";
}

using Messages = std::vector<std::string>;

// `expected` is the complete ordered list of messages; an empty list means the text must raise
// nothing at all.
struct Case {
    char const* text;
    Messages expected;
};

void check_cases(std::vector<Case> const& cases)
{
    // The text is streamed into the failure output so a failing case names its input.
    for (auto const& [text, expected] : cases)
        EXPECT_EQ(messages_of(text), expected) << text;
}

}

TEST(Plausibility, LimitYearAroundTheTurnOfTheYear)
{
    // The limit counts years of 365.25 days from 1970, so it moves on a few hours before or
    // after midnight of New Year, depending on the leap-year cycle.
    struct ClockCase {
        std::int64_t now;
        int limit;
    };
    // The expected limits fit limit = 1970 + now / 31'557'600 + 1, where 31'557'600 is 365.25 ×
    // 86'400. At 1'735'668'000 the quotient is exactly 55, giving 2026; one second earlier it is
    // 54, giving 2025. The case -1 gives 1971, so the quotient rounds toward zero for times before
    // 1970.
    ClockCase const cases[] = {
        { 1'735'667'999, 2025 }, // 2024-12-31 17:59:59
        { 1'735'668'000, 2026 }, // 2024-12-31 18:00:00
        { mid_2025, 2026 },
        { 1'767'225'599, 2026 }, // 2025-12-31 23:59:59
        { 1'767'225'600, 2027 }, // 2026-01-01 00:00:00
        { -1, 1971 },
    };
    // Both sides of the edge are tested: the limit year itself passes, and the next year is
    // flagged with the limit named in the message.
    for (auto const& [now, limit] : cases) {
        auto const at_limit = "Projekt " + std::to_string(limit);
        auto const after_limit = "Projekt " + std::to_string(limit + 1);
        EXPECT_EQ(messages_of(at_limit, now), Messages {}) << now;
        EXPECT_EQ(messages_of(after_limit, now), Messages { future_message(limit) }) << now;
    }
}

TEST(Plausibility, PeriodsAndFutureYears)
{
    // Only the first reversed period is reported. "bis" does not join a period. "20311" holds no
    // year. Several future years give one message. When both kinds occur, the reversed period
    // comes before the future year.
    check_cases({
        { "2019 - 2015", { reversed_message(2019, 2015) } },
        { "2019 - 2015\n2018 - 2012", { reversed_message(2019, 2015) } },
        { "2010 - 2015 - 2012", {} },
        { "2015 \u2013 2019\n2015/2019\n2015 \u2014 2019", {} },
        { "2019 \u2013 2015", { reversed_message(2019, 2015) } },
        { "2019/2015", { reversed_message(2019, 2015) } },
        { "2019 bis 2015", {} },
        { "Projekt 2026", {} },
        { "2031 und 2040", { future_message(2026) } },
        { "20311", {} },
        { "2031 - 2030", { reversed_message(2031, 2030), future_message(2026) } },
    });
}

TEST(Plausibility, PostcodesAndAmountsAreNoYears)
{
    // Four-digit numbers after a street number, before a place name, after "CH-", or next to CHF
    // or Fr. are not read as years. The later cases show that a year keeps counting in a range,
    // after a month, after "seit", on its own, or before a lowercase word.
    check_cases({
        { "Seeweg 3\n2074 Marin", {} },
        { "2502 Biel/Bienne", {} },
        { "Seeweg 3, 2502 Biel/Bienne", {} },
        { "Seeweg 12a 2074 Marin", {} },
        { "Wohnort: 2074 Marin", {} },
        { "CH-2074 Marin", {} },
        { "Lohnvorstellung: CHF 2800 pro Monat", {} },
        { "Lohn Fr. 2100.- brutto", {} },
        { "Lohn 2200 CHF", {} },
        // Dates keep their years, even when a capitalised word follows.
        { "2015 - 2031 Projektleiter", { future_message(2026) } },
        { "05/2031 Projektleiter", { future_message(2026) } },
        { "seit 2031 Projektleiter", { future_message(2026) } },
        { "2074", { future_message(2026) } },
        { "2074 marin", { future_message(2026) } },
    });
}

TEST(Plausibility, ContradictoryStatements)
{
    // Subjects are matched case-insensitively and reported in the first spelling seen, and the
    // messages come sorted by subject. A negation before the subject, a one-letter subject, or an
    // empty first statement raises nothing. CRLF line ends behave like LF.
    check_cases({
        { "F\u00FChrerschein: B\nF\u00FChrerschein: nicht vorhanden", { contradiction_message("F\u00FChrerschein") } },
        { "Deutsch Muttersprache\nDeutsch: keine Kenntnisse", { contradiction_message("Deutsch") } },
        { "- Deutsch: fliessend\n\u2022 Deutsch: keine", { contradiction_message("Deutsch") } },
        { "Kein F\u00FChrerschein\nF\u00FChrerschein: B", {} },
        { "B: ja\nB: nein", {} },
        { "Teamf\u00E4higkeit\nTeamf\u00E4higkeit: nicht", {} },
        { "F\u00FChrerschein :\nF\u00FChrerschein: nein", {} },
        { "F\u00FChrerschein vorhanden.\nF\u00FChrerschein vorhanden. nein",
            { contradiction_message("F\u00FChrerschein vorhanden.") } },
        { "Auto: ja\nAuto keinen Zugang", {} },
        { "Auto vorhandene\nAuto vorhandene nein", { contradiction_message("Auto vorhandene") } },
        { "Zeta: ja\nZeta: nein\nAlpha: ja\nAlpha: nein",
            { contradiction_message("Alpha"), contradiction_message("Zeta") } },
        { "Englisch: gut\nENGLISCH: nein", { contradiction_message("Englisch") } },
        { "Deutsch: gut\r\nDeutsch: nein\r\n", { contradiction_message("Deutsch") } },
    });
}

TEST(Plausibility, AgeAgainstExperience)
{
    // A gap of 7 or 10 years between age and experience is flagged; 14 is not. An age of 0 is
    // ignored.
    check_cases({
        { "Alter: 30\n20 Jahre Berufserfahrung", { age_message(30, 20) } },
        { "Alter: 34\n20 Jahre Berufserfahrung", {} },
        { "Alter: 0\n20 Jahre Berufserfahrung", {} },
        { "25 Jahre alt\nBerufserfahrung: 15 Jahre", { age_message(25, 15) } },
        { "Verwalter 12\n5 Jahre Erfahrung", { age_message(12, 5) } },
        // An age is a whole number, never the start or the end of a longer one.
        { "Buchhalter 2015 \u2013 2020\n20 Jahre Berufserfahrung", {} },
        { "Buchhalter 2015 \u2013 2020\nAlter: 30\n20 Jahre Berufserfahrung", { age_message(30, 20) } },
        { "Im Jahr 2025 Jahre alt\n20 Jahre Erfahrung", {} },
    });
}

TEST(Plausibility, ScoreAndTier)
{
    struct ScoreCase {
        char const* text;
        std::uint32_t score;
        char const* tier;
    };
    // The scores fit 100 minus 35 per issue, stopping at 0: one issue gives 65, two give 30, and
    // three give 0. "2019 - 2031" is a single issue, the future year, and not a reversed period.
    ScoreCase const cases[] = {
        { "", 100, "Sehr plausibel" },
        { "2019 - 2015", 65, "Auffaelligkeiten" },
        { "2019 - 2031", 65, "Auffaelligkeiten" },
        { "2031 - 2030", 30, "Kritisch" },
        { "2031 - 2030\nA1: ja\nA1: nein", 0, "Wahrscheinlich fehlerhaft" },
    };
    for (auto const& [text, score, tier] : cases) {
        auto const report = plausibility::check_plausibility(text, mid_2025);
        EXPECT_EQ(report.score, score) << text;
        EXPECT_EQ(report.tier, tier) << text;
    }
}

TEST(Plausibility, JsonKeepsFieldOrderAndUmlauts)
{
    auto const report = plausibility::check_plausibility("F\u00FChrerschein: ja\nF\u00FChrerschein: nein", mid_2025);
    EXPECT_EQ(json::dump_compact(plausibility::to_json(report)),
        "{\"score\":65,\"tier\":\"Auffaelligkeiten\",\"issues\":[{\"severity\":\"high\",\"message\":\""
            + contradiction_message("F\u00FChrerschein") + "\"}]}");
}

TEST(Plausibility, ReadsTheClockItself)
{
    // Without a given time the real clock is read, so the years lie far on either side of the
    // present and the result does not depend on the day the test runs.
    EXPECT_EQ(plausibility::check_plausibility("Projekt 1999").score, 100u);
    EXPECT_EQ(plausibility::check_plausibility("Projekt 2099").issues.size(), 1u);
}

TEST(Plausibility, EveryPatternCompiles)
{
    for (auto pattern : plausibility::plausibility_pattern_sources()) {
        auto compiled = regex::Regex::compile(pattern);
        // `error()` is only called when compilation failed; the message names the pattern and the
        // regex error.
        EXPECT_TRUE(compiled) << pattern << ": " << (compiled ? "" : compiled.error());
    }
}

// A long text says what its parts say: a line of thousands of amounts is as plausible as
// one amount, a statement repeated on thousands of lines contradicts as once, and a long run
// of blanks after "Erfahrung" hides no later figure.
TEST(Plausibility, LongTextsReadAsTheirParts)
{
    // `short_text` holds the same parts once; both texts must give identical messages.
    struct Case {
        std::string long_text;
        std::string short_text;
    };
    Case const cases[] = {
        { repeated("Budget CHF 2099 und Fr. 2088, ", 20'000) + "seit 2031 Leiter",
            "Budget CHF 2099 und Fr. 2088, seit 2031 Leiter" },
        { repeated("Seeweg 3, 2502 Biel ", 20'000) + "\n2019 - 2015", "Seeweg 3, 2502 Biel \n2019 - 2015" },
        { repeated("Deutsch: Muttersprache\nFührerschein: B\n", 10'000)
                + repeated("Deutsch: keine Kenntnisse\n", 10'000),
            "Deutsch: Muttersprache\nFührerschein: B\nDeutsch: keine Kenntnisse\n" },
        { "Erfahrung" + std::string(20'000, ' ') + "in Teams\nAlter: 30\nBerufserfahrung: 20 Jahre",
            "Erfahrung in Teams\nAlter: 30\nBerufserfahrung: 20 Jahre" },
        { "Alter" + std::string(20'000, ' ') + "-" + std::string(20'000, ' ') + "30\n20 Jahre Erfahrung",
            "Alter - 30\n20 Jahre Erfahrung" },
    };
    for (auto const& [long_text, short_text] : cases) {
        // The short text must itself raise something, otherwise two empty lists would match and
        // prove nothing.
        EXPECT_FALSE(messages_of(short_text).empty()) << short_text;
        EXPECT_EQ(messages_of(long_text), messages_of(short_text)) << short_text;
    }
}
