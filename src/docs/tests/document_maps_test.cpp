#include "docs/document_maps.h"

#include "core/files.h"
#include "docs/app_data.h"
#include "docs/documents.h"
#include "docs/generated_documents.h"
#include "docs/store.h"
#include "docs/tests/store_fixture.h"
#include "docs/users_file.h"

#include <sys/stat.h>
#include <thread>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

using DocumentMapsTest = StoreTest;

TEST(DocumentMapText, ParsesOnlyAnObjectOfStrings)
{
    struct Case {
        std::string text;
        DocumentMap map;
    };
    for (auto const& [text, map] : {
             Case { "{}", {} },
             Case { " {\"a.pdf\" : \"lebenslauf\"}\n", { { "a.pdf", "lebenslauf" } } },
             Case { R"({"a":"x","a":"y"})", { { "a", "y" } } },
             Case { R"({"a":"x","b":5})", {} },
             Case { R"({"a":"x",})", {} },
             Case { R"(["a"])", {} },
             Case { "\xEF\xBB\xBF{\"a\":\"x\"}", {} },
             Case { R"({"a":"x"} x)", {} },
         })
        EXPECT_EQ(parse_document_map(text), map) << text;
}

TEST(DocumentMapText, IsCompactAndSurvivesQuotesBackslashesAndLineBreaks)
{
    DocumentMap map { { "Brief \"neu\"\\a/b.pdf", "Zeile 1\n\tZeile 2 — ä" } };
    auto text = document_map_text(map);
    EXPECT_EQ(text, R"({"Brief \"neu\"\\a/b.pdf":"Zeile 1\n\tZeile 2 — ä"})");
    EXPECT_EQ(parse_document_map(text), map);
}

TEST_F(DocumentMapsTest, MapsLiveUnderTheActiveSlugAndAreWrittenPrivately)
{
    record_document(app(), "cv.pdf", "lebenslauf", "Text");
    EXPECT_EQ(read_file(app_data() / "merovant_mein-profil_doc_kinds.json"), R"({"cv.pdf":"lebenslauf"})");
    EXPECT_EQ(read_file(app_data() / "merovant_mein-profil_doc_text.json"), R"({"cv.pdf":"Text"})");
    EXPECT_EQ(mode_of(app_data() / "merovant_mein-profil_doc_kinds.json"), 0600u);
    EXPECT_EQ(load_kinds_map(app()), (DocumentMap { { "cv.pdf", "lebenslauf" } }));
    EXPECT_EQ(load_text_cache(app()), (DocumentMap { { "cv.pdf", "Text" } }));
}

TEST_F(DocumentMapsTest, UnreadableUsersFileFallsBackToTheStandardSlug)
{
    // A documents root that cannot be made: a file sits where its parent folder belongs.
    write_file(scratch() / "Dokumente", "kein Ordner");
    EXPECT_EQ(kinds_map_path(app()), app_data() / "merovant_standard_doc_kinds.json");
    EXPECT_EQ(text_cache_path(app()), app_data() / "merovant_standard_doc_text.json");
    record_document(app(), "a.txt", "datei");
    EXPECT_EQ(read_file(app_data() / "merovant_standard_doc_kinds.json"), R"({"a.txt":"datei"})");
}

