/*
 * Checks analyze_letter and its helpers through what they return: whole JSON reports of short
 * letters, hit offsets counted in code points, hit order and the cap of six per rule. It also
 * covers the language guess, the concrete and hollow word counts, the trimming of word ends, and
 * the word-hit counter against a plain reference. Most tests run analyze_letter once and compare
 * fields of the FloskelReport. The phrase tests go through marks_of, which also checks that each
 * hit's offsets cut its snippet out of the letter. The last test checks that a letter made of
 * repeated parts gives the hits and counts of those parts, shifted copy by copy.
 */
#include "floskel/analyze_letter.h"

#include "core/unicode.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using merovant::Json;
using merovant::floskel::analyze_letter;
using merovant::floskel::FloskelReport;
using merovant::floskel::Language;
using merovant::testing::repeated;

namespace {

std::string dump(FloskelReport const& report)
{
    // One compact string fixes every field, its value and its key order at once, so any change in
    // the report shows in a single comparison.
    return merovant::json::dump_compact(merovant::floskel::to_json(report));
}

}

TEST(AnalyzeLetter, EmptyLetter)
{
    // The expected string pins what a letter without words gives: no hits, konkretheit 0.0, score
    // 65 and the summary text that goes with 65.
    EXPECT_EQ(dump(analyze_letter("")),
        R"({"hits":[],"konkretheit":0.0,"menschlichkeit":65,"words":0,"substanz":0,"huelsen":0,"lang":"de",)"
        R"("summary":"Menschlichkeits-Score 65/100 · Konkretheit 0% · 0 markierte Stelle(n). Solide, aber zu viele )"
        R"(Floskeln/Behauptungen — konkrete Belege ergänzen."})");
    // A letter of blanks, a line break and a tab scores the same 65, so white space alone makes no
    // words.
    EXPECT_EQ(analyze_letter(" \n\t ").menschlichkeit, 65u);
}

TEST(AnalyzeLetter, WholeReportOfAShortLetter)
{
    // Five words, one rule hit (Teamplayer) plus two buzzwords; the hit rate pushes p to 0.
    EXPECT_EQ(dump(analyze_letter("Ich bin teamfähig und Teamplayer")),
        R"({"hits":[{"category":"B","severity":"mittel","snippet":"Teamplayer","start":22,"end":32,)"
        R"("reason":"Behauptung ohne Beweis.","fix":"Beispiel nennen: welches Team, welches Ergebnis?","auto":null}],)"
        R"("konkretheit":0.25,"menschlichkeit":34,"words":5,"substanz":1,"huelsen":3,"lang":"de",)"
        R"("summary":"Menschlichkeits-Score 34/100 · Konkretheit 25% · 1 markierte Stelle(n). Klingt nach Vorlage/KI )"
        R"(— mehr Konkretes (Zahlen, Beispiele, Firmenbezug) und Floskeln streichen."})");
}

TEST(AnalyzeLetter, OffsetsCountCodePoints)
{
    // "ü" takes two bytes, the emoji four bytes and two UTF-16 units; each is one position.
    std::string const letter = "Grüezi 😀 — Teamplayer";
    auto const report = analyze_letter(letter);
    ASSERT_EQ(report.hits.size(), 2u);
    EXPECT_EQ(report.hits[0].snippet, "—");
    // Index 9 comes after "Grüezi", a blank, the emoji and a blank. In bytes the dash would start
    // at 13 ("ü" +1, emoji +3) and in UTF-16 units at 10.
    EXPECT_EQ(report.hits[0].start, 9u);
    EXPECT_EQ(report.hits[0].end, 10u);
    EXPECT_EQ(report.hits[1].snippet, "Teamplayer");
    EXPECT_EQ(report.hits[1].start, 11u);
    EXPECT_EQ(report.hits[1].end, 21u);
}

TEST(AnalyzeLetter, HitsAreOrderedByStart)
{
    auto const report = analyze_letter("Mit freundlichen Grüßen");
    ASSERT_EQ(report.hits.size(), 2u);
    // The greeting and its "ß" overlap, yet both are reported: they come from two different rules,
    // and overlaps are only removed within one rule.
    EXPECT_EQ(report.hits[0].snippet, "Mit freundlichen Grüßen");
    EXPECT_EQ(report.hits[0].start, 0u);
    EXPECT_EQ(report.hits[0].end, 23u);
    EXPECT_EQ(report.hits[0].auto_text, "Freundliche Grüsse");
    // "Grüßen" starts after "Mit " (4) and "freundlichen " (13) at code point 17, so its "ß" sits
    // at 17 + 3 = 20.
    EXPECT_EQ(report.hits[1].snippet, "ß");
    EXPECT_EQ(report.hits[1].start, 20u);
    EXPECT_EQ(report.hits[1].end, 21u);
    EXPECT_EQ(report.hits[1].auto_text, "ss");

    // Made in table order (Teamplayer, Hands-on, dash), reported in text order.
    auto const sorted = analyze_letter("x — Teamplayer Hands-on");
    ASSERT_EQ(sorted.hits.size(), 3u);
    EXPECT_EQ(sorted.hits[0].snippet, "—");
    EXPECT_EQ(sorted.hits[1].snippet, "Teamplayer");
    EXPECT_EQ(sorted.hits[2].snippet, "Hands-on");

    // With "ss" the greeting still makes one hit and no "ß" hit is added. The greeting's own
    // auto_text, "Freundliche Grüsse", makes no hit at all, so applying the replacement leaves
    // nothing to flag.
    EXPECT_EQ(analyze_letter("Mit freundlichen Grüssen").hits.size(), 1u);
    EXPECT_TRUE(analyze_letter("Freundliche Grüsse").hits.empty());
}

