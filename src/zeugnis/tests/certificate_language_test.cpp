/*
 * Checks the German work-certificate decoder against tables of certificate texts.
 * decode_certificate_language reads one text, and decode_certificate_set reads several
 * certificates joined together. Each returns a ZeugnisReport holding the grade formulas found with
 * their notes, the best note, the flagged code phrases, a descriptive label, the closing and
 * no-coding flags, and a character count. The helpers flatten a report's notes, flags and label
 * into plain strings and pairs, so a whole expected list compares in one EXPECT_EQ, order and
 * duplicates included. One helper writes a real WinAnsi PDF and reads its text back, so page
 * headers and footers are tested on extracted text. Other tables compare the JSON form, and long
 * repeated texts against the report of the unit they repeat.
 */
#include "zeugnis/certificate_language.h"

#include "core/unicode.h"
#include "docs/pdftext/pdf_text.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using merovant::testing::repeated;
using merovant::zeugnis::decode_certificate_language;
using merovant::zeugnis::decode_certificate_set;
using merovant::zeugnis::ZeugnisReport;

namespace {

// Turns each note into a (formula, grade) pair in report order, so a case fails if a formula is
// missing, extra, duplicated or out of order. Widening the grade to int lets the tables write
// plain integer literals.
std::vector<std::pair<std::string, int>> notes_of(ZeugnisReport const& report)
{
    // Copies into owned strings, so the vector compares by content whatever type formel has in the
    // report.
    std::vector<std::pair<std::string, int>> notes;
    for (auto const& note : report.notes)
        notes.emplace_back(std::string(note.formel), note.note);
    return notes;
}

// Keeps only each flag's phrase and drops its meaning, so the tables check which phrases fire and
// in what order without repeating the explanation texts.
std::vector<std::string> flags_of(ZeugnisReport const& report)
{
    std::vector<std::string> flags;
    for (auto const& flag : report.flags)
        flags.emplace_back(flag.phrase);
    return flags;
}

// Maps a missing descriptive label to nullopt rather than to an empty string, so "no label" and a
// label compare as different values.
std::optional<std::string> label_of(ZeugnisReport const& report)
{
    if (!report.beschreibend)
        return std::nullopt;
    return std::string(*report.beschreibend);
}

// The text of a PDF with these lines on its pages, as the certificate commands read it.
std::string text_of_pdf(std::vector<std::vector<std::string>> const& pages)
{
    // Holds one encoded content stream per page, in page order; its length becomes the page count
    // of the PDF.
    std::vector<std::string> contents;
    for (auto const& lines : pages) {
        // Each line is converted to WinAnsi bytes first, because the PDF is written with a WinAnsi
        // font encoding and umlauts and ß must survive extraction.
        std::vector<std::string> encoded;
        for (auto const& line : lines)
            encoded.push_back(merovant::testing::win_ansi_bytes(line));
        contents.push_back(merovant::testing::pdf_text_lines(encoded));
    }
    // The temporary folder lives until the function returns, so the file must be extracted before
    // then; the extracted text is returned by value and outlives the folder.
    merovant::testing::TemporaryFolder const folder;
    auto const path = folder / "zeugnis.pdf";
    merovant::testing::write_file(
        path, merovant::testing::pdf_with_pages(contents, {}, {}, merovant::testing::PdfFontEncoding::WinAnsi));
    // Reads the text back the same way the certificate commands do, so header and footer lines
    // reach the decoder in the layout extraction gives them.
    auto const document = merovant::docs::extract_pdf_text(path);
    // On failure the helper returns an empty text. The case then fails on its expected notes
    // rather than crashing on a dereference.
    EXPECT_TRUE(document.has_value());
    if (!document)
        return {};
    // Checks the page count as well, so a dropped or merged page is reported here and not only as
    // a missing formula.
    EXPECT_EQ(document->pages, pages.size());
    return document->text;
}

}

// Covers one formula per row of the grade table. Formula texts come back lowercased in the table's
// own wording, whatever the case or line breaks of the input. A shorter formula inside a longer
// one is not reported again: "Stets zu unserer vollen Zufriedenheit" yields only the grade 5 row,
// not also the grade 4 row "zu unserer vollen zufriedenheit".
TEST(CertificateLanguage, FormulaOfEveryGrade)
{
    struct Case {
        char const* text;
        std::vector<std::pair<std::string, int>> notes;
    };
    // Grades run from 6 down to 2 in this table. The weakened "im grossen und ganzen" row gets 2,
    // one below the plain "zu unserer zufriedenheit" at 3.
    Case const cases[] = {
        { "Er erledigte seine Aufgaben stets zu unserer vollsten Zufriedenheit.",
            { { "stets zu unserer vollsten zufriedenheit", 6 } } },
        { "Sie arbeitete jederzeit zu unserer vollsten Zufriedenheit.",
            { { "jederzeit zu unserer vollsten zufriedenheit", 6 } } },
        { "Immer zu unserer vollsten Zufriedenheit.", { { "immer zu unserer vollsten zufriedenheit", 6 } } },
        { "Stets zu unserer vollen Zufriedenheit.", { { "stets zu unserer vollen zufriedenheit", 5 } } },
        { "Zu unserer vollsten Zufriedenheit.", { { "zu unserer vollsten zufriedenheit", 5 } } },
        { "Zu unserer vollen Zufriedenheit.", { { "zu unserer vollen zufriedenheit", 4 } } },
        { "Stets zu unserer Zufriedenheit.", { { "stets zu unserer zufriedenheit", 4 } } },
        { "Im Grossen und Ganzen zu unserer Zufriedenheit.",
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } } },
        { "Zu unserer Zufriedenheit.", { { "zu unserer zufriedenheit", 3 } } },
        { "Sein Verhalten war stets vorbildlich.", { { "verhalten war stets vorbildlich", 6 } } },
        { "Sein Verhalten war vorbildlich.", { { "verhalten war vorbildlich", 5 } } },
        { "Ihr Verhalten war stets einwandfrei.", { { "verhalten war stets einwandfrei", 6 } } },
        { "Ihr Verhalten war einwandfrei.", { { "verhalten war einwandfrei", 5 } } },
        { "Sein Verhalten war korrekt.", { { "verhalten war korrekt", 3 } } },
        // Formulas that do not contain each other are both kept.
        { "Stets zu unserer vollsten Zufriedenheit, jederzeit zu unserer vollsten Zufriedenheit.",
            { { "stets zu unserer vollsten zufriedenheit", 6 },
                { "jederzeit zu unserer vollsten zufriedenheit", 6 } } },
        { "Zu unserer vollen Zufriedenheit. Sein Verhalten war korrekt.",
            { { "zu unserer vollen zufriedenheit", 4 }, { "verhalten war korrekt", 3 } } },
        // Line breaks and double blanks inside a formula do not hide it.
        { "Er arbeitete stets zu unserer\nvollsten  Zufriedenheit.",
            { { "stets zu unserer vollsten zufriedenheit", 6 } } },
        { "Keine Formel.", {} },
    };
    for (auto const& test : cases) {
        // Every case goes through the single-text decoder; no case here is a set of certificates.
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(notes_of(report), test.notes) << test.text;
        // The expected best note is the highest expected grade, or nullopt when no formula is
        // expected. For the work 4 and conduct 3 case this gives 4, and for "Keine Formel." it
        // stays empty.
        std::optional<std::uint8_t> best;
        for (auto const& note : test.notes)
            best = std::max<std::uint8_t>(best.value_or(0), static_cast<std::uint8_t>(note.second));
        EXPECT_EQ(report.best_note, best) << test.text;
    }
}