// The text cache holds the texts the user had cleaned up, which no document gives back: a
// map file that cannot be read or decoded reads as empty, so the commands go on, but no save
// replaces it. It is kept under a name of its own, and a clean-up's answer names it.
TEST_F(DocumentMapsTest, ADamagedMapReadsEmptyAndIsKeptBesideTheNextSave)
{
    ASSERT_TRUE(load_users_file(app()));
    write_file(originals() / "scan.pdf", "%PDF");
    fs::create_directories(app_data());
    struct Case {
        std::string content;
        char const* cause;
    };
    for (auto const& [content, cause] : {
             Case { "{\"scan.pdf\":\"K\xF6"
                    "chin EFZ\"}", "ungültige UTF-8-Zeichenfolge an Byte 15" },
             Case { R"({"scan.pdf":"Köchin EFZ","cv.pdf":"Anna Mu)", "kein gültiges JSON" },
             Case { "\xEF\xBB\xBF{\"scan.pdf\":\"Köchin EFZ\"}", "kein gültiges JSON" },
             Case { R"({"scan.pdf":"Köchin EFZ","cv.pdf":5})", "kein JSON-Objekt aus Texten" },
             Case { R"(["Köchin EFZ"])", "kein JSON-Objekt aus Texten" },
         }) {
        for (auto const& entry : fs::directory_iterator(app_data())) {
            if (entry.path().filename().native().find("beschädigt") != std::string::npos)
                fs::remove(entry.path());
        }
        auto const kinds_file = app_data() / "merovant_mein-profil_doc_kinds.json";
        auto const texts_file = app_data() / "merovant_mein-profil_doc_text.json";
        auto const kept = [&](char const* map, char const* number) {
            return app_data() / (std::string("merovant_mein-profil_doc_") + map + ".beschädigt-" + local_date_today() + number + ".json");
        };
        auto const message
            = [&](fs::path const& file) { return "Nicht lesbar, aufbewahrt als „" + file.string() + "“: " + cause; };

        write_file(texts_file, content);
        EXPECT_TRUE(texts().empty()) << content;
        auto applied = apply_clean(app(), "scan.pdf", "Neu bereinigt", "zeugnis");
        ASSERT_TRUE(applied) << content << ": " << applied.error();
        EXPECT_EQ(*applied, message(kept("text", ""))) << content;
        EXPECT_EQ(read_file(kept("text", "")), content) << content;
        EXPECT_EQ(texts(), (DocumentMap { { "scan.pdf", "Neu bereinigt" } })) << content;
        EXPECT_EQ(apply_clean(app(), "scan.pdf", "Neu bereinigt", "zeugnis").value(), std::nullopt) << content;

        // Both maps damaged: each kept, the second of the day under the next free name, one
        // line each.
        write_file(kinds_file, content);
        write_file(texts_file, content);
        applied = apply_clean(app(), "scan.pdf", "Neu bereinigt", "zeugnis");
        ASSERT_TRUE(applied) << content << ": " << applied.error();
        EXPECT_EQ(*applied, message(kept("text", "-2")) + "\n" + message(kept("kinds", ""))) << content;
        EXPECT_EQ(read_file(kept("kinds", "")), content) << content;
        EXPECT_EQ(read_file(kept("text", "-2")), content) << content;

        // A command that only keeps the maps in step keeps the file aside all the same.
        write_file(kinds_file, content);
        record_document(app(), "b.pdf", "zeugnis");
        EXPECT_EQ(read_file(kept("kinds", "-2")), content) << content;
        EXPECT_EQ(read_file(kinds_file), R"({"b.pdf":"zeugnis"})") << content;
    }
}

// A map file with nothing in it has nothing to lose.
TEST_F(DocumentMapsTest, ABlankMapIsNoDamage)
{
    ASSERT_TRUE(load_users_file(app()));
    write_file(originals() / "scan.pdf", "%PDF");
    for (std::string content : { "", " \n", "{}" }) {
        write_file(app_data() / "merovant_mein-profil_doc_text.json", content);
        EXPECT_EQ(apply_clean(app(), "scan.pdf", "Neu", "zeugnis").value(), std::nullopt) << content;
    }
    for (auto const& entry : fs::directory_iterator(app_data()))
        EXPECT_EQ(entry.path().filename().native().find("beschädigt"), std::string::npos) << entry.path();
}

namespace {

// The "Originale" folder of the account, holding a scan with a first clean-up; nothing (and
// a finding) when the folder cannot be made.
std::optional<fs::path> cleaned_scan(AppHandle const& app, Findings& findings)
{
    auto originals = originals_dir(app);
    findings.expect(bool(originals), "the documents folder");
    if (!originals)
        return std::nullopt;
    write_file(*originals / "scan.pdf", "%PDF");
    findings.expect(bool(apply_clean(app, "scan.pdf", "Erster Text", "zeugnis")), "the first clean-up");
    return *originals;
}

}