TEST(AnalyzeLetter, AtMostSixHitsPerRule)
{
    auto const report = analyze_letter("a — b — c — d — e — f — g — h");
    EXPECT_EQ(report.hits.size(), 6u);
    // The seventh dash counts nowhere: three machine-style hits already empty q, and the
    // hollow count holds exactly the six reported hits.
    EXPECT_EQ(report.huelsen, 6u);
    // Each "x — " step is four code points and the first dash is at 2, so the sixth is at 2 + 5 ×
    // 4 = 22; the kept hits are the first six in text order.
    EXPECT_EQ(report.hits.back().start, 22u);
}

TEST(AnalyzeLetter, LanguageGuess)
{
    struct Case {
        char const* letter;
        Language language;
    };
    // The empty letter falls to German, and "JE VOUS" checks that the guess ignores case.
    Case const cases[] = {
        { "", Language::German },
        { "Je vous remercie", Language::French },
        // "vous," is followed by a comma, so only "je" counts; German wins 3 to 1.
        { "Je vous, ich und die", Language::German },
        // Three words each: the tie goes to French.
        { "der die und le la les", Language::French },
        { "il lo di der", Language::Italian },
        { "il lo le la", Language::French },
        { "JE VOUS", Language::French },
    };
    for (auto const& test : cases)
        EXPECT_EQ(merovant::floskel::guess_language(test.letter), test.language) << test.letter;
}

TEST(AnalyzeLetter, FrenchLetter)
{
    auto const report = analyze_letter("Madame, je vous écris car je suis motivé. Mit freundlichen Grüssen. "
                                       "Mit freundlichen Grüßen. Dans l’attente de votre réponse");
    // The letter mixes French with German greetings; the guess still settles on French, and the
    // report then applies only the French rules plus the "ß" check.
    EXPECT_EQ(report.language, Language::French);
    // The German greeting is no French rule; only its "ß" is flagged.
    ASSERT_EQ(report.hits.size(), 2u);
    EXPECT_EQ(report.hits[0].snippet, "ß");
    EXPECT_EQ(report.hits[1].snippet, "Dans l’attente de votre réponse");
    EXPECT_EQ(report.hits[1].category, "D");
    // rfind with position 0 tests that the summary begins with the language prefix.
    EXPECT_EQ(report.summary.rfind("Sprache: Französisch · Menschlichkeits-Score ", 0), 0u) << report.summary;
    auto json = merovant::floskel::to_json(report);
    EXPECT_EQ(json["lang"], "fr");

    // The straight and the typographic apostrophe both reach the same rule, one hit each.
    EXPECT_EQ(analyze_letter("je suis à l'ère du numérique").hits.size(), 1u);
    EXPECT_EQ(analyze_letter("je suis à l’ère du numérique").hits.size(), 1u);
}

TEST(AnalyzeLetter, ItalianLetter)
{
    auto const report = analyze_letter(
        "Con la presente mi candido per il ruolo. Sono dinamico e motivato — ho 5 anni di esperienza.");
    EXPECT_EQ(report.language, Language::Italian);
    // Hits come in text order: the opening phrase, then the adjective pair, then the dash near the
    // end.
    ASSERT_EQ(report.hits.size(), 3u);
    EXPECT_EQ(report.hits[0].category, "A");
    EXPECT_EQ(report.hits[1].snippet, "dinamico e motivato");
    EXPECT_EQ(report.hits[2].snippet, "—");
    // "dinamico" and "motivato" are buzzwords too.
    EXPECT_EQ(report.huelsen, 5u);
    EXPECT_EQ(report.summary.rfind("Sprache: Italienisch · ", 0), 0u) << report.summary;
}