// Pairs each grade with its German label: 6 sehr gut, 5 gut, 4 befriedigend, 3 genügend /
// ausreichend, 2 mangelhaft. The grades are the ones the formula table above gives these same
// formulas.
TEST(CertificateLanguage, GradeLabels)
{
    struct Case {
        char const* text;
        char const* label;
    };
    Case const cases[] = {
        { "stets zu unserer vollsten Zufriedenheit", "sehr gut" },
        { "zu unserer vollsten Zufriedenheit", "gut" },
        { "zu unserer vollen Zufriedenheit", "befriedigend" },
        { "zu unserer Zufriedenheit", "genügend / ausreichend" },
        { "im Grossen und Ganzen zu unserer Zufriedenheit", "mangelhaft" },
    };
    for (auto const& test : cases) {
        auto const report = decode_certificate_language(test.text);
        // ASSERT stops the case before notes[0] is read when the count is wrong, so an empty
        // result cannot index past the end.
        ASSERT_EQ(report.notes.size(), 1u) << test.text;
        EXPECT_EQ(report.notes[0].bezeichnung, test.label) << test.text;
    }
}

// Phrase keys are folded spellings: ü becomes ue, ä becomes ae and ß becomes ss, so "bemüht" is
// reported as "bemueht". Punctuation counts: "Wir bestätigen, dass" with a comma raises no flag,
// while the same words without it do.
TEST(CertificateLanguage, PhrasesAndLabels)
{
    struct Case {
        char const* text;
        std::vector<std::string> flags;
        std::optional<std::string> label;
    };
    // The descriptive label rises with the positive terms found. One term such as "zuverlässig"
    // gives "solide", three give "positiv" and five give "sehr positiv". A trailing "bemüht"
    // leaves that label as it is, while adding "mit Geselligkeit" after it turns the label
    // critical even though no flag is listed. A formula with a code and no positive term gives
    // "gemischt", and a text with only flagged endings or no terms has no label.
    Case const cases[] = {
        // The weakened formula: grade 2, its weakening flag and, with no positive term, "gemischt".
        { "Er erfüllte die Aufgaben im Grossen und Ganzen zu unserer Zufriedenheit.", { "im grossen und ganzen" },
            "gemischt" },
        { "Er erfüllte die Aufgaben im Großen und Ganzen.", { "im grossen und ganzen" }, "gemischt" },
        { "Er bemühte sich stets.", { "bemuehte sich", "bemuehte sich stets" }, "gemischt" },
        { "Er war stets bemühte sich.", { "stets bemueht", "bemuehte sich" }, "gemischt" },
        { "Er zeigte Verständnis für seine Arbeit.", { "verstaendnis fuer seine arbeit" }, "gemischt" },
        { "Wir bestätigen, dass er bei uns war.", {}, std::nullopt },
        { "Wir bestätigen dass er bei uns war.", { "wir bestaetigen dass" }, std::nullopt },
        { "Er verliess uns auf eigenen Wunsch.", { "verliess uns auf eigenen wunsch" }, std::nullopt },
        { "Er verließ uns auf eigenen Wunsch.", { "verliess uns auf eigenen wunsch" }, std::nullopt },
        // Descriptive certificates without a formula.
        { "Er war zuverlässig.", {}, "beschreibend solide" },
        { "Er war zuverlässig, selbstständig und gewissenhaft.", {}, "beschreibend positiv (≈ gut)" },
        { "Hervorragende Arbeit, ausgezeichnete Kenntnisse, zuverlässig, selbstständig und gewissenhaft.", {},
            "beschreibend sehr positiv (≈ sehr gut)" },
        { "Hervorragend, ausgezeichnet, zuverlässig, selbstständig, gewissenhaft, aber bemüht.", {},
            "beschreibend sehr positiv (≈ sehr gut)" },
        { "Zuverlässig, aber bemüht.", {}, "beschreibend solide" },
        { "Hervorragend, ausgezeichnet, zuverlässig, selbstständig, gewissenhaft, bemüht, mit Geselligkeit.", {},
            "beschreibend eher kritisch (Codes/Abschwächungen erkannt)" },
        // Swiss spelling and the sharp s fold to the same terms.
        { "Er arbeitete ausserordentlich.", {}, "beschreibend solide" },
        { "Er arbeitete außerordentlich.", {}, "beschreibend solide" },
        { "Er arbeitete äusserst genau.", {}, std::nullopt },
    };
    for (auto const& test : cases) {
        // Flags and label are checked together, because the label depends on which codes and
        // formulas were found in the same text.
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(flags_of(report), test.flags) << test.text;
        EXPECT_EQ(label_of(report), test.label) << test.text;
    }
}

