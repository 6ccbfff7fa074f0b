// The letter, CV and certificate commands through the command table, the certificate
// checks over a user folder whose stored texts the test writes itself.

#include "app/invoke_handler.h"
#include "core/unicode.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

using namespace merovant;

namespace {

app::Answer call(std::string_view name, Json arguments, AppHandle app)
{
    app::Runtime runtime(2);
    app::CallPayload payload;
    payload.value = std::move(arguments);
    std::promise<app::Answer> done;
    auto future = done.get_future();
    EXPECT_TRUE(app::invoke_handler(runtime, name, std::move(payload), std::move(app),
        app::Reply([&done](app::Answer answer) { done.set_value(std::move(answer)); })));
    return future.get();
}

struct StoredDocument {
    std::string name;
    std::string kind;
    // Written to the text cache when present; the file holds `file_text`.
    std::optional<std::string> cached_text;
    std::string file_text;
};

// A user "anna" with her documents in the folder layout of the store: the users file in
// the documents root, the files under Benutzer/anna/Originale, the kind map and the text
// cache in the application data folder.
class CertificateStore {
public:
    explicit CertificateStore(std::vector<StoredDocument> const& documents)
    {
        auto const root = m_folder / "documents" / "Merovant";
        merovant::testing::write_file(root / "_users.json",
            R"({"active":"anna","users":[{"slug":"anna","name":"Anna","pw_salt":"","pw_hash":""}]})");
        std::filesystem::create_directories(root / "Benutzer" / "anna" / "Originale");
        Json kinds = Json::object();
        Json texts = Json::object();
        for (auto const& document : documents) {
            merovant::testing::write_file(root / "Benutzer" / "anna" / "Originale" / document.name, document.file_text);
            kinds[document.name] = document.kind;
            if (document.cached_text)
                texts[document.name] = *document.cached_text;
        }
        merovant::testing::write_file(
            m_folder / "app-data" / "merovant_anna_doc_kinds.json", json::dump_compact(kinds));
        merovant::testing::write_file(m_folder / "app-data" / "merovant_anna_doc_text.json", json::dump_compact(texts));
    }

    AppHandle app() const { return AppHandle::with_folders(m_folder / "documents", m_folder / "app-data"); }
    std::filesystem::path app_data() const { return m_folder / "app-data"; }

    void cache_text(std::string const& name, std::string const& text) const
    {
        auto path = app_data() / "merovant_anna_doc_text.json";
        auto texts = *json::parse(merovant::testing::read_file(path));
        texts[name] = text;
        merovant::testing::write_file(path, json::dump_compact(texts));
    }

private:
    merovant::testing::TemporaryFolder m_folder;
};

std::string const certificate = "Sie erledigte ihre Aufgaben stets zu unserer vollsten Zufriedenheit.";
std::string const course = "Kursbestätigung. Wir danken ihr für die Teilnahme und wünschen ihr alles Gute.";
std::string const cv = "Lebenslauf. Mein Verhalten war korrekt, sagte mein Chef.";

}

TEST(LetterCommands, AnswerThroughTheCommandTable)
{
    auto const app = AppHandle::with_folders("/nonexistent/documents", "/nonexistent/app-data");
    auto letter = call("analyze_letter", Json { { "text", "Mit freundlichen Grüßen" } }, app);
    ASSERT_TRUE(letter) << letter.error();
    EXPECT_EQ((*letter)["hits"].size(), 2u);
    auto audit = call("audit_cv", Json { { "text", "" } }, app);
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_EQ((*audit)["grade"], "leer");
}