TEST(AnalyzeLetter, ConcreteWords)
{
    struct Case {
        char const* letter;
        std::uint64_t substanz;
        std::uint64_t huelsen;
    };
    // The cases show the rules for concrete words. A capitalised word counts only inside a
    // sentence, not as the first word or after "." or ":". Numbers count. A one-letter word does
    // not count. Quote marks around a word do not hide it.
    Case const cases[] = {
        { "Ich bin teamfähig.", 0, 1 },
        { "Zürich", 0, 0 },
        { "Wir Zürich", 1, 0 },
        { "Ende. Zürich", 0, 0 },
        { "Ende: Zürich", 0, 0 },
        { "in 2024 und 3.", 2, 0 },
        { "ein A ist kurz", 0, 0 },
        { "sehr «Ärger» hier", 1, 0 },
        // A capitalised buzzword inside a sentence adds to both counts.
        { "und (Motiviert) natürlich flexibel", 1, 3 },
    };
    for (auto const& test : cases) {
        auto const report = analyze_letter(test.letter);
        EXPECT_EQ(report.substanz, test.substanz) << test.letter;
        // Each failure prints the letter that caused it.
        EXPECT_EQ(report.huelsen, test.huelsen) << test.letter;
    }
}

TEST(AnalyzeLetter, ConcreteLetterScoresFull)
{
    // The year and two capitalised names inside the sentence give substanz 3; with no hits and no
    // hollow words the letter reaches 100.
    auto const report = analyze_letter("Ich habe 2024 bei Novartis in Basel gearbeitet.");
    EXPECT_TRUE(report.hits.empty());
    EXPECT_EQ(report.substanz, 3u);
    EXPECT_EQ(report.konkretheit, 1.0f);
    EXPECT_EQ(report.menschlichkeit, 100u);
    EXPECT_EQ(report.summary,
        "Menschlichkeits-Score 100/100 · Konkretheit 100% · 0 markierte Stelle(n). Klingt individuell und "
        "beleggestützt.");
    // The value 1.0 must be dumped as "1.0", not "1", so the JSON field stays a floating-point
    // number.
    EXPECT_EQ(merovant::json::dump_compact(merovant::floskel::to_json(report)["konkretheit"]), "1.0");
}

TEST(AnalyzeLetter, TrimsOnlyNonAlphanumericEnds)
{
    using merovant::floskel::trim_non_alphanumeric;
    // Guillemets and the trailing comma go, a lone dash trims to nothing, and emoji count as
    // non-alphanumeric. The inner "." of "3.5t" stays because only the ends are trimmed.
    EXPECT_EQ(trim_non_alphanumeric("«Zürich»,"), "Zürich");
    EXPECT_EQ(trim_non_alphanumeric("—"), "");
    EXPECT_EQ(trim_non_alphanumeric("😀x😀"), "x");
    EXPECT_EQ(trim_non_alphanumeric("(3.5t)"), "3.5t");
    // Invalid UTF-8 bytes at either end are trimmed like punctuation.
    EXPECT_EQ(trim_non_alphanumeric("\x80"
                                    "a\xC3"),
        "a");
}

TEST(AnalyzeLetter, WordHitsAreNonOverlappingBlankBoundedOccurrences)
{
    // The plain definition: every " word " from left to right, going on after each one.
    auto const reference = [](std::span<std::string_view const> words, std::string_view padded) {
        std::uint64_t count = 0;
        for (auto word : words) {
            // Blank-bounded needles stop "je" from matching inside "jeje" or "je,".
            std::string const needle = " " + std::string(word) + " ";
            // Searching again after the whole needle means a blank is not shared: in " je je "
            // only the first " je " counts, since the next search starts at the second "je"
            // without a blank before it.
            for (auto at = padded.find(needle); at != std::string_view::npos;
                 at = padded.find(needle, at + needle.size()))
                ++count;
        }
        return count;
    };
    // "votre" is listed twice, so a repeated word in the list counts its hits twice.
    std::string_view const words[] = { "je", "vous", "votre", "votre" };
    std::string_view const pieces[] = { "je", "vous", "votre", "", "x", "je,", "jeje" };
    // A fixed seed makes the 300 generated letters the same on every run, so a failure can be
    // reproduced.
    std::uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string padded;
        // Each letter has 0 to 8 pieces; the empty piece, "je," and "jeje" give near misses next
        // to the real words.
        int const length = static_cast<int>(state % 9);
        for (int index = 0; index < length; ++index) {
            state = state * 1103515245u + 12345u;
            padded += pieces[(state >> 16) % std::size(pieces)];
            // About one piece in four gets no blank after it, so words run into each other.
            if ((state >> 8) % 4 != 0)
                padded += ' ';
        }
        state = state * 1103515245u + 12345u;
        EXPECT_EQ(merovant::floskel::count_word_hits(words, padded), reference(words, padded)) << '"' << padded << '"';
        // Padding with blanks makes words at the very start and end blank-bounded too; both forms
        // must agree with the reference.
        EXPECT_EQ(merovant::floskel::count_word_hits(words, " " + padded + " "), reference(words, " " + padded + " "))
            << '"' << padded << '"';
    }
}