// Swiss "ss" and German "ß" must fold to the same report: same notes, flags, label and closing.
TEST(CertificateLanguage, SharpSAndSwissSpellingGiveTheSameReport)
{
    auto const swiss = decode_certificate_language("Er arbeitete äusserst genau, im Grossen und Ganzen zu unserer "
                                                   "Zufriedenheit, und verliess uns auf eigenen Wunsch.");
    auto const sharp = decode_certificate_language("Er arbeitete äußerst genau, im Großen und Ganzen zu unserer "
                                                   "Zufriedenheit, und verließ uns auf eigenen Wunsch.");
    // Takes the report by value, so zeroing chars leaves swiss and sharp intact for the checks
    // that still read their lengths below.
    auto without_chars = [](ZeugnisReport report) {
        report.chars = 0;
        return merovant::json::dump_compact(merovant::zeugnis::to_json(report));
    };
    EXPECT_EQ(without_chars(swiss), without_chars(sharp));
    // The weakened "im Grossen und Ganzen" formula gives grade 2 even though "äusserst genau"
    // stands in the same text.
    EXPECT_EQ(swiss.best_note, 2);
    // "ß" is one character where "ss" is two.
    EXPECT_EQ(swiss.chars, sharp.chars + 3);
}

// A warm closing needs both thanks ("danken" or "bedanken") and a wish or a regret. Thanks alone
// or a wish alone is not warm. The no-coding flag needs an explicit statement such as "keine
// Geheimcodes" or "frei von Codierung"; "Ohne Code." does not count.
TEST(CertificateLanguage, WarmClosingAndNoCodingStatement)
{
    struct Case {
        char const* text;
        bool warm;
        bool no_coding;
    };
    Case const cases[] = {
        { "Wir danken ihm und wünschen ihm alles Gute.", true, false },
        { "Wir bedanken uns und bedauern seinen Weggang.", true, false },
        { "Wir danken ihm für die Mitarbeit.", false, false },
        { "Wir wünschen ihm alles Gute.", false, false },
        { "Dieses Zeugnis enthält keine Geheimcodes.", false, true },
        { "Es ist frei von Codierung.", false, true },
        { "Keine verschlüsselten Aussagen.", false, true },
        { "Ohne Code.", false, false },
    };
    for (auto const& test : cases) {
        // Both flags are read from the same report, and none of these texts sets both, so each
        // case also checks that the other flag stays false.
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(report.schluss_warm, test.warm) << test.text;
        EXPECT_EQ(report.keine_codierung, test.no_coding) << test.text;
    }
}

// Pins the exact JSON: key order, and null for a missing best note or label. An empty text yields
// empty lists, false flags and zero characters.
TEST(CertificateLanguage, JsonForm)
{
    EXPECT_EQ(merovant::json::dump_compact(merovant::zeugnis::to_json(decode_certificate_language(""))),
        R"({"notes":[],"best_note":null,"flags":[],"schluss_warm":false,"keine_codierung":false,"chars":0,)"
        R"("beschreibend":null})");
    // "Zürich" counts 6: chars counts characters, so the umlaut is one.
    EXPECT_EQ(decode_certificate_language("Zürich").chars, 6u);
    // A named report nests the decoded report under "report" next to the file name. Here the only
    // work word is "stets bemüht", which becomes a grade 2 formula labelled mangelhaft. Its flags
    // follow in text order, each with its meaning. The 52 characters are the ten words plus nine
    // blanks and the full stop, counted in characters.
    EXPECT_EQ(merovant::json::dump_compact(merovant::zeugnis::to_json(merovant::zeugnis::NamedZeugnisReport {
                  "a.pdf", decode_certificate_language("Er zeigte stets bemüht Verständnis für seine Arbeit.") })),
        // A text whose only word on the work is a "bemüht" code gets the lowest row's grade.
        R"({"name":"a.pdf","report":{"notes":[{"formel":"stets bemueht","note":2,"bezeichnung":"mangelhaft"}],)"
        R"("best_note":2,"flags":[{"phrase":"stets bemueht","bedeutung":)"
        R"("„bemüht“ = die Leistung wurde NICHT erfüllt (Verneinungs-Code)."},{"phrase":)"
        R"("verstaendnis fuer seine arbeit","bedeutung":"Kann „war faul / hat wenig gearbeitet“ bedeuten."}],)"
        R"("schluss_warm":false,"keine_codierung":false,"chars":52,"beschreibend":)"
        R"~("beschreibend eher kritisch (Codes/Abschwächungen erkannt)"}})~");
}