// A text cache restored with mode 000 is kept aside like any damaged one; one that cannot be
// kept stays as it is, and the clean-up says it was not saved.
TEST(DocumentMapsModes, AMapItsOwnerCannotReadIsKeptOrLeftInPlace)
{
    auto run = merovant::testing::run_unprivileged([](fs::path const& home) {
        Findings findings;
        auto app = AppHandle::with_folders(home / "Dokumente", home / "AppData");
        auto const folder = home / "AppData";
        auto const texts_file = folder / "merovant_mein-profil_doc_text.json";
        if (!cleaned_scan(app, findings))
            return findings.text;
        ::chmod(texts_file.c_str(), 0);

        findings.expect(load_text_cache(app).empty(), "an unreadable text cache reads as empty");
        auto applied = apply_clean(app, "scan.pdf", "Zweiter Text", "zeugnis");
        auto const kept = folder / ("merovant_mein-profil_doc_text.beschädigt-" + local_date_today() + ".json");
        findings.expect(applied
                && *applied == "Nicht lesbar, aufbewahrt als „" + kept.string() + "“: Keine Berechtigung (os error 13)",
            "the clean-up names the kept file: " + (applied ? applied->value_or("nothing") : applied.error()));
        findings.expect(fs::exists(kept) && mode_of(kept) == 0, "the kept file is there as it was");
        ::chmod(kept.c_str(), 0600);
        findings.expect(read_file(kept) == R"({"scan.pdf":"Erster Text"})", "with the first text in it");
        findings.expect(mode_of(texts_file) == 0600, "the new text cache is the owner's to read and write");
        findings.expect(load_text_cache(app) == DocumentMap { { "scan.pdf", "Zweiter Text" } }, "and holds the new text");

        // A folder that takes no new name: nothing is replaced, and nothing is reported saved.
        ::chmod(texts_file.c_str(), 0);
        ::chmod(folder.c_str(), 0500);
        applied = apply_clean(app, "scan.pdf", "Dritter Text", "zeugnis");
        findings.expect(!applied
                && applied.error()
                    == "Speichern fehlgeschlagen: unlesbare Datei nicht aufzubewahren: Keine Berechtigung (os error 13)",
            "a clean-up whose text cache cannot be kept fails: " + (applied ? applied->value_or("nothing") : applied.error()));
        record_document(app, "b.pdf", "zeugnis");
        ::chmod(folder.c_str(), 0700);
        ::chmod(texts_file.c_str(), 0600);
        findings.expect(read_file(texts_file) == R"({"scan.pdf":"Zweiter Text"})", "the text cache stays as it was");
        return findings.text;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.failures, "");
}

// A clean-up is saved only when both map files take it. A folder some program left in a map
// file's place refuses every save of it. The text cache is saved first, so a refused text
// cache leaves the kind map as it was; a rename that the maps cannot follow is undone.
TEST_F(DocumentMapsTest, AMapFileThatTakesNoSaveFailsTheCleanUpAndTheRename)
{
    ASSERT_TRUE(load_users_file(app()));
    auto const kinds_file = app_data() / "merovant_mein-profil_doc_kinds.json";
    auto const texts_file = app_data() / "merovant_mein-profil_doc_text.json";
    auto const in_the_way = [](fs::path const& file) {
        fs::remove(file);
        fs::create_directory(file);
    };
    std::string const refused = "Speichern fehlgeschlagen: Pfad ist ein Ordner (os error 21)";
    write_file(originals() / "scan.pdf", "%PDF");
    ASSERT_TRUE(apply_clean(app(), "scan.pdf", "Erster Text", "zeugnis"));

    auto const kinds_before = read_file(kinds_file);
    in_the_way(texts_file);
    auto applied = apply_clean(app(), "scan.pdf", "Zweiter Text", "arbeitszeugnis");
    EXPECT_EQ(applied ? "saved" : applied.error(), refused);
    EXPECT_EQ(read_file(kinds_file), kinds_before);
    fs::remove(texts_file);

    in_the_way(kinds_file);
    applied = apply_clean(app(), "scan.pdf", "Dritter Text", "zeugnis");
    EXPECT_EQ(applied ? "saved" : applied.error(), refused);
    auto renamed = rename_document(app(), "scan.pdf", "Zeugnis Muster");
    EXPECT_EQ(renamed ? "renamed" : renamed.error(), refused);
    EXPECT_TRUE(is_regular_file_entry(originals() / "scan.pdf"));
    EXPECT_TRUE(files::is_read_only(originals() / "scan.pdf"));
    EXPECT_FALSE(entry_exists(originals() / "Zeugnis Muster.pdf"));

    // With the folder gone, both go through, and the text goes with the file.
    fs::remove(kinds_file);
    EXPECT_EQ(apply_clean(app(), "scan.pdf", "Vierter Text", "zeugnis").value(), std::nullopt);
    renamed = rename_document(app(), "scan.pdf", "Zeugnis Muster");
    ASSERT_TRUE(renamed) << renamed.error();
    EXPECT_EQ(renamed->name, "Zeugnis Muster.pdf");
    EXPECT_EQ(texts().at("Zeugnis Muster.pdf"), "Vierter Text");
    EXPECT_FALSE(texts().contains("scan.pdf"));
}

// A folder that takes no file (a full disk refuses the same way): the clean-up and the
// rename say so and leave both map files whole. A stored document is stored all the same.
TEST(DocumentMapsModes, AFolderThatRefusesTheMapsFailsWhatOnlyTheyWouldHold)
{
    auto run = merovant::testing::run_unprivileged([](fs::path const& home) {
        Findings findings;
        auto app = AppHandle::with_folders(home / "Dokumente", home / "AppData");
        auto const folder = home / "AppData";
        auto originals = cleaned_scan(app, findings);
        if (!originals)
            return findings.text;
        auto const kinds = read_file(folder / "merovant_mein-profil_doc_kinds.json");
        auto const texts = read_file(folder / "merovant_mein-profil_doc_text.json");
        ::chmod(folder.c_str(), 0500);

        std::string const refused = "Speichern fehlgeschlagen: Keine Berechtigung (os error 13)";
        auto applied = apply_clean(app, "scan.pdf", "Zweiter Text", "zeugnis");
        findings.expect(!applied && applied.error() == refused,
            "the clean-up fails: " + (applied ? applied->value_or("nothing") : applied.error()));
        auto renamed = rename_document(app, "scan.pdf", "Zeugnis Muster");
        findings.expect(!renamed && renamed.error() == refused && fs::exists(*originals / "scan.pdf"),
            "the rename fails and is undone: " + (renamed ? renamed->name : renamed.error()));
        write_file(home / "Brief.txt", "Sehr geehrte Damen und Herren");
        auto added = add_document(app, (home / "Brief.txt").native());
        findings.expect(added && added->name == "Brief.txt" && fs::exists(*originals / "Brief.txt"),
            "a document is stored without its maps: " + (added ? added->name : added.error()));

        ::chmod(folder.c_str(), 0700);
        findings.expect(read_file(folder / "merovant_mein-profil_doc_kinds.json") == kinds, "the kind map stays whole");
        findings.expect(read_file(folder / "merovant_mein-profil_doc_text.json") == texts, "the text cache stays whole");
        applied = apply_clean(app, "scan.pdf", "Zweiter Text", "zeugnis");
        findings.expect(applied && !*applied, "a clean-up in a writable folder is saved");
        findings.expect(load_text_cache(app).at("scan.pdf") == "Zweiter Text", "and given back");
        return findings.text;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.failures, "");
}

TEST_F(DocumentMapsTest, WritersSideBySideLoseNoEntry)
{
    ASSERT_TRUE(load_users_file(app()));
    constexpr int threads = 4;
    constexpr int per_thread = 8;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            for (int index = 0; index < per_thread; ++index) {
                auto name = "doc-" + std::to_string(thread) + "-" + std::to_string(index) + ".txt";
                record_document(app(), name, "datei", std::string(2000, 'x'));
            }
        });
    }
    // A reader running beside them only ever sees whole files.
    std::thread reader([&] {
        for (int index = 0; index < 20; ++index) {
            auto content = files::read_all(app_data() / "merovant_mein-profil_doc_text.json");
            if (content) {
                EXPECT_FALSE(parse_document_map(*content).empty());
            }
        }
    });
    for (auto& worker : workers)
        worker.join();
    reader.join();
    EXPECT_EQ(load_kinds_map(app()).size(), std::size_t(threads * per_thread));
    EXPECT_EQ(load_text_cache(app()).size(), std::size_t(threads * per_thread));
    for (auto const& entry : fs::directory_iterator(app_data()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

}