namespace {

// Only category and snippet are compared, so the table below need not state offsets; marks_of
// checks those against the letter instead.
struct MarkedPhrase {
    std::string category;
    std::string snippet;
    bool operator==(MarkedPhrase const&) const = default;
};

std::ostream& operator<<(std::ostream& out, MarkedPhrase const& phrase)
{
    // Lets gtest print a failing mark as its category and quoted snippet.
    return out << phrase.category << " „" << phrase.snippet << "“";
}

// The marks of a letter, after checking that each one's offsets cover its snippet, as the
// page cuts it out of the letter to mark it or to replace it.
std::vector<MarkedPhrase> marks_of(std::string const& letter)
{
    // One UTF-32 element per code point, so a hit's start and end index it directly.
    auto const code_points = merovant::unicode::to_utf32(letter);
    std::vector<MarkedPhrase> marks;
    for (auto const& hit : analyze_letter(letter).hits) {
        EXPECT_LE(hit.end, code_points.size()) << letter;
        // The cut only runs when the end lies inside the letter, so a bad end fails the
        // expectation above rather than the cut.
        if (hit.end <= code_points.size()) {
            EXPECT_EQ(merovant::unicode::to_utf8(code_points.substr(hit.start, hit.end - hit.start)), hit.snippet);
        }
        marks.push_back(MarkedPhrase { std::string(hit.category), hit.snippet });
    }
    return marks;
}

}