TEST(CheckZeugnisse, DecodesAllCertificatesAsOneText)
{
    CertificateStore store({
        { "a.txt", "arbeitszeugnis", certificate, certificate },
        { "kurs.txt", "weiterbildung", course, course },
        // Read from the file, since the cache has no text for it.
        { "schule.txt", "zeugnis", std::nullopt, "  Zeugnis: zu unserer vollen Zufriedenheit.\n" },
        { "cv.txt", "lebenslauf", cv, cv },
    });
    auto answer = call("check_zeugnisse", Json::object(), store.app());
    ASSERT_TRUE(answer) << answer.error();
    auto const& report = *answer;
    ASSERT_EQ(report["notes"].size(), 2u) << report.dump();
    EXPECT_EQ(report["best_note"], 6);
    // The course confirmation closes warmly; the CV's formula stays out.
    EXPECT_EQ(report["schluss_warm"], true);
    for (auto const& note : report["notes"])
        EXPECT_NE(note["formel"], "verhalten war korrekt");
    // Three parts "=== name ===\n" + trimmed text, joined by blank lines.
    auto const part = [](std::string const& name, std::string const& text) {
        return unicode::code_point_count("=== " + name + " ===\n" + text);
    };
    EXPECT_EQ(report["chars"],
        part("a.txt", certificate) + part("kurs.txt", course)
            + part("schule.txt", "Zeugnis: zu unserer vollen Zufriedenheit.") + 2 * 2);
}

TEST(CheckZeugnisse, ReadsEachCertificatesFormulasInItsOwnText)
{
    // The second certificate's formula lies inside the first one's, yet it is its own grade.
    std::string const top = "Herr Kuster erledigte seine Aufgaben stets zu unserer vollsten Zufriedenheit.";
    std::string const good = "Frau Kuster erledigte ihre Aufgaben zu unserer vollsten Zufriedenheit.";
    CertificateStore store({
        { "a.txt", "arbeitszeugnis", top, top },
        { "b.txt", "zeugnis", good, good },
    });
    auto answer = call("check_zeugnisse", Json::object(), store.app());
    ASSERT_TRUE(answer) << answer.error();
    auto const& notes = (*answer)["notes"];
    ASSERT_EQ(notes.size(), 2u) << answer->dump();
    EXPECT_EQ(notes[0]["formel"], "stets zu unserer vollsten zufriedenheit");
    EXPECT_EQ(notes[1]["formel"], "zu unserer vollsten zufriedenheit");
    EXPECT_EQ(notes[1]["note"], 5);
    EXPECT_EQ((*answer)["best_note"], 6);
}

TEST(CheckZeugnisse, NoCertificatesGiveTheEmptyReport)
{
    CertificateStore store({ { "cv.txt", "lebenslauf", cv, cv } });
    auto joined = call("check_zeugnisse", Json::object(), store.app());
    ASSERT_TRUE(joined) << joined.error();
    EXPECT_EQ(json::dump_compact(*joined),
        R"({"notes":[],"best_note":null,"flags":[],"schluss_warm":false,"keine_codierung":false,"chars":0,)"
        R"("beschreibend":null})");
    auto per_document = call("check_zeugnisse_per_doc", Json::object(), store.app());
    ASSERT_TRUE(per_document) << per_document.error();
    EXPECT_EQ(*per_document, Json::array());
}

