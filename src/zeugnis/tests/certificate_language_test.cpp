#include "zeugnis/certificate_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using merovant::zeugnis::decode_certificate_language;
using merovant::zeugnis::ZeugnisReport;

namespace {

std::vector<std::pair<std::string, int>> notes_of(ZeugnisReport const& report)
{
    std::vector<std::pair<std::string, int>> notes;
    for (auto const& note : report.notes)
        notes.emplace_back(std::string(note.formel), note.note);
    return notes;
}

std::vector<std::string> flags_of(ZeugnisReport const& report)
{
    std::vector<std::string> flags;
    for (auto const& flag : report.flags)
        flags.emplace_back(flag.phrase);
    return flags;
}

std::optional<std::string> label_of(ZeugnisReport const& report)
{
    if (!report.beschreibend)
        return std::nullopt;
    return std::string(*report.beschreibend);
}

}

TEST(CertificateLanguage, FormulaOfEveryGrade)
{
    struct Case {
        char const* text;
        std::vector<std::pair<std::string, int>> notes;
    };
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
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(notes_of(report), test.notes) << test.text;
        std::optional<std::uint8_t> best;
        for (auto const& note : test.notes)
            best = std::max<std::uint8_t>(best.value_or(0), static_cast<std::uint8_t>(note.second));
        EXPECT_EQ(report.best_note, best) << test.text;
    }
}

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
        ASSERT_EQ(report.notes.size(), 1u) << test.text;
        EXPECT_EQ(report.notes[0].bezeichnung, test.label) << test.text;
    }
}

TEST(CertificateLanguage, PhrasesAndLabels)
{
    struct Case {
        char const* text;
        std::vector<std::string> flags;
        std::optional<std::string> label;
    };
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
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(flags_of(report), test.flags) << test.text;
        EXPECT_EQ(label_of(report), test.label) << test.text;
    }
}

TEST(CertificateLanguage, SharpSAndSwissSpellingGiveTheSameReport)
{
    auto const swiss = decode_certificate_language("Er arbeitete äusserst genau, im Grossen und Ganzen zu unserer "
                                                   "Zufriedenheit, und verliess uns auf eigenen Wunsch.");
    auto const sharp = decode_certificate_language("Er arbeitete äußerst genau, im Großen und Ganzen zu unserer "
                                                   "Zufriedenheit, und verließ uns auf eigenen Wunsch.");
    auto without_chars = [](ZeugnisReport report) {
        report.chars = 0;
        return merovant::json::dump_compact(merovant::zeugnis::to_json(report));
    };
    EXPECT_EQ(without_chars(swiss), without_chars(sharp));
    EXPECT_EQ(swiss.best_note, 2);
    // "ß" is one character where "ss" is two.
    EXPECT_EQ(swiss.chars, sharp.chars + 3);
}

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
        auto const report = decode_certificate_language(test.text);
        EXPECT_EQ(report.schluss_warm, test.warm) << test.text;
        EXPECT_EQ(report.keine_codierung, test.no_coding) << test.text;
    }
}

TEST(CertificateLanguage, JsonForm)
{
    EXPECT_EQ(merovant::json::dump_compact(merovant::zeugnis::to_json(decode_certificate_language(""))),
        R"({"notes":[],"best_note":null,"flags":[],"schluss_warm":false,"keine_codierung":false,"chars":0,)"
        R"("beschreibend":null})");
    EXPECT_EQ(decode_certificate_language("Zürich").chars, 6u);
    EXPECT_EQ(merovant::json::dump_compact(merovant::zeugnis::to_json(merovant::zeugnis::NamedZeugnisReport {
                  "a.pdf", decode_certificate_language("Er zeigte stets bemüht Verständnis für seine Arbeit.") })),
        R"({"name":"a.pdf","report":{"notes":[],"best_note":null,"flags":[{"phrase":"stets bemueht","bedeutung":)"
        R"("„bemüht“ = die Leistung wurde NICHT erfüllt (Verneinungs-Code)."},{"phrase":)"
        R"("verstaendnis fuer seine arbeit","bedeutung":"Kann „war faul / hat wenig gearbeitet“ bedeuten."}],)"
        R"("schluss_warm":false,"keine_codierung":false,"chars":52,"beschreibend":)"
        R"~("beschreibend eher kritisch (Codes/Abschwächungen erkannt)"}})~");
}