// The table's phrases in the word orders and forms people write them, each in two wordings
// of its own; the mark covers the phrase as it stands in the letter.
TEST(AnalyzeLetter, PhrasesAsTheyAreWritten)
{
    struct Case {
        char const* kind;
        std::string letter;
        std::vector<MarkedPhrase> marks;
    };
    // Marks come in report order. Several cases show two marks from different rules whose snippets
    // overlap. Line breaks inside a phrase stay in the snippet. Each "ß" in a letter adds its own
    // E mark after the phrase.
    Case const cases[] = {
        { "object first", "Ihr Inserat habe ich mit grossem Interesse gelesen.",
            { { "A", "habe ich mit grossem Interesse" } } },
        { "object first", "Ihre Ausschreibung habe ich mit großem\nInteresse gelesen.",
            { { "A", "habe ich mit großem\nInteresse" }, { "E", "ß" } } },
        { "intensifier added", "Mit sehr grossem Interesse habe ich Ihr Inserat gelesen.",
            { { "A", "Mit sehr grossem Interesse habe ich" } } },
        { "intensifier added", "Mit ganz besonders grossem Interesse habe ich die Anzeige studiert.",
            { { "A", "Mit ganz besonders grossem Interesse habe ich" } } },
        { "adjective left out or in place", "Mit Interesse habe ich Ihr Inserat gelesen.",
            { { "A", "Mit Interesse habe ich" } } },
        { "adjective left out or in place", "Ich habe mit regem Interesse Ihre Anzeige gelesen.",
            { { "A", "Ich habe mit regem Interesse" } } },
        { "modal verb", "Hiermit möchte ich mich um die Stelle als Projektleiterin bewerben.",
            { { "A", "Hiermit möchte ich mich um die Stelle als Projektleiterin bewerben" } } },
        { "modal verb", "Ich würde mich hiermit gerne als Schreiner\nbewerben.",
            { { "A", "Ich würde mich hiermit gerne als Schreiner\nbewerben" } } },
        { "subject left out", "Ich habe Ihr Inserat gesehen und bewerbe mich hiermit als Koch.",
            { { "A", "bewerbe mich hiermit" } } },
        { "subject left out", "Stehe Ihnen gerne zur Verfügung.", { { "D", "Stehe Ihnen gerne zur Verfügung" } } },
        { "article in place", "Über eine Einladung zu einem persönlichen Gespräch freue ich mich.",
            { { "D", "Über eine Einladung zu einem persönlichen Gespräch" } } },
        { "article in place", "Über Ihre Einladung zum persönlichen Gespräch würde ich mich freuen.",
            { { "D", "Über Ihre Einladung zum persönlichen Gespräch" } } },
        { "würde ich mich … freuen", "Über eine positive Rückmeldung würde ich mich sehr freuen.",
            { { "D", "Über eine positive Rückmeldung würde ich mich sehr freuen" } } },
        { "würde ich mich … freuen", "Auf Ihre Nachricht würde ich mich\nsehr freuen.",
            { { "D", "Auf Ihre Nachricht würde ich mich\nsehr freuen" } } },
        { "freue ich mich …", "Deshalb freue ich mich auf ein persönliches Gespräch.",
            { { "D", "freue ich mich auf ein persönliches Gespräch" } } },
        { "freue ich mich …", "Auf Ihre baldige Rückmeldung freue ich mich sehr.",
            { { "D", "Auf Ihre baldige Rückmeldung freue ich mich" } } },
        { "fronted adverb", "Gerne stehe ich Ihnen für Rückfragen zur Verfügung.",
            { { "D", "Gerne stehe ich Ihnen für Rückfragen zur Verfügung" },
                { "D", "stehe ich Ihnen für Rückfragen" } } },
        { "fronted adverb", "Für allfällige Rückfragen stehe ich Ihnen sehr gerne zur Verfügung.",
            { { "D", "Für allfällige Rückfragen stehe ich Ihnen" },
                { "D", "stehe ich Ihnen sehr gerne zur Verfügung" } } },
        { "inflected", "Ich bringe eine hohe Leistungsbereitschaft und einen hohen Einsatzbereitschaftswillen mit.",
            { { "B", "hohe Leistungsbereitschaft" } } },
        { "inflected", "Mit freundlichem Gruss\nLea Meier", { { "E", "Mit freundlichem Gruss" } } },
        { "inflected", "Sie erhalten eine belastbare, flexible und motivierte Mitarbeiterin.",
            { { "B", "belastbare, flexible und motivierte" } } },
        { "inflected", "Dank meiner schnellen Auffassungsgabe lerne ich rasch.",
            { { "B", "schnellen Auffassungsgabe" } } },
        { "other order", "Ich bin motiviert, flexibel und belastbar.",
            { { "B", "motiviert, flexibel und belastbar" } } },
        { "other order", "Mein Auftreten ist stets gepflegt.", { { "B", "Mein Auftreten ist stets gepflegt" } } },
        { "other order", "Deshalb erlaube ich mir, Ihnen zu schreiben.", { { "A", "erlaube ich mir" } } },
        { "other order", "Deshalb bin ich überzeugt, dass meine Erfahrung passt.",
            { { "C", "bin ich überzeugt, dass meine" } } },
        { "sending the application", "Hiermit schicke ich Ihnen meine Bewerbung als Elektroinstallateur.",
            { { "A", "Hiermit schicke ich Ihnen meine Bewerbung" } } },
        { "sending the application", "Gerne reiche ich Ihnen hiermit meine vollständigen\nUnterlagen ein.",
            { { "A", "reiche ich Ihnen hiermit meine vollständigen\nUnterlagen ein" } } },
        { "sending the application",
            "Hiermit möchte ich Ihnen mein Bewerbungsdossier als Pflegefachfrau zukommen lassen.",
            { { "A", "Hiermit möchte ich Ihnen mein Bewerbungsdossier als Pflegefachfrau zukommen lassen" } } },
        { "the other auxiliary", "Mit grossem Interesse bin ich auf die Stelle als Gärtner gestossen.",
            { { "A", "Mit grossem Interesse bin ich auf die Stelle als Gärtner gestossen" } } },
        { "the other auxiliary", "Ich bin mit großem\nInteresse auf Ihre Ausschreibung gestoßen.",
            { { "A", "Ich bin mit großem\nInteresse auf Ihre Ausschreibung gestoßen" }, { "E", "ß" }, { "E", "ß" } } },
        { "with this letter, in other words", "In der Beilage sende ich Ihnen meine vollständigen Unterlagen.",
            { { "A", "In der Beilage sende ich Ihnen meine vollständigen Unterlagen" } } },
        { "with this letter, in other words", "Mit diesem Schreiben bewerbe ich mich\nals Fachfrau Betreuung.",
            { { "A", "Mit diesem Schreiben bewerbe ich mich" } } },
        { "with this letter, in other words", "Anbei schicke ich dir mein Bewerbungsdossier.",
            { { "A", "Anbei schicke ich dir mein Bewerbungsdossier" } } },
        { "the reader's side", "Hiermit erhalten Sie meine Bewerbungsunterlagen für die Stelle als Maler.",
            { { "A", "Hiermit erhalten Sie meine Bewerbungsunterlagen" } } },
        { "the reader's side", "Im Anhang bekommen Sie\nmeine Bewerbung als Logistikerin.",
            { { "A", "Im Anhang bekommen Sie\nmeine Bewerbung" } } },
        { "a quantity for the adjective", "Mit viel Interesse habe ich Ihre Stellenanzeige gelesen.",
            { { "A", "Mit viel Interesse habe ich" } } },
        { "row 2 in the past", "Mit grossem Interesse las ich Ihr Inserat auf jobs.ch.",
            { { "A", "Mit grossem Interesse las ich" } } },
        { "row 2 in the past", "Ich entdeckte mit großem\nInteresse Ihre Ausschreibung.",
            { { "A", "Ich entdeckte mit großem\nInteresse" }, { "E", "ß" } } },
        { "row 7 hyphenated", "Ich bin ein echter Team-Player.", { { "B", "Team-Player" } } },
        { "row 7 hyphenated", "Als absolute Team-Playerin schätze ich\nklare Absprachen.",
            { { "B", "absolute Team-Playerin" } } },
        { "row 11 as a measure", "Ich bringe ein hohes Mass an Einsatzbereitschaft mit.",
            { { "B", "hohes Mass an Einsatzbereitschaft" } } },
        { "row 11 as a measure", "Sie erhalten ein großes Maß an\nEigeninitiative.",
            { { "B", "großes Maß an\nEigeninitiative" }, { "E", "ß" }, { "E", "ß" } } },
        { "row 14 as a noun", "Meine Kommunikationsstärke hilft mir im Verkauf.", { { "B", "Kommunikationsstärke" } } },
        { "row 14 as a noun", "Dank meiner Durchsetzungs-Stärke leite ich Sitzungen.",
            { { "B", "Durchsetzungs-Stärke" } } },
        { "row 21 with an infinitive", "Ich bin davon überzeugt, Ihr Team mit meinem Wissen bereichern zu können.",
            { { "C", "Ich bin davon überzeugt, Ihr Team mit meinem Wissen bereichern zu können" } } },
        { "row 21 with an infinitive",
            "Deshalb bin ich fest überzeugt,\ndie richtige Person für diese Aufgabe zu sein.",
            { { "C", "bin ich fest überzeugt,\ndie richtige Person für diese Aufgabe zu sein" } } },
        { "row 23 with a genitive", "Ich wäre die ideale Ergänzung Ihres Verkaufsteams.",
            { { "C", "ideale Ergänzung Ihres Verkaufsteams" } } },
        { "row 23 with a genitive", "Ich sehe mich als perfekte Ergänzung\nIhres jungen Teams.",
            { { "C", "perfekte Ergänzung\nIhres jungen Teams" } } },
        { "row 26 with an interview", "Über eine Einladung zu einem Vorstellungsgespräch freue ich mich.",
            { { "D", "Über eine Einladung zu einem Vorstellungsgespräch" } } },
        { "row 26 with an interview", "Ich freue mich auf ein persönliches\nVorstellungsgespräch.",
            { { "D", "Ich freue mich auf ein persönliches\nVorstellungsgespräch" } } },
        { "row 29 with an answer", "Ich freue mich auf Ihre Antwort.", { { "D", "Ich freue mich auf Ihre Antwort" } } },
        { "row 29 with an answer", "Über eine positive Antwort würde ich mich\nsehr freuen.",
            { { "D", "Über eine positive Antwort würde ich mich\nsehr freuen" } } },
        { "row 2 in the past",
            "Mit grossem Interesse entnahm ich Ihrem Inserat, dass Sie eine Polymechanikerin suchen.",
            { { "A", "Mit grossem Interesse entnahm ich" } } },
        { "row 7 hyphenated", "Als Vollblut-Team-Player packe ich überall an.", { { "B", "Vollblut-Team-Player" } } },
        { "a compound cut short", "Ich bringe eine hohe Leistungs- und Einsatzbereitschaft mit.",
            { { "B", "hohe Leistungs- und Einsatzbereitschaft" } } },
        { "a compound cut short", "Eine hohe Einsatz- und Lernbereitschaft zeichnet mich aus.",
            { { "B", "hohe Einsatz- und Lernbereitschaft" } } },
        { "a compound cut short", "Meine Kommunikations- und Durchsetzungsstärke half mir als Teamleiterin.",
            { { "B", "Kommunikations- und Durchsetzungsstärke" } } },
        { "a compound cut short", "Ich bringe eine ausgeprägte Kommunikations- und Teamfähigkeit mit.",
            { { "B", "ausgeprägte Kommunikations- und Teamfähigkeit" } } },
        { "row 14 hyphenated", "Meine kommunikations-starke Art schätzen die Kundinnen.",
            { { "B", "kommunikations-starke" } } },
        { "row 21 with the writer first", "Ich bin überzeugt, dass ich Ihr Team mit meiner Erfahrung verstärken kann.",
            { { "C", "Ich bin überzeugt, dass ich" } } },
        { "row 21 with the writer first", "Ich bin überzeugt, dass mein Profil gut zu Ihrer Ausschreibung passt.",
            { { "C", "Ich bin überzeugt, dass mein" } } },
        { "row 21 as a noun", "Ich bin der festen Überzeugung, dass meine Ausbildung zu Ihren Anforderungen passt.",
            { { "C", "Ich bin der festen Überzeugung, dass meine" } } },
        { "row 21 as a noun", "Ich bin der Überzeugung,\nIhr Team mit meiner Erfahrung stärken zu können.",
            { { "C", "Ich bin der Überzeugung,\nIhr Team mit meiner Erfahrung stärken zu können" } } },
        { "row 23 in other orders", "Für Ihr Team wäre ich die ideale Ergänzung.",
            { { "C", "Für Ihr Team wäre ich die ideale Ergänzung" } } },
        { "row 23 in other orders", "Ich wäre eine perfekte Teamergänzung für Ihre Filiale.",
            { { "C", "perfekte Teamergänzung" } } },
        { "row 23 in other orders", "Ich wäre die ideale Ergänzung in Ihrem Team.",
            { { "C", "ideale Ergänzung in Ihrem Team" } } },
        { "row 26 with the chance of it", "Über die Möglichkeit eines persönlichen Gesprächs freue ich mich sehr.",
            { { "D", "Über die Möglichkeit eines persönlichen Gesprächs freue ich mich" } } },
        { "row 26 with the chance of it", "Über die Gelegenheit zu einem Vorstellungsgespräch würde ich mich freuen.",
            { { "D", "Über die Gelegenheit zu einem Vorstellungsgespräch würde ich mich freuen" } } },
        { "row 29 with a compound", "Ich freue mich auf Ihre baldige Rückantwort.",
            { { "D", "Ich freue mich auf Ihre baldige Rückantwort" } } },
        // Neighbours of the phrases stay unmarked.
        { "not the phrase", "Die Leistungs- und Wärmeabgabe der Heizung habe ich 2023 berechnet.", {} },
        { "not the phrase", "Unsere Kommunikations- und Marketingabteilung habe ich 2021 aufgebaut.", {} },
        { "not the phrase", "Ich bin der Überzeugung, dass Ihre Firma wachsen wird.", {} },
        { "not the phrase",
            "Ich freue mich über die Zusage vom Mai und habe im persönlichen Gespräch mit Frau Graf erfahren, wie "
            "Ihr Lager arbeitet.",
            {} },
        { "not the phrase", "Die Möglichkeit eines persönlichen Gesprächs mit dem Filialleiter hatte ich 2022.", {} },
        { "not the phrase", "Mit grossem Interesse lese ich Ihre Berichte.", {} },
        { "not the phrase", "Im Team-Meeting stellte ich 2023 die neue Tourenplanung vor.", {} },
        { "not the phrase", "Ein hohes Mass an Sicherheit war im Labor Pflicht.", {} },
        { "not the phrase", "Die Kommunikationsstrategie 2024 habe ich mit zwei Kolleginnen erarbeitet.", {} },
        { "not the phrase", "Ich bin überzeugt, dass der Umbau im Mai fertig wird.", {} },
        { "not the phrase", "Als Ergänzung Ihres Sortiments schlage ich Bio-Gemüse aus dem Seeland vor.", {} },
        { "not the phrase", "Das Vorstellungsgespräch vom 3. Mai hat mir gezeigt, wie Ihr Lager arbeitet.", {} },
        { "not the phrase", "Auf die Antwort der Behörde warte ich seit März.", {} },
        { "not the phrase", "Hiermit bestätige ich, dass meine Unterlagen vollständig sind.", {} },
        { "not the phrase", "Mit grossem Interesse bin ich Mitglied im Turnverein.", {} },
        { "not the phrase", "Die Unterlagen sende ich Ihnen gerne nach.", {} },
        { "not the phrase", "Anbei finden Sie meinen Lebenslauf.", {} },
        { "not the phrase", "Hiermit erhalten Sie die gewünschte Offerte für den Umbau.", {} },
        { "not the phrase", "Im Anhang sende ich Ihnen die Pläne des Projekts.", {} },
        { "not the phrase", "Ich habe nicht nur Lernende betreut, sondern auch Touren geplant.",
            { { "C", "nicht nur Lernende betreut, sondern auch" } } },
        { "not the phrase", "Ich freue mich auf die Zusammenarbeit mit dem Team.", {} },
        { "not the phrase", "Ich stehe Ihnen zur Verfügung. Gerne erzähle ich mehr.", {} },
    };
    for (auto const& test : cases)
        EXPECT_EQ(marks_of(test.letter), test.marks) << test.kind << ": " << test.letter;
}