// A start after the last check finds the reports of the certificates that did not change
// kept beside the text cache; a changed text, another build of the program or a removed
// certificate works its report out anew. A kept report is told apart here by a mark the
// test writes into it.
TEST(CheckZeugnisse, ReusesTheReportsOfCertificatesThatDidNotChange)
{
    std::string const other = "Frau Kuster erledigte ihre Aufgaben zu unserer vollsten Zufriedenheit.";
    CertificateStore store({
        { "a.txt", "arbeitszeugnis", certificate, certificate },
        { "b.txt", "zeugnis", other, other },
    });
    auto const cache = store.app_data() / "merovant_anna_reports.json";
    auto checks = [&] {
        auto joined = call("check_zeugnisse", Json::object(), store.app());
        auto each = call("check_zeugnisse_per_doc", Json::object(), store.app());
        EXPECT_TRUE(joined && each);
        std::vector<Json> chars { (*joined)["chars"] };
        for (auto const& named : *each)
            chars.push_back(named["report"]["chars"]);
        return chars;
    };
    auto const first = checks();
    auto const mark = [&](std::initializer_list<char const*> slots) {
        auto kept = *json::parse(merovant::testing::read_file(cache));
        for (auto slot : slots) {
            auto& report = kept["reports"][slot]["report"];
            (report.contains("report") ? report["report"] : report)["chars"] = 4242;
        }
        merovant::testing::write_file(cache, json::dump_compact(kept));
    };
    mark({ "alle", "einzeln:a.txt", "einzeln:b.txt" });
    EXPECT_EQ(checks(), (std::vector<Json> { 4242, 4242, 4242 }));
    store.cache_text("b.txt", other + " Wir wünschen ihr alles Gute.");
    auto const changed = checks();
    EXPECT_NE(changed[0], 4242);
    EXPECT_EQ(changed[1], 4242);
    EXPECT_NE(changed[2], 4242);
    auto kept = *json::parse(merovant::testing::read_file(cache));
    kept["build"] = "ein anderes Programm";
    merovant::testing::write_file(cache, json::dump_compact(kept));
    EXPECT_EQ(checks()[1], first[1]);
    store.cache_text("a.txt", "");
    checks();
    kept = *json::parse(merovant::testing::read_file(cache));
    EXPECT_FALSE(kept["reports"].contains("einzeln:a.txt"));
}

TEST(CheckZeugnisse, PassesOnTheStoreError)
{
    merovant::testing::TemporaryFolder folder;
    // A file where the documents folder should be: the user folder cannot be made.
    merovant::testing::write_file(folder / "documents", "kein Ordner");
    auto const app = AppHandle::with_folders(folder / "documents", folder / "app-data");
    auto joined = call("check_zeugnisse", Json::object(), app);
    ASSERT_FALSE(joined);
    EXPECT_TRUE(joined.error().starts_with("Ordner nicht erstellbar: ")) << joined.error();
    auto per_document = call("check_zeugnisse_per_doc", Json::object(), app);
    ASSERT_TRUE(per_document) << per_document.error();
    EXPECT_EQ(*per_document, Json::array());
}

TEST(CheckZeugnissePerDoc, OneReportPerCertificateSortedByLowerCaseName)
{
    std::string const forty_nine(49, 'x');
    std::string const fifty = "Zu unserer Zufriedenheit." + std::string(25, '.');
    ASSERT_EQ(fifty.size(), 50u);
    CertificateStore store({
        { "B.txt", "zeugnis", certificate, certificate },
        { "a.txt", "arbeitszeugnis", certificate, certificate },
        { "c.txt", "arbeitszeugnis", "\n  " + forty_nine + "  \n", forty_nine },
        // White space at both ends does not count, but stays in the decoded text.
        { "d.txt", "arbeitszeugnis", "  " + fifty + "\n", fifty },
        { "kurs.txt", "weiterbildung", course, course },
        // No cached text: the per-document check reads no file.
        { "e.txt", "arbeitszeugnis", std::nullopt, certificate },
    });
    auto answer = call("check_zeugnisse_per_doc", Json::object(), store.app());
    ASSERT_TRUE(answer) << answer.error();
    std::vector<std::string> names;
    for (auto const& named : *answer)
        names.push_back(named["name"]);
    EXPECT_EQ(names, (std::vector<std::string> { "a.txt", "B.txt", "d.txt" }));
    ASSERT_EQ(answer->size(), 3u);
    EXPECT_EQ((*answer)[0]["report"]["best_note"], 6);
    EXPECT_EQ((*answer)[2]["report"]["chars"], 53);
    EXPECT_EQ((*answer)[2]["report"]["notes"][0]["note"], 3);
}

