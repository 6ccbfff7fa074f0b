#include "docs/app_data.h"

#include "core/files.h"
#include "docs/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

namespace merovant::docs::store_tests {

namespace {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

using AppDataDamageTest = StoreTest;

// One ill-formed byte, a record cut off by a sync tool: no save replaces such a record file
// (the applications list has its own mending, application_changes_test.cpp). It is kept under a name of its own, beside the new
// one, and the answer names it.
TEST_F(AppDataDamageTest, ARecordThatCannotBeDecodedIsKeptBesideTheNewOne)
{
    struct Case {
        char const* name;
        std::string content;
        char const* cause;
    };
    for (auto const& [name, content, cause] : {
             Case { "Lebenslauf",
                 "Anna Muster\nK\xF6"
                 "chin EFZ\n",
                 "ungültige UTF-8-Zeichenfolge an Byte 14" },
             Case { "Stellenanzeige", "\xC3", "ungültige UTF-8-Zeichenfolge an Byte 1" },
             Case { "Profil", "{\"titel\":\"K\xC3\"}", "ungültige UTF-8-Zeichenfolge an Byte 12" },
             Case { "Profil", R"({"vorname":"Anna","nachname":"Mus)", "kein gültiges JSON" },
             Case { "CvMaker", "{\"vorname\":\"Anna\"} {}", "kein gültiges JSON" },
         }) {
        auto const folder = root() / "Benutzer" / "mein-profil";
        auto const path = folder / app_data_file_name(name);
        std::error_code ignored;
        for (auto const& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.path().filename().native().find("beschädigt") != std::string::npos)
                fs::remove(entry.path());
        }
        write_file(path, content);
        auto const kept = folder / (std::string(name) + ".beschädigt-" + local_date_today() + ".json");
        auto const message
            = [&](fs::path const& file) { return "Nicht lesbar, aufbewahrt als „" + file.string() + "“: " + cause; };

        // The JSON records' text is the page's to read; the load gives it back as it is.
        if (std::string_view(cause) == "kein gültiges JSON") {
            EXPECT_EQ(load_app_data(app(), name).value(), content) << name;
        } else {
            auto loaded = load_app_data(app(), name);
            ASSERT_FALSE(loaded) << name;
            EXPECT_EQ(loaded.error(), message(kept)) << name;
            EXPECT_EQ(read_file(kept), content) << name;
            EXPECT_FALSE(fs::exists(path)) << name;
            EXPECT_EQ(load_app_data(app(), name).value(), "") << name;
            write_file(path, content);
        }

        // The save keeps what stands there beside the new record and says where; a second
        // one of the same day takes the next free name.
        auto const first
            = fs::exists(kept) ? folder / (std::string(name) + ".beschädigt-" + local_date_today() + "-2.json") : kept;
        auto saved = save_app_data(app(), name, "[]");
        ASSERT_TRUE(saved) << name << ": " << saved.error();
        EXPECT_EQ(*saved, message(first)) << name;
        EXPECT_EQ(read_file(first), content) << name;
        EXPECT_EQ(read_file(path), "[]") << name;
        EXPECT_EQ(load_app_data(app(), name).value(), "[]") << name;
        EXPECT_EQ(save_app_data(app(), name, "[]").value(), std::nullopt) << name;
    }
}

// What the page writes for a record it holds nothing of, and what it writes at all, stays a
// record; only the JSON records are held to JSON.
TEST_F(AppDataDamageTest, BlankRecordsAndTheRawTextsAreNoDamage)
{
    for (auto name : { "Bewerbungen", "Profil", "CvMaker" }) {
        for (std::string text : { "", " \n", "[]", "[{\"id\":\"1\",\"a\":[1,2,{\"b\":null}]}]\n" }) {
            ASSERT_TRUE(save_app_data(app(), name, text)) << name;
            EXPECT_EQ(load_app_data(app(), name).value(), text) << name;
        }
    }
    // A byte-order mark (a text editor's) is skipped, and the load gives the record without
    // it, as the page's reader takes no mark.
    for (auto name : { "Profil", "CvMaker" }) {
        ASSERT_TRUE(save_app_data(app(), name, "\xEF\xBB\xBF{\"vorname\":\"Anna\"}")) << name;
        EXPECT_EQ(save_app_data(app(), name, "\xEF\xBB\xBF{}").value(), std::nullopt) << name;
        EXPECT_EQ(load_app_data(app(), name).value(), "{}") << name;
    }
    for (auto name : { "Lebenslauf", "Stellenanzeige" }) {
        ASSERT_TRUE(save_app_data(app(), name, "kein JSON { [")) << name;
        EXPECT_EQ(load_app_data(app(), name).value(), "kein JSON { [") << name;
    }
    for (auto const& entry : fs::directory_iterator(root() / "Benutzer" / "mein-profil"))
        EXPECT_EQ(entry.path().filename().native().find("beschädigt"), std::string::npos) << entry.path();
}

// A restore from a backup tool leaves a record of mode 000: its owner cannot read it. It is
// kept aside at the load, and the new record is one its owner reads and writes.
TEST(AppDataModes, ARecordItsOwnerCannotReadIsKeptAndTheNewOneIsReadable)
{
    auto run = merovant::testing::run_unprivileged([](fs::path const& home) {
        Findings findings;
        auto app = AppHandle::with_folders(home / "Dokumente", home / "AppData");
        auto const folder = home / "Dokumente" / "Merovant" / "Benutzer" / "mein-profil";
        findings.expect(bool(save_app_data(app, "Lebenslauf", "Anna Muster\nKöchin EFZ")), "the first save");
        auto const path = folder / "Lebenslauf.json";
        ::chmod(path.c_str(), 0);

        auto loaded = load_app_data(app, "Lebenslauf");
        auto const kept = folder / ("Lebenslauf.beschädigt-" + local_date_today() + ".json");
        findings.expect(!loaded
                && loaded.error()
                    == "Nicht lesbar, aufbewahrt als „" + kept.string() + "“: Keine Berechtigung (os error 13)",
            "the load names the kept file: " + (loaded ? *loaded : loaded.error()));
        findings.expect(fs::exists(kept) && mode_of(kept) == 0, "the kept file is there as it was");
        findings.expect(!fs::exists(path), "the record's place is free");

        findings.expect(bool(save_app_data(app, "Lebenslauf", "neu")), "the save after it");
        findings.expect(mode_of(path) == 0600, "the new record is the owner's to read and write");
        auto again = load_app_data(app, "Lebenslauf");
        findings.expect(again && *again == "neu", "and gives the text back");

        // Shut again and saved over without a load: kept all the same, and named.
        ::chmod(path.c_str(), 0);
        auto saved = save_app_data(app, "Lebenslauf", "neuer");
        auto const second = folder / ("Lebenslauf.beschädigt-" + local_date_today() + "-2.json");
        findings.expect(saved
                && *saved == "Nicht lesbar, aufbewahrt als „" + second.string() + "“: Keine Berechtigung (os error 13)",
            "the save names the kept file: " + (saved ? saved->value_or("nothing") : saved.error()));
        findings.expect(fs::exists(second) && mode_of(second) == 0 && mode_of(path) == 0600, "and writes a new record");

        // Readable but not writable: replaced, with its owner's write added.
        ::chmod(path.c_str(), 0440);
        findings.expect(bool(save_app_data(app, "Lebenslauf", "neuer")), "a save over a read-only record");
        findings.expect(mode_of(path) == 0640, "keeps the group's read and gives the owner write");
        return findings.text;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.failures, "");
}

// A save is done only when the file gives back what was sent.
TEST(AppDataModes, ASaveThatCannotBeReadBackIsAFailure)
{
    auto run = merovant::testing::run_unprivileged([](fs::path const& home) {
        Findings findings;
        auto const path = home / "Profil.json";
        findings.expect(bool(write_record(path, "{}")), "a record that reads back");
        write_file(path, "{}");
        ::chmod(path.c_str(), 0);
        auto back = read_back(path, "{}");
        findings.expect(!back
                && back.error()
                    == "Speichern fehlgeschlagen: gespeicherte Datei nicht wieder lesbar: Keine Berechtigung (os error "
                       "13)",
            "an unreadable file: " + (back ? std::string("read") : back.error()));
        ::chmod(path.c_str(), 0600);
        back = read_back(path, "{\"vorname\":\"Anna\"}");
        findings.expect(
            !back && back.error() == "Speichern fehlgeschlagen: gespeicherte Datei weicht vom gesendeten Text ab",
            "another text: " + (back ? std::string("read") : back.error()));
        return findings.text;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.failures, "");
}

}

}