TEST(AnalyzeLetter, AReplacementLandsOnItsPhrase)
{
    // An emoji and umlauts before the greeting: the offsets count code points.
    std::string const letter = "Grüezi 😀 Frau Müller\n\nMit freundlichem Gruss\nLea";
    auto const report = analyze_letter(letter);
    ASSERT_EQ(report.hits.size(), 1u);
    auto const& hit = report.hits[0];
    EXPECT_EQ(hit.auto_text, "Freundliche Grüsse");
    auto code_points = merovant::unicode::to_utf32(letter);
    // The replacement gives the expected letter only if start and end count code points; a byte or
    // UTF-16 offset would cut into the wrong text.
    code_points.replace(hit.start, hit.end - hit.start, merovant::unicode::to_utf32(*hit.auto_text));
    EXPECT_EQ(merovant::unicode::to_utf8(code_points), "Grüezi 😀 Frau Müller\n\nFreundliche Grüsse\nLea");
}

// The buzzwords and filler words count in their inflected forms too.
TEST(AnalyzeLetter, HollowWordsInflected)
{
    struct Case {
        char const* letter;
        std::uint64_t huelsen;
    };
    // The inflected forms carry endings ("-en", "-e", "-er") or an umlaut written as "ae", and
    // each still counts once.
    Case const cases[] = {
        { "Mit mir gewinnen Sie einen zuverlässigen, belastbaren und teamfähigen Mitarbeiter", 3 },
        { "Sie gewinnen eine kreative, ehrgeizige und engagierte Mitarbeiterin.", 3 },
        { "Ich bin flexibler und zuverlaessiger als gedacht.", 2 },
        { "Das ist die natürliche und eigentliche Folge.", 2 },
        { "Ein selbstständiges, strukturiertes Vorgehen.", 2 },
        // Words that only begin like a buzzword stay out.
        { "Die Belastung und die Kreativität", 0 },
        { "Je suis créative, sérieuse et motivés.", 3 },
        { "Sono una persona dinamica, precisa e affidabile con colleghi motivati.", 4 },
    };
    for (auto const& test : cases)
        EXPECT_EQ(analyze_letter(test.letter).huelsen, test.huelsen) << test.letter;
    // One inflected letter is checked in full: its substanz and score are pinned as well as its
    // hollow count.
    auto const hollow
        = analyze_letter("Mit mir gewinnen Sie einen zuverlässigen, belastbaren und teamfähigen Mitarbeiter");
    EXPECT_EQ(hollow.substanz, 2u);
    EXPECT_EQ(hollow.menschlichkeit, 79u);
}