// A damaged report cache (a disk fault, an editor, another program's file) once failed the
// certificate check on every call with the JSON library's text, and stayed as it was. Now
// every shape of damage only costs the time to work the reports out, and the damaged
// entries are replaced by sound ones.
TEST(CheckZeugnisse, ADamagedReportCacheIsWorkedOutAnewAndReplaced)
{
    std::string const other = "Frau Kuster erledigte ihre Aufgaben zu unserer vollsten Zufriedenheit.";
    CertificateStore store({
        { "a.txt", "arbeitszeugnis", certificate, certificate },
        { "b.txt", "zeugnis", other, other },
    });
    auto const cache = store.app_data() / "merovant_anna_reports.json";
    auto checks = [&] {
        auto joined = call("check_zeugnisse", Json::object(), store.app());
        auto each = call("check_zeugnisse_per_doc", Json::object(), store.app());
        EXPECT_TRUE(joined) << joined.error();
        EXPECT_TRUE(each) << each.error();
        return std::pair { joined.value_or(Json()), each.value_or(Json()) };
    };
    auto const fresh = checks();
    auto const sound = merovant::testing::read_file(cache);
    auto const kept = *json::parse(sound);
    using Damage = std::function<void(Json&)>;
    struct Case {
        std::string what;
        // The damaged file: its text, or the sound one changed.
        std::optional<std::string> text;
        Damage damage;
    };
    auto entry = [](Json& file, char const* slot) -> Json& { return file["reports"][slot]; };
    std::vector<Case> const cases {
        { "no JSON", "{\"build\":", {} },
        { "an empty file", "", {} },
        { "a byte-order mark", "\xEF\xBB\xBF" + sound, {} },
        { "an array", "[]", {} },
        { "null", "null", {} },
        { "a number for the build", std::nullopt, [](Json& file) { file["build"] = 7; } },
        { "no build", std::nullopt, [](Json& file) { file.erase("build"); } },
        { "an array for the reports", std::nullopt, [](Json& file) { file["reports"] = Json::array(); } },
        { "a number for the input", std::nullopt, [&](Json& file) { entry(file, "einzeln:a.txt")["input"] = 5; } },
        { "a number for the joined input", std::nullopt, [&](Json& file) { entry(file, "alle")["input"] = 5; } },
        { "no input", std::nullopt, [&](Json& file) { entry(file, "einzeln:b.txt").erase("input"); } },
        { "no report", std::nullopt, [&](Json& file) { entry(file, "alle").erase("report"); } },
        { "a text for an entry", std::nullopt, [&](Json& file) { entry(file, "einzeln:a.txt") = "kaputt"; } },
        { "a joined report in a document's place", std::nullopt,
            [&](Json& file) { entry(file, "einzeln:a.txt")["report"] = entry(file, "alle")["report"]; } },
        { "a document's report in the joined place", std::nullopt,
            [&](Json& file) { entry(file, "alle")["report"] = entry(file, "einzeln:a.txt")["report"]; } },
        { "another document's report", std::nullopt,
            [&](Json& file) { entry(file, "einzeln:a.txt")["report"] = entry(file, "einzeln:b.txt")["report"]; } },
        { "a text for the length", std::nullopt, [&](Json& file) { entry(file, "alle")["report"]["chars"] = "viel"; } },
        { "a grade out of range", std::nullopt,
            [&](Json& file) { entry(file, "einzeln:a.txt")["report"]["report"]["notes"][0]["note"] = 9; } },
        { "a field missing", std::nullopt,
            [&](Json& file) { entry(file, "einzeln:b.txt")["report"]["report"].erase("flags"); } },
        { "a field too many", std::nullopt, [&](Json& file) { entry(file, "alle")["report"]["extra"] = true; } },
        { "a number for a flag", std::nullopt,
            [&](Json& file) { entry(file, "alle")["report"]["flags"] = Json::array({ 1 }); } },
    };
    for (auto const& test : cases) {
        std::string damaged;
        if (test.text) {
            damaged = *test.text;
        } else {
            auto file = kept;
            test.damage(file);
            damaged = json::dump_compact(file);
        }
        merovant::testing::write_file(cache, damaged);
        EXPECT_EQ(checks(), fresh) << test.what;
        EXPECT_EQ(merovant::testing::read_file(cache), sound) << test.what;
    }
}