// The formulas as certificates are written: each point in two wordings of its own.
TEST(CertificateLanguage, FormulasAsTheyAreWritten)
{
    // Groups the cases by numbered point. Each case gives either certificate texts or PDF pages,
    // with the notes, best note and flags expected.
    struct Case {
        int point;
        // One certificate, or several read together.
        std::vector<std::string> certificates;
        std::vector<std::pair<std::string, int>> notes;
        std::optional<std::uint8_t> best;
        std::vector<std::string> flags;
        // Whether the closing is warm, where the case is about it.
        std::optional<bool> warm = std::nullopt;
        // The lines of each page of a PDF whose text is the certificate, in place of a text.
        std::vector<std::vector<std::string>> pdf_pages = {};
    };
    // Notes report the table's row wording, not the text's. "zur" and "zu meiner" become "zu
    // unserer", "verhielt sich" becomes "verhalten war", and "immer", "jederzeit" or "in jeder
    // Hinsicht" become "stets" where the table has no row of their own. With several work formulas
    // the lowest grades: 5 and 3 give best 3. Conduct grades only when there is no work formula,
    // so work 5 with conduct 6 gives best 5. A negated formula adds a flag and no note, which is
    // why its best is empty. Across a set, the best certificate grades: 6 and 5 give 6.
    Case const cases[] = {
        // "zur" (and "zu meiner") stand for "zu unserer".
        { 1, { "Herr Graf erledigte alle Arbeiten stets zur vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 1, { "Frau Imhof erfüllte ihre Aufgaben im Großen und Ganzen zur Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 1, { "Sie arbeitete stets zu meiner vollen Zufriedenheit." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        // The persons between "Verhalten" and "war", and "verhielt sich".
        { 2, { "Sein Verhalten gegenüber Vorgesetzten, Kollegen und Kunden war stets vorbildlich." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        { 2, { "Gegenüber Vorgesetzten und Mitarbeiterinnen verhielt sie sich\nstets einwandfrei." },
            { { "verhalten war stets einwandfrei", 6 } }, 6, {} },
        { 2, { "Ihr Sozialverhalten war gegenüber der Kundschaft einwandfrei." },
            { { "verhalten war einwandfrei", 5 } }, 5, {} },
        // A negated formula grades nothing and says so.
        { 3, { "Er erledigte die Aufgaben nicht immer zu unserer vollsten Zufriedenheit." }, {}, std::nullopt,
            { "nicht immer zu unserer vollsten zufriedenheit" } },
        { 3, { "Sie arbeitete kaum zur Zufriedenheit ihrer Vorgesetzten. Ihr Verhalten war einwandfrei." },
            { { "verhalten war einwandfrei", 5 } }, std::nullopt, { "kaum zur zufriedenheit" } },
        { 3, { "Sein Verhalten gegenüber Kunden war nicht stets einwandfrei." }, {}, std::nullopt,
            { "verhalten gegenueber kunden war nicht stets einwandfrei" } },
        { 3, { "Nicht immer erledigte sie die Arbeiten zur vollen Zufriedenheit." }, {}, std::nullopt,
            { "nicht immer erledigte sie die arbeiten zur vollen zufriedenheit" } },
        // A negation of something else in the clause, and "nicht nur … sondern", negate nothing.
        { 3, { "Er liess sich nie aus der Ruhe bringen und arbeitete stets zu unserer vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 3, { "Sie arbeitete nicht nur stets zu unserer vollsten Zufriedenheit, sondern auch schnell." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        // A formula's last word ends a word.
        { 4, { "Er wertete die Umfragen zu unserer Zufriedenheitsbefragung aus." }, {}, std::nullopt, {} },
        { 4, { "Sie leitete die Arbeitsgruppe zur Zufriedenheitsmessung." }, {}, std::nullopt, {} },
        // A word broken at a line end is one word.
        { 5, { "Er arbeitete stets zu unserer vollsten Zufrie-\ndenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 5, { "Sie erfüllte ihre Aufgaben stets zur vollen Zufrieden- \r\n  heit." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        // "bemüht" in the sentence of the formula, or as the only word on the work.
        { 6, { "Er war stets bemüht, die Aufgaben zu unserer Zufriedenheit zu erledigen." },
            { { "zu unserer zufriedenheit", 2 } }, 2, { "stets bemueht" } },
        { 6, { "Sie hat sich bemüht, den Anforderungen gerecht zu werden." }, { { "bemuehte sich", 2 } }, 2,
            { "bemuehte sich" } },
        { 6, { "Stets bemühte sie sich, die Arbeiten zur vollen Zufriedenheit zu erledigen." },
            { { "zu unserer vollen zufriedenheit", 2 } }, 2, { "stets bemueht", "bemuehte sich" } },
        // The work formula grades, the lowest of several; the conduct only without one.
        { 7, { "Er erledigte seine Aufgaben stets zu unserer Zufriedenheit. Sein Verhalten war einwandfrei." },
            { { "stets zu unserer zufriedenheit", 4 }, { "verhalten war einwandfrei", 5 } }, 4, {} },
        { 7, { "Ihre Arbeit war zu unserer vollsten Zufriedenheit, im Projekt Atlas zu unserer Zufriedenheit." },
            { { "zu unserer vollsten zufriedenheit", 5 }, { "zu unserer zufriedenheit", 3 } }, 3, {} },
        // Each certificate's formulas stand on their own; the best certificate grades.
        { 8,
            { "Er erledigte seine Aufgaben stets zu unserer vollsten Zufriedenheit.",
                "Er erledigte seine Aufgaben zu unserer vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 }, { "zu unserer vollsten zufriedenheit", 5 } }, 6, {} },
        { 8,
            { "Sie erfüllte ihre Aufgaben stets zur vollen Zufriedenheit.",
                "Sie erfüllte ihre Aufgaben zur vollen Zufriedenheit." },
            { { "stets zu unserer vollen zufriedenheit", 5 }, { "zu unserer vollen zufriedenheit", 4 } }, 5, {} },
        // A word that limits the formula after it, or opens its clause before the verb and the
        // subject, makes it the limited formula; one that limits another word limits nothing.
        { 9, { "Herr Vogt bearbeitete die Bestellungen größtenteils stets zur vollen Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9, { "Überwiegend erledigte sie die ihr übertragenen\nArbeiten zu unserer vollsten Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9, { "Die teilweise sehr anspruchsvollen Projekte leitete sie stets zu unserer vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 9,
            { "Im Allgemeinen betreute er die Grosskunden der Region. Er arbeitete stets zu unserer vollen "
              "Zufriedenheit." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        { 9,
            { "Sie arbeitete nicht nur weitgehend selbstständig, sondern auch stets zu unserer vollsten "
              "Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 9, { "Frau Egli erledigte die Aufgaben grossmehrheitlich zu unserer vollen Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9, { "Zeitweise erledigte er seine Arbeit\nzur vollsten Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        // Limiting phrases of several words, also with "und" inside ("hin und wieder") or set off
        // by commas.
        { 9, { "Hin und wieder erledigte er die Aufträge zu unserer Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9, { "Er erledigte die Aufgaben, bis auf wenige Ausnahmen, zu unserer vollen Zufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9, { "Im Lager arbeitete Herr Keller in weiten Teilen zu unserer vollsten\nZufriedenheit." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 9,
            { "Ab und zu übernahm er Nachtschichten und erledigte alle Arbeiten stets zu unserer vollsten "
              "Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 9, { "Üblicherweise begann ihr Dienst um 6 Uhr. Sie arbeitete stets zu unserer vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 9, { "Er arbeitete oft selbständig und erledigte die Arbeiten zu unserer vollen Zufriedenheit." },
            { { "zu unserer vollen zufriedenheit", 4 } }, 4, {} },
        // "In every respect" says "stets", alone or with "stets", "immer" or "jederzeit".
        { 10, { "Frau Roth erledigte alle Aufträge in jeder Beziehung zur vollsten Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 10,
            { "Seine Aufgaben erfüllte er immer und in jeder Hinsicht zu unserer vollen\nZufriedenheit. Sein "
              "Verhalten war in jeder Hinsicht einwandfrei." },
            { { "stets zu unserer vollen zufriedenheit", 5 }, { "verhalten war stets einwandfrei", 6 } }, 5, {} },
        { 10, { "In jeder Hinsicht zuverlässig, erledigte er die Arbeiten zu unserer Zufriedenheit." },
            { { "zu unserer zufriedenheit", 3 } }, 3, {} },
        // An adverb of time or "in jeder Hinsicht" that opens the clause before its verb and subject.
        { 10, { "In jeder Hinsicht erfüllte sie ihre Aufgaben zu unserer vollen Zufriedenheit." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        { 10, { "Stets hat er die ihm übertragenen Arbeiten zur vollsten\nZufriedenheit erledigt." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 10, { "Immer wieder übernahm sie Zusatzaufgaben zu unserer vollen Zufriedenheit." },
            { { "zu unserer vollen zufriedenheit", 4 } }, 4, {} },
        // The conduct in every word order of its sentence.
        { 11, { "Gegenüber Kundinnen und Kunden war sein Verhalten jederzeit einwandfrei." },
            { { "verhalten war stets einwandfrei", 6 } }, 6, {} },
        { 11, { "Wir halten fest, dass ihr Verhalten gegenüber Vorgesetzten stets vorbildlich war." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        { 11, { "Sie hat sich gegenüber allen Mitarbeitenden stets\nkorrekt verhalten." },
            { { "verhalten war korrekt", 3 } }, 3, {} },
        { 11, { "Vorbildlich war sein Verhalten gegenüber Gästen." }, { { "verhalten war vorbildlich", 5 } }, 5, {} },
        { 11, { "Gegenüber Vorgesetzten war sein Verhalten nicht immer einwandfrei." }, {}, std::nullopt,
            { "war sein verhalten nicht immer einwandfrei" } },
        { 11, { "Er war gegenüber Gästen stets freundlich und hilfsbereit." }, {}, std::nullopt, {} },
        { 11, { "Stets war ihr Verhalten gegenüber Vorgesetzten vorbildlich." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        { 11, { "Jederzeit verhielt er sich gegenüber Gästen\neinwandfrei." },
            { { "verhalten war stets einwandfrei", 6 } }, 6, {} },
        { 11, { "Sein Verhalten war stets freundlich und vorbildlich." }, { { "verhalten war stets vorbildlich", 6 } },
            6, {} },
        { 11, { "Nicht in jeder Hinsicht war sein Verhalten einwandfrei." }, {}, std::nullopt,
            { "nicht in jeder hinsicht war sein verhalten einwandfrei" } },
        { 11, { "Immer war er hilfsbereit. Sein Verhalten war vorbildlich." }, { { "verhalten war vorbildlich", 5 } },
            5, {} },
        // A page's footer or header between the words of a formula is left out.
        { 12,
            { "Herr Schmid erledigte seine Aufgaben stets zu unserer\nZeugnis Herr Peter Schmid, Seite 1/2\nvollsten "
              "Zufriedenheit." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 12,
            { "Gärtnerei Blum · Seestraße 3 · 6300 Zug\n\nFrau Kunz pflegte die Anlagen stets zur vollen\n\f"
              "Gärtnerei Blum · Seestraße 3 · 6300 Zug\nZufriedenheit. Ihr Verhalten war stets einwandfrei." },
            { { "stets zu unserer vollen zufriedenheit", 5 }, { "verhalten war stets einwandfrei", 6 } }, 5, {} },
        { 12, { "Sie arbeitete jederzeit zu unserer\n– 3 –\nZufriedenheit." },
            { { "stets zu unserer zufriedenheit", 4 } }, 4, {} },
        { 12, { "Er arbeitete stets zu unserer vollen Zufriedenheit.\nSeite 1 von 2\nSein Verhalten war korrekt." },
            { { "stets zu unserer vollen zufriedenheit", 5 }, { "verhalten war korrekt", 3 } }, 5, {} },
        { 12, { "Sie gestaltete die Seite 2 von 3 unserer Broschüre zu unserer Zufriedenheit." },
            { { "zu unserer zufriedenheit", 3 } }, 3, {} },
        // A limiting word inside or before a conduct formula makes it the limited row, which
        // grades the conduct; one among the persons limits those.
        { 13, { "Sein Verhalten gegenüber Kollegen war grösstenteils korrekt." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Frau Suter verhielt sich gegenüber Gästen\nüberwiegend einwandfrei." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Im Allgemeinen war ihr Verhalten vorbildlich." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Zum größten Teil hat er sich gegenüber der Kundschaft korrekt verhalten." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Wir bestätigen gerne, dass ihr Verhalten meistens vorbildlich war." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13,
            { "Er erledigte seine Arbeiten stets zu unserer vollen Zufriedenheit. Sein Verhalten war weitgehend "
              "stets einwandfrei." },
            { { "stets zu unserer vollen zufriedenheit", 5 }, { "im grossen und ganzen zu unserer zufriedenheit", 2 } },
            5, { "im grossen und ganzen" } },
        { 13, { "Ihr Verhalten war freundlich und in den meisten Fällen korrekt." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Ihr persönliches Verhalten war alles in allem einwandfrei." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Das Verhalten von Frau Jäggi gegenüber Vorgesetzten war bis auf wenige Ausnahmen korrekt." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Gegenüber Gästen verhielt sich Frau Bühler, von einigen Ausnahmen abgesehen,\nkorrekt." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13, { "Sein Verhalten war, abgesehen von wenigen Ausnahmen, stets einwandfrei." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13,
            { "Frau Gisler verhielt sich gegenüber Vorgesetzten vorwiegend korrekt, gegenüber Lernenden stets "
              "einwandfrei." },
            { { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 2, { "im grossen und ganzen" } },
        { 13,
            { "Er verhielt sich normalerweise korrekt und erledigte seine Arbeiten zu unserer vollen Zufriedenheit." },
            { { "zu unserer vollen zufriedenheit", 4 }, { "im grossen und ganzen zu unserer zufriedenheit", 2 } }, 4,
            { "im grossen und ganzen" } },
        { 13, { "Sein Verhalten war teilweise schwierigen Kunden gegenüber stets einwandfrei." },
            { { "verhalten war stets einwandfrei", 6 } }, 6, {} },
        { 13, { "Sein Verhalten war, wie wir gerne bestätigen, stets vorbildlich." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        { 13, { "Ihr Verhalten gegenüber den teilweise sehr fordernden Gästen war stets vorbildlich." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        { 13, { "Sein Verhalten war gegenüber den zum Teil schwierigen Kunden stets einwandfrei." },
            { { "verhalten war stets einwandfrei", 6 } }, 6, {} },
        { 13, { "Überwiegend betreute sie Grosskunden und ihr Verhalten war stets vorbildlich." },
            { { "verhalten war stets vorbildlich", 6 } }, 6, {} },
        // A letterhead or a footer with an address, a phone number or a street, whatever its
        // first letter, at the edges of a PDF's pages; a repeated line of running text stays.
        { 14, {}, { { "stets zu unserer vollsten zufriedenheit", 6 }, { "verhalten war stets vorbildlich", 6 } }, 6, {},
            std::nullopt,
            { { "gärtnerei rosengarten ag", "www.rosengarten-gaerten.ch", "",
                  "Herr Frei pflegte die Anlagen stets zu unserer" },
                { "gärtnerei rosengarten ag", "www.rosengarten-gaerten.ch", "",
                    "vollsten Zufriedenheit. Sein Verhalten war stets vorbildlich." } } },
        { 14, {}, { { "stets zu unserer vollen zufriedenheit", 5 }, { "verhalten war einwandfrei", 5 } }, 5, {},
            std::nullopt,
            { { "Arbeitszeugnis", "", "Frau Nef führte die Buchhaltung jederzeit", "",
                  "treuhand nef · seestraße 5 · 8800 thalwil", "info@treuhand-nef.ch · tel. 044 210 30 40" },
                { "zur vollen Zufriedenheit. Ihr Verhalten war einwandfrei.", "",
                    "treuhand nef · seestraße 5 · 8800 thalwil", "info@treuhand-nef.ch · tel. 044 210 30 40" } } },
        { 14, {}, { { "stets zu unserer vollsten zufriedenheit", 6 }, { "stets zu unserer vollen zufriedenheit", 5 } },
            5, {}, std::nullopt,
            { { "Im Lager erledigte er seine Arbeiten stets zu unserer", "vollen Zufriedenheit.", "",
                  "In der Spedition erledigte er seine Arbeiten stets zu unserer" },
                { "vollsten Zufriedenheit.", "", "Im Lager erledigte er seine Arbeiten stets zu unserer",
                    "vollen Zufriedenheit." } } },
        // A footer block of more lines than a page's edge holds, with a bank account and the
        // firm's number; a header with the firm's number alone.
        { 14, {}, { { "stets zu unserer vollsten zufriedenheit", 6 }, { "verhalten war einwandfrei", 5 } }, 6, {},
            std::nullopt,
            { { "Frau Brunner erledigte die Arbeiten stets zu unserer", "", "bäckerei konditorei frei ag",
                  "hauptgasse 7 · 4500 solothurn", "telefon 032 622 11 80 · fax 032 622 11 81",
                  "iban ch44 0900 0000 4500 1234 5 · uid che-109.876.543 mwst" },
                { "vollsten Zufriedenheit. Ihr Verhalten war einwandfrei.", "", "bäckerei konditorei frei ag",
                    "hauptgasse 7 · 4500 solothurn", "telefon 032 622 11 80 · fax 032 622 11 81",
                    "iban ch44 0900 0000 4500 1234 5 · uid che-109.876.543 mwst" } } },
        { 14, {}, { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {}, std::nullopt,
            { { "garage huber gmbh · mwst-nr. che-222.333.444", "", "Zwischenzeugnis", "",
                  "Die Servicearbeiten erledigt Herr Bernasconi jederzeit", "", "Seite 1 von 2" },
                { "garage huber gmbh · mwst-nr. che-222.333.444", "", "zu unserer vollen Zufriedenheit.", "",
                    "Seite 2 von 2" } } },
        // A fronted "stets", "immer" or "jederzeit" reaches over a list of nouns to its formula.
        { 15,
            { "Jederzeit wurden die Offerten und Bestellungen von ihm zu unserer vollsten Zufriedenheit bearbeitet." },
            { { "jederzeit zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 15, { "Stets hat sie die Kasse, die Lieferscheine und die Reklamationen zur vollen\nZufriedenheit geführt." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        { 15, { "Immer wurden Anfragen und Aufträge von Frau Groß zu unserer Zufriedenheit erledigt." },
            { { "stets zu unserer zufriedenheit", 4 } }, 4, {} },
        { 15,
            { "Stets wurden die Lohnbuchhaltung und die komplexen monatlichen Abrechnungen von Frau Wyss zu "
              "unserer vollsten Zufriedenheit erledigt." },
            { { "stets zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 15,
            { "Jederzeit wurden Offerten, Baupläne und wichtige Verträge durch sie zu unserer vollen\nZufriedenheit "
              "erstellt." },
            { { "stets zu unserer vollen zufriedenheit", 5 } }, 5, {} },
        { 15, { "Immer erledigte er Reparaturen sowie kleinere Umbauten zu unserer Zufriedenheit." },
            { { "stets zu unserer zufriedenheit", 4 } }, 4, {} },
        { 15,
            { "Jederzeit wurden die schriftlichen und mündlichen Anfragen von ihm zu unserer vollsten Zufriedenheit "
              "beantwortet." },
            { { "jederzeit zu unserer vollsten zufriedenheit", 6 } }, 6, {} },
        { 15, { "Stets betreute er Kunden und erledigte Reparaturen zu unserer Zufriedenheit." },
            { { "zu unserer zufriedenheit", 3 } }, 3, {} },
        { 15, { "Stets half er den Kollegen und die Arbeiten erledigte er zu unserer Zufriedenheit." },
            { { "zu unserer zufriedenheit", 3 } }, 3, {} },
        { 15, { "Immer war sie pünktlich und ihre Arbeit war zu unserer vollen Zufriedenheit." },
            { { "zu unserer vollen zufriedenheit", 4 } }, 4, {} },
        // Thanks in every form make the closing warm; a "danke" that thanks nobody does not.
        { 16, { "Wir sind Herrn Studer für seine Treue sehr dankbar und wünschen ihm alles Gute." }, {}, std::nullopt,
            {}, true },
        { 16, { "Unser Dank gebührt Frau Weiss für ihren großen Einsatz.\nWir bedauern ihren Austritt." }, {},
            std::nullopt, {}, true },
        { 16, { "Mit Dank für die angenehme Zusammenarbeit wünschen wir ihm weiterhin viel Erfolg." }, {}, std::nullopt,
            {}, true },
        { 16, { "Ich danke ihr persönlich und wünsche ihr für die Zukunft nur das Beste." }, {}, std::nullopt, {},
            true },
        { 16, { "Die Geschäftsleitung dankt Herrn Aebi für seine Treue. Wir wünschen ihm alles Gute." }, {},
            std::nullopt, {}, true },
        { 16,
            { "Ihr sei an dieser Stelle für ihren grossen Einsatz herzlich gedankt. Für die Zukunft wünschen wir ihr "
              "alles Gute." },
            {}, std::nullopt, {}, true },
        { 16, { "Seine wertvollen Dienste werden bestens verdankt. Wir bedauern seinen Weggang." }, {}, std::nullopt,
            {}, true },
        { 16, { "Ein grosses Dankeschön für die schöne Zeit! Unsere besten Wünsche begleiten Herrn Moser." }, {},
            std::nullopt, {}, true },
        { 16, { "Ihr wurde von den Gästen oft gedankt. Wir wünschen ihr alles Gute." }, {}, std::nullopt, {}, false },
        { 16, { "Ein Dankeschön der Patienten war ihm stets wichtig. Wir wünschen ihm alles Gute." }, {}, std::nullopt,
            {}, false },
        { 16, { "Ein freundliches «Danke» der Gäste war ihr wichtig. Wir wünschen ihr alles Gute." }, {}, std::nullopt,
            {}, false },
        { 16, { "Die Patientinnen waren ihm stets dankbar.\nFür die Zukunft wünschen wir ihm alles Gute." }, {},
            std::nullopt, {}, false },
        { 16, { "Dank seiner Erfahrung lief die Umstellung reibungslos. Wir wünschen ihm viel Erfolg." }, {},
            std::nullopt, {}, false },
        { 16, { "Sie brachte eigene Gedanken ein. Wir wünschen ihr alles Gute." }, {}, std::nullopt, {}, false },
    };
    for (auto const& test : cases) {
        // Several certificates are joined with a blank line between them. The parts are views into
        // the case's own strings, which stay alive in the const table for the whole loop.
        std::string joined;
        std::vector<std::string_view> parts;
        for (auto const& certificate : test.certificates) {
            joined += (joined.empty() ? "" : "\n\n") + certificate;
            parts.push_back(certificate);
        }
        // PDF cases have no certificate texts, so joined is still empty here. It is replaced by
        // the extracted text, and the size test below sends these cases to the single-text
        // decoder.
        if (!test.pdf_pages.empty())
            joined = text_of_pdf(test.pdf_pages);
        // Only a case with more than one certificate uses the set decoder. It gets both the joined
        // text and the separate parts, so each certificate's formulas are read on their own while
        // the best certificate grades.
        auto const report = test.certificates.size() > 1 ? decode_certificate_set(joined, parts)
                                                         : decode_certificate_language(joined);
        // Each message carries the point and the text decoded, so a failing row can be found in
        // the long table.
        EXPECT_EQ(notes_of(report), test.notes) << "point " << test.point << ": " << joined;
        EXPECT_EQ(report.best_note, test.best) << "point " << test.point << ": " << joined;
        EXPECT_EQ(flags_of(report), test.flags) << "point " << test.point << ": " << joined;
        // The closing is compared only when the case sets it, so the cases about formulas do not
        // have to state it.
        if (test.warm) {
            EXPECT_EQ(report.schluss_warm, *test.warm) << "point " << test.point << ": " << joined;
        }
    }
}

// A negated formula adds one flag whose phrase spans the negation. Its meaning names the grade of
// the row it negates, with that grade's label.
TEST(CertificateLanguage, NegatedFormulaSaysWhatItMeans)
{
    // "nicht stets zu unserer vollen Zufriedenheit" negates the grade 5 row, so the meaning says
    // the work was below "gut" (note 5).
    auto const work = decode_certificate_language("Er arbeitete nicht stets zu unserer vollen Zufriedenheit.");
    ASSERT_EQ(work.flags.size(), 1u);
    EXPECT_EQ(work.flags[0].phrase, "nicht stets zu unserer vollen zufriedenheit");
    EXPECT_EQ(work.flags[0].bedeutung, "Verneinte Notenformel — die Leistung lag unter „gut“ (Note 5).");
    // "nicht immer korrekt" negates the grade 3 conduct row, so the meaning names "genügend /
    // ausreichend" (note 3), not a work label.
    auto const conduct = decode_certificate_language("Ihr Verhalten war nicht immer korrekt.");
    ASSERT_EQ(conduct.flags.size(), 1u);
    EXPECT_EQ(conduct.flags[0].bedeutung,
        "Verneinte Verhaltensformel — das Verhalten lag unter „genügend / ausreichend“ (Note 3).");
}

// The table's phrases also in the other gender's words and with the other dative ending.
TEST(CertificateLanguage, PhrasesInEitherGender)
{
    // A phrase written in the other gender or with the other dative ending is reported in the
    // table's own wording. For example, "durch ihre Geselligkeit" is reported as "durch seine
    // geselligkeit", and "gegenseitigen" as "gegenseitigem".
    struct Case {
        char const* text;
        std::vector<std::string> flags;
    };
    // Where the table holds both genders, as for "im Rahmen ihrer/seiner Fähigkeiten", each text
    // gets only its own row, not both. The "bemüht" codes still match with words inside them, as
    // in "sehr bemüht" or "nach besten Kräften bemüht".
    Case const cases[] = {
        { "Sie trug durch ihre Geselligkeit zum guten Klima bei.", { "durch seine geselligkeit" } },
        { "Er trug durch seine Geselligkeit zum guten Klima bei.", { "durch seine geselligkeit" } },
        { "Sie war eine anspruchsvolle Mitarbeiterin.", { "war ein anspruchsvoller mitarbeiter" } },
        { "Wir zeigten Verständnis für ihre Arbeit.", { "verstaendnis fuer seine arbeit" } },
        { "Das Arbeitsverhältnis endet im gegenseitigen Einvernehmen.", { "gegenseitigem einvernehmen" } },
        // The table holds both genders of this phrase: each finds its own row only.
        { "Sie arbeitete im Rahmen ihrer Fähigkeiten.", { "im rahmen ihrer faehigkeiten" } },
        { "Er arbeitete im Rahmen seiner Fähigkeiten.", { "im rahmen seiner faehigkeiten" } },
        // "bemüht" codes with words between their own.
        { "Er war sehr bemüht.", { "war bemueht" } },
        { "Täglich bemühte er sich stets um Ordnung.", { "bemuehte sich", "bemuehte sich stets" } },
        { "Sie hat sich nach besten Kräften bemüht.", { "nach besten kraeften bemueht" } },
        { "Er hat sich stets bemüht.", { "stets bemueht", "bemuehte sich" } },
    };
    for (auto const& test : cases)
        EXPECT_EQ(flags_of(decode_certificate_language(test.text)), test.flags) << test.text;
}

// "stets", "immer" and "jederzeit" say the same where the table has no row of their own,
// and the adverb may stand inside the formula.
TEST(CertificateLanguage, AdverbsThatSayTheSame)
{
    // "immer" and "jederzeit" are read as "stets", and an adverb inside the formula ("zu unserer
    // stets vollsten") counts as one before it. Where the table has a "jederzeit" row, that row is
    // kept and not folded to "stets".
    struct Case {
        char const* text;
        std::vector<std::pair<std::string, int>> notes;
    };
    Case const cases[] = {
        { "Er erledigte seine Aufgaben immer zu unserer vollen Zufriedenheit.",
            { { "stets zu unserer vollen zufriedenheit", 5 } } },
        { "Sie arbeitete jederzeit zur Zufriedenheit.", { { "stets zu unserer zufriedenheit", 4 } } },
        { "Sein persönliches Verhalten war jederzeit vorbildlich.", { { "verhalten war stets vorbildlich", 6 } } },
        { "Sie erledigte die Arbeiten zu unserer stets vollsten Zufriedenheit.",
            { { "stets zu unserer vollsten zufriedenheit", 6 } } },
        // The table's own rows keep their own formula.
        { "Er arbeitete jederzeit zu unserer vollsten Zufriedenheit.",
            { { "jederzeit zu unserer vollsten zufriedenheit", 6 } } },
    };
    for (auto const& test : cases)
        EXPECT_EQ(notes_of(decode_certificate_language(test.text)), test.notes) << test.text;
}

namespace {

// Zeroes the length on a copy, because a long text and the unit it repeats must match in
// everything else while their lengths differ.
std::string report_without_length(ZeugnisReport report)
{
    report.chars = 0;
    return merovant::json::dump_compact(merovant::zeugnis::to_json(report));
}

}

// A long text reads as the parts it is made of: the same sentence, the same clause without
// a full stop or the same certificate thousands of times over give the report of one (the
// table's notes and flags stand once each); a negation that opens a clause reaches the
// formulas of its first hundred words, however long the clause goes on.
TEST(CertificateLanguage, LongTextsReadAsTheirParts)
{
    // Each unit is repeated until the text passes 100,000 bytes. The report must equal the report
    // of one unit, or of reads_as where that is given. Units ending in a blank, ";", "und" or a
    // newline join without running words together. Units without a full stop make one clause that
    // runs through the whole text.
    struct Case {
        std::string unit;
        // What one unit reads as, where it is not the unit itself.
        std::string reads_as;
    };
    // A complete certificate with descriptive terms, a work formula, a conduct formula and a warm
    // closing. It ends with a blank line, so the copies stay separate paragraphs.
    std::string const certificate
        = "Herr Beat Muster war vom 1. April 2016 bis zum 30. Juni 2023 als Sachbearbeiter Logistik tätig. Er "
          "arbeitete zuverlässig, selbstständig und mit grosser Sorgfalt. Die ihm übertragenen Arbeiten erledigte "
          "er stets zu unserer vollsten Zufriedenheit.\n\nSein Verhalten gegenüber Vorgesetzten und Kunden war "
          "stets vorbildlich. Wir danken ihm und wünschen ihm alles Gute.\n\n";
    // The units cover a "bemüht" code, a bare formula, a fronted negation, conduct in both word
    // orders, a limiting word and a footer inside a formula. Each notes and flags row must still
    // appear only once in the long text.
    Case const cases[] = {
        { "Er war bemüht zu unserer Zufriedenheit. ", "" },
        { "er arbeitete zu unserer Zufriedenheit ", "" },
        { "Nicht immer erledigte sie die Arbeiten zur vollen Zufriedenheit. ", "" },
        { "sein Verhalten gegenüber Vorgesetzten war stets vorbildlich und ", "" },
        { "Sie bemühte sich stets, im Rahmen ihrer Fähigkeiten zu arbeiten; ", "" },
        { "Meist erledigte sie die Aufgaben zu unserer vollen Zufriedenheit. ", "" },
        { "gegenüber Kunden war ihr Verhalten in jeder Hinsicht vorbildlich und ", "" },
        { "Er arbeitete stets zu unserer\nMuster AG – Seite 1 von 2\nvollsten Zufriedenheit.\n", "" },
        { certificate, "" },
        { "nicht immer arbeitete er zu unserer Zufriedenheit ",
            repeated("nicht immer arbeitete er zu unserer Zufriedenheit ", 20) },
    };
    // An empty reads_as means the unit alone is the reference.
    for (auto const& [unit, reads_as] : cases) {
        // For the last case the reference is 20 copies. At seven words each, that is 140 words,
        // past the hundred the opening "nicht" reaches, so the reference already holds the
        // formulas beyond that reach.
        auto const expected = decode_certificate_language(reads_as.empty() ? unit : reads_as);
        // The copy count is 100,000 divided by the unit's byte size, plus two. A 50-byte unit
        // gives 2,002 copies, or 100,100 bytes. The extra two keep the text over 100,000 bytes
        // despite integer rounding, and give at least two copies even for a longer unit.
        auto const long_text = repeated(unit, 100'000 / unit.size() + 2);
        auto const report = decode_certificate_language(long_text);
        EXPECT_EQ(report_without_length(report), report_without_length(expected)) << unit;
        // The length is still counted over the whole repeated input, in characters, even though
        // its content reads as a single unit.
        EXPECT_EQ(report.chars, merovant::unicode::code_point_count(long_text)) << unit;
    }
}