// A long letter is checked as the parts it is made of: each rule marks its first six places,
// which the first copies of a repeated part hold, at the place of each copy; the words count
// copy by copy. This holds for sentences, for one sentence without a full stop, and for a
// run of intensifiers however long.
TEST(AnalyzeLetter, LongLettersReadAsTheirParts)
{
    std::string const letter
        = "Sehr geehrte Frau Keller\n\nHiermit bewerbe ich mich um die Stelle als Logistikerin in Zürich. Mit "
          "grossem Interesse habe ich Ihre Ausschreibung gelesen.\n\nSeit 2019 führe ich ein Team von 12 Personen. "
          "Ich bin belastbar, flexibel und motiviert — auch unter Zeitdruck. Darüber hinaus habe ich nicht nur "
          "Lernende geschult, sondern auch Schichten geplant.\n\nFür Rückfragen stehe ich Ihnen gerne zur "
          "Verfügung. Über eine Einladung zu einem persönlichen Gespräch freue ich mich.\n\nMit freundlichen "
          "Grüßen\nAnna Muster\n\n";
    // Ending in "und " with no full stop, the copies join into one unbroken sentence.
    std::string const one_sentence = "ich habe mit grossem Interesse Ihr Inserat gelesen und möchte mich hiermit "
                                     "bewerben und stehe Ihnen gerne zur Verfügung und ";
    for (auto const& unit : { letter, one_sentence }) {
        auto const single = analyze_letter(unit);
        auto const twice = analyze_letter(unit + unit);
        // Dividing 100'000 by the unit's size and adding 7 makes the long letter exceed about
        // 100,000 bytes and hold at least seven copies, more than the six hits a rule may mark.
        std::size_t const copies = 100'000 / unit.size() + 7;
        auto const report = analyze_letter(repeated(unit, copies));
        // Hits shift by the unit's length in code points, not bytes, since the units contain
        // umlauts, "ß" and a dash.
        std::uint64_t const length = merovant::unicode::code_point_count(unit);
        std::vector<std::string> expected;
        // Expected hits are the single copy's hits, repeated for copies 0 to 5, in copy order,
        // which is also text order.
        for (std::uint64_t copy = 0; copy < 6; ++copy) {
            for (auto hit : single.hits) {
                hit.start += copy * length;
                hit.end += copy * length;
                expected.push_back(merovant::json::dump_compact(merovant::floskel::to_json(hit)));
            }
        }
        std::vector<std::string> hits;
        for (auto const& hit : report.hits)
            hits.push_back(merovant::json::dump_compact(merovant::floskel::to_json(hit)));
        EXPECT_FALSE(single.hits.empty()) << unit;
        EXPECT_EQ(hits, expected) << unit;
        // Word counts add up exactly per copy.
        EXPECT_EQ(report.words, copies * single.words) << unit;
        // The first copy may count differently from those joined after it, so the per-copy
        // increase is taken as two copies minus one.
        EXPECT_EQ(report.substanz, single.substanz + (copies - 1) * (twice.substanz - single.substanz)) << unit;
        EXPECT_EQ(report.language, single.language) << unit;
    }
    // However many intensifiers stand before a phrase, it is marked with the two next to it.
    auto const phrase = "Kommunikationsfähigkeit ist ausgeprägt.";
    auto const run = analyze_letter(repeated("sehr ", 50'000) + phrase);
    auto const short_run = analyze_letter(std::string("sehr sehr ") + phrase);
    ASSERT_EQ(run.hits.size(), 1u);
    ASSERT_EQ(short_run.hits.size(), 1u);
    EXPECT_EQ(run.hits[0].snippet, short_run.hits[0].snippet);
    // The long run has 49,998 more "sehr " of five code points each before the same two, which is
    // the whole shift of the mark.
    EXPECT_EQ(run.hits[0].start, short_run.hits[0].start + 5 * 49'998);
}
