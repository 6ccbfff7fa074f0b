#include "docs/account_lock.h"
#include "docs/accounts.h"
#include "docs/app_data.h"
#include "docs/application_changes.h"
#include "docs/reset.h"
#include "docs/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovant::docs::store_tests {

namespace {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

Json record(std::string_view id, std::string_view firma)
{
    return Json { { "id", id }, { "titel", "Köchin" }, { "status", "beworben" }, { "firma", firma } };
}

std::string changes(std::initializer_list<std::pair<Json, Json>> list)
{
    Json out = Json::array();
    for (auto const& [before, after] : list)
        out.push_back(Json { { "before", before }, { "after", after } });
    return json::dump_compact(out);
}

Json none() { return Json(); }

// The list as its files on disk hold it, read without the store: "Bewerbungen.json" with
// the journal's whole lines put in.
Json on_disk(fs::path const& folder)
{
    std::vector<StoredRecord> records;
    if (fs::exists(folder / "Bewerbungen.json"))
        records = read_list(read_file(folder / "Bewerbungen.json")).value();
    if (fs::exists(folder / "Bewerbungen.journal.jsonl")) {
        auto const journal = read_file(folder / "Bewerbungen.journal.jsonl");
        for (std::size_t at = 0, end; (end = journal.find('\n', at)) != std::string::npos; at = end + 1) {
            auto const line = parse_application_changes(journal.substr(at, end - at)).value();
            for (auto const& change : line)
                apply(records, change);
        }
    }
    return *json::parse(list_text(records));
}

// The files of the folder kept aside as damaged, by name, with their content.
std::map<std::string, std::string> kept_files(fs::path const& folder)
{
    std::map<std::string, std::string> kept;
    for (auto const& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().native().find("beschädigt") != std::string::npos)
            kept[entry.path().filename().string()] = read_file(entry.path());
    }
    return kept;
}

class ApplicationChangesTest : public StoreTest {
protected:
    ApplicationChangesTest() { forget_saved_applications(); }

    fs::path file() const { return account() / "Bewerbungen.json"; }
    Json stored() const { return on_disk(account()); }
    Json loaded() const { return *json::parse(load_app_data(app(), "Bewerbungen").value()); }
    void store(Json const& list) { ASSERT_TRUE(save_app_data(app(), "Bewerbungen", json::dump_compact(list))); }
    void clear_folder()
    {
        for (auto const& entry : fs::directory_iterator(account()))
            fs::remove_all(entry.path());
        forget_saved_applications();
    }
};

}

// Each change touches its own record; one sent again or older than the file leaves the list
// as it is, so a lost answer or an old journal never files a record twice or undoes an edit.
TEST_F(ApplicationChangesTest, AppliesEachChangeWhereTheListStillHoldsWhatThePageSaw)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG"), b2 = record("2", "Beta & Co"),
               c = record("3", "Gamma AG");
    struct Case {
        char const* what;
        Json list;
        std::string changes;
        Json expected;
    };
    Case const cases[] = {
        { "a new record goes to the front", Json { a }, changes({ { none(), b } }), Json { b, a } },
        { "a new record sent again is kept once", Json { b, a }, changes({ { none(), b } }), Json { b, a } },
        { "an edit replaces the record in its place", Json { c, b, a }, changes({ { b, b2 } }), Json { c, b2, a } },
        { "an edit sent again changes nothing", Json { c, b2, a }, changes({ { b, b2 } }), Json { c, b2, a } },
        { "an edit older than the file is left out", Json { c, b2, a }, changes({ { b, record("2", "alt") } }),
            Json { c, b2, a } },
        { "a removal takes the record out", Json { c, b, a }, changes({ { b, none() } }), Json { c, a } },
        { "a removal sent again removes nothing more", Json { c, a }, changes({ { b, none() } }), Json { c, a } },
        { "of two records with one id only the one seen goes", Json { b2, b, a }, changes({ { b, none() } }),
            Json { b2, a } },
        { "changes apply in their order", Json { a }, changes({ { none(), b }, { b, b2 }, { a, none() } }),
            Json { b2 } },
    };
    for (auto const& [what, list, sent, expected] : cases) {
        store(list);
        ASSERT_TRUE(save_application_changes(app(), sent)) << what;
        EXPECT_EQ(stored(), expected) << what;
        EXPECT_EQ(loaded(), expected) << what;
        EXPECT_EQ(read_file(file()), json::dump_compact(expected)) << what;
        EXPECT_EQ(mode_of(file()), 0600u) << what;
    }
}

// The page's own records come back as it wrote them: the list the store writes reads as
// JSON with every field of every record, also those the store knows nothing of.
TEST_F(ApplicationChangesTest, StartsAnEmptyListAndKeepsEveryField)
{
    Json full = record("7", "Hotel Adler, Grindelwald");
    full["job"] = "Koch 100%\n«Ihre Aufgaben» — \"alles\" \u2028 \x01";
    full["zuweisung"] = true;
    full["unbekannt"] = Json { { "x", 1 } };
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), full } })));
    EXPECT_EQ(stored(), Json { full });
    EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), json::dump_compact(Json { full }));
}

// A file written behind the store's back (a whole-list save, another program) is read anew.
TEST_F(ApplicationChangesTest, ReadsAFileChangedSinceItsLastWrite)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG");
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), a } })));
    store(Json { b, a, record("9", "Zeta AG") });
    ASSERT_TRUE(save_application_changes(app(), changes({ { a, none() } })));
    EXPECT_EQ(stored(), (Json { b, record("9", "Zeta AG") }));

    // Put in place by another program within the same tick of the clock, with the same size:
    // the times and the size are those of the list the store knows.
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), a } })));
    struct stat written { };
    ASSERT_EQ(::stat(file().c_str(), &written), 0);
    auto const outside = json::dump_compact(Json { record("1", "Alpha AX"), b, record("9", "Zeta AG") });
    ASSERT_EQ(outside.size(), static_cast<std::size_t>(written.st_size));
    write_file(account() / "von-aussen.json", outside);
    fs::rename(account() / "von-aussen.json", file());
    timespec const times[2] = { written.st_atim, written.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);
    ASSERT_TRUE(save_application_changes(app(), changes({ { b, none() } })));
    EXPECT_EQ(stored(), (Json { record("1", "Alpha AX"), record("9", "Zeta AG") }));
}

// A text of changes that does not read is refused in German, and changes nothing.
TEST_F(ApplicationChangesTest, RefusesBadChangesInGerman)
{
    struct Case {
        char const* changes;
        char const* message;
    };
    for (auto [changes, message] : {
             Case { "", "Speichern fehlgeschlagen: die Änderungen sind kein gültiges JSON" },
             Case { "[", "Speichern fehlgeschlagen: die Änderungen sind kein gültiges JSON" },
             Case { "{}", "Speichern fehlgeschlagen: die Änderungen sind keine Liste" },
             Case { "[1]", "Speichern fehlgeschlagen: eine Änderung ist kein Objekt mit „before“ und „after“" },
             Case { R"([{"before":"x"}])", "Speichern fehlgeschlagen: eine Bewerbung in den Änderungen ist kein Objekt" },
         }) {
        auto saved = save_application_changes(app(), changes);
        ASSERT_FALSE(saved) << changes;
        EXPECT_EQ(saved.error(), message) << changes;
        EXPECT_EQ(note_pending_changes(app(), changes).error(), message) << changes;
    }
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.journal.jsonl"));
}

// A stored list that does not read is never written over: it is kept aside with every
// byte, as any damaged record file; every record before and after the damage stays the
// list's, or, when none reads, the previous version stands in; the answer names the kept
// file and says how many records could not be read.
TEST_F(ApplicationChangesTest, KeepsADamagedListAsideWithEveryRecordThatStillReads)
{
    Json three = Json::array();
    for (auto id : { "3", "2", "1" })
        three.push_back(record(id, std::string("Firma ") + id));
    auto const text = json::dump_compact(three);
    auto const second = text.find("{\"id\":\"2\"");
    struct Case {
        char const* what;
        std::string damaged;
        // Saved whole before the damage: what the previous version holds.
        std::optional<Json> before;
        char const* cause;
        Json readable;
        std::string summary;
    };
    auto previous_summary = [&](std::size_t count) {
        return "; keine Bewerbung darin lesbar, es gilt der letzte lesbare Stand „"
            + (account() / "Bewerbungen.vorher.json").string() + "“ mit " + std::to_string(count) + " Bewerbungen";
    };
    std::string byte = text;
    byte[text.find("Firma 2") + 1] = '\xFF';
    Case const cases[] = {
        { "one byte that is no UTF-8", byte, std::nullopt, "ungültige UTF-8-Zeichenfolge an Byte",
            Json { three[0], three[2] }, "; 2 Bewerbungen übernommen, 1 nicht lesbar" },
        { "a quote lost in the middle", text.substr(0, second + 8) + text.substr(second + 9), std::nullopt,
            "kein gültiges JSON", Json { three[0], three[2] }, "; 2 Bewerbungen übernommen, 1 nicht lesbar" },
        { "a cut end", text.substr(0, text.size() - 20), std::nullopt, "kein gültiges JSON",
            Json { three[0], three[1] }, "; 2 Bewerbungen übernommen, 1 nicht lesbar" },
        { "a byte-order mark before a cut end", "\xEF\xBB\xBF" + text.substr(0, second + 3), std::nullopt,
            "kein gültiges JSON", Json { three[0] }, "; 1 Bewerbung übernommen, 1 nicht lesbar" },
        { "an object in place of the list", json::dump_compact(three[1]), std::nullopt, "kein gültiges JSON",
            Json { three[1] }, "; 1 Bewerbung übernommen, 0 nicht lesbar" },
        { "an empty file", "", Json { three[1], three[2] }, "leere Datei", Json { three[1], three[2] },
            previous_summary(2) },
        { "nothing readable", std::string("\x00\x01 kaputt", 9), Json { three[2], three[1] }, "kein gültiges JSON",
            Json { three[2], three[1] }, previous_summary(2) },
        { "nothing readable and no previous version", "[{\"id\":", std::nullopt, "kein gültiges JSON",
            Json::array(), "; 0 Bewerbungen übernommen, 1 nicht lesbar" },
    };
    for (auto const& [what, damaged, before, cause, readable, summary] : cases) {
        clear_folder();
        if (before) {
            store(*before);
            store(three);
        }
        write_file(file(), damaged);
        auto loaded_first = load_app_data(app(), "Bewerbungen");
        ASSERT_FALSE(loaded_first) << what;
        auto const kept = account() / ("Bewerbungen.beschädigt-" + local_date_today() + ".json");
        EXPECT_TRUE(loaded_first.error().starts_with("Nicht lesbar, aufbewahrt als „" + kept.string() + "“: " + cause))
            << what << ": " << loaded_first.error();
        EXPECT_TRUE(loaded_first.error().ends_with(summary)) << what << ": " << loaded_first.error();
        EXPECT_EQ(kept_files(account()), (std::map<std::string, std::string> { { kept.filename().string(), damaged } }))
            << what;
        // The next load gives the list that took the damaged one's place, which the page shows.
        EXPECT_EQ(loaded(), readable) << what;
        EXPECT_EQ(*json::parse(read_file(file())), readable) << what;
        // And the next change goes into it.
        ASSERT_EQ(save_application_changes(app(), changes({ { none(), record("4", "Neu AG") } })).value(), std::nullopt)
            << what;
        Json expected = readable;
        expected.insert(expected.begin(), record("4", "Neu AG"));
        EXPECT_EQ(stored(), expected) << what;
    }
}

// A list found damaged by a change (written behind the store's back while it ran) is mended
// in the same way, and the change goes into the mended list.
TEST_F(ApplicationChangesTest, AChangeMendsADamagedListAndSaysSo)
{
    auto const a = record("1", "Alpha AG");
    store(Json { a });
    write_file(file(), json::dump_compact(Json { a }) + "x");
    auto saved = save_application_changes(app(), changes({ { none(), record("2", "Beta AG") } }));
    ASSERT_TRUE(saved && *saved) << (saved ? "nothing" : saved.error());
    EXPECT_TRUE((*saved)->ends_with("“: kein gültiges JSON; 1 Bewerbung übernommen, 1 nicht lesbar")) << **saved;
    EXPECT_EQ(stored(), (Json { record("2", "Beta AG"), a }));
    // A folder in the list's place is no list the store can write: nothing is answered.
    clear_folder();
    fs::create_directory(file());
    auto refused = save_application_changes(app(), changes({ { none(), record("2", "Beta AG") } }));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Speichern fehlgeschlagen: Pfad ist ein Ordner (os error 21)");
}

TEST_F(ApplicationChangesTest, FollowsTheActiveAccount)
{
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), record("1", "Eins AG") } })));
    ASSERT_TRUE(create_user(app(), "Zwei"));
    ASSERT_TRUE(switch_user(app(), "zwei", std::nullopt));
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), record("2", "Zwei AG") } })));
    EXPECT_EQ(on_disk(root() / "Benutzer" / "mein-profil"), Json { record("1", "Eins AG") });
    EXPECT_EQ(stored(), Json { record("2", "Zwei AG") });
}

// Calls from many threads at once: every record is written, each once, and no call returns
// before its change is on disk.
TEST_F(ApplicationChangesTest, CallsSideBySideAreAllWritten)
{
    constexpr int threads = 8, per_thread = 25;
    std::vector<std::thread> running;
    std::atomic<int> failures { 0 };
    for (int thread = 0; thread < threads; ++thread) {
        running.emplace_back([&, thread] {
            for (int index = 0; index < per_thread; ++index) {
                auto id = std::to_string(thread * 1000 + index);
                if (!save_application_changes(app(), changes({ { none(), record(id, "Firma " + id) } })))
                    ++failures;
                auto list = on_disk(file().parent_path());
                bool found = false;
                for (auto const& entry : list)
                    found = found || entry["id"] == id;
                if (!found)
                    ++failures;
            }
        });
    }
    for (auto& thread : running)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    auto list = stored();
    std::set<std::string> ids;
    for (auto const& entry : list)
        ids.insert(entry["id"].get<std::string>());
    EXPECT_EQ(list.size(), std::size_t(threads * per_thread));
    EXPECT_EQ(ids.size(), std::size_t(threads * per_thread));
}

// A whole list saved, or the list removed by a reset, while a change is written: the change
// goes into what the other left or comes before it, and never writes the list from before
// back over it. The change starts at a later moment of the other each round.
TEST_F(ApplicationChangesTest, AWholeListSaveOrAResetBesideAChangeIsNeverWrittenOver)
{
    Json list = Json::array();
    for (int index = 0; index < 300; ++index)
        list.push_back(record(std::to_string(index), std::string(400, 'x')));
    Json saved = list;
    saved.insert(saved.begin(), record("gespeichert", "Whole AG"));
    auto const saved_text = json::dump_compact(saved);
    struct Case {
        char const* what;
        std::function<void()> other;
        // Whether the file holds what the other left (with the change or without it).
        std::function<bool()> holds;
    };
    Case const cases[] = {
        { "a whole-list save", [&] { EXPECT_TRUE(save_app_data(app(), "Bewerbungen", saved_text)); },
            [&] {
                auto const now = stored();
                return std::ranges::any_of(now, [](Json const& entry) { return entry["id"] == "gespeichert"; });
            } },
        { "a reset", [&] { EXPECT_TRUE(reset_all_data(app(), std::nullopt, SavedData::Clear)); },
            [&] { return !fs::exists(file()) || stored() == Json { record("neu", "Neu AG") }; } },
    };
    auto const change = [&] {
        EXPECT_TRUE(save_application_changes(app(), changes({ { none(), record("neu", "Neu AG") } })));
    };
    auto const timed = [](std::function<void()> const& body) {
        auto const began = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    };
    for (auto const& [what, other, holds] : cases) {
        store(list);
        auto const other_takes = timed(other);
        store(list);
        auto const change_takes = timed(change);
        // From the change well ahead of the other to the other well ahead of the change.
        constexpr int rounds = 80;
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            auto const offset = -change_takes * 3 / 2 + (change_takes + other_takes) * 3 * round / (2 * rounds);
            store(list);
            ASSERT_TRUE(save_application_changes(app(), changes({ { none(), record("warm", "Warm AG") } })));
            std::atomic<int> ready { 0 };
            auto side_by_side = [&](std::chrono::microseconds later, std::function<void()> body) {
                return std::thread([&ready, later, body] {
                    ++ready;
                    while (ready.load() < 2) {
                    }
                    auto const start = std::chrono::steady_clock::now();
                    while (std::chrono::steady_clock::now() - start < later) {
                    }
                    body();
                });
            };
            auto first = side_by_side(std::max(-offset, std::chrono::microseconds(0)), other);
            auto second = side_by_side(std::max(offset, std::chrono::microseconds(0)), change);
            first.join();
            second.join();
            lost += holds() ? 0 : 1;
        }
        EXPECT_EQ(lost, 0) << what;
    }
}

// A change costs its record's worth: it goes into the journal, and the list itself is
// written only when the journal is folded into it, at the next start. The list before
// becomes the previous version, one generation of it.
TEST_F(ApplicationChangesTest, AChangeGoesIntoTheJournalAndAStartFoldsIt)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG"), c = record("3", "Gamma AG");
    store(Json { a });
    EXPECT_EQ(loaded(), Json { a });
    auto const before = read_file(file());
    struct stat listed { };
    ASSERT_EQ(::stat(file().c_str(), &listed), 0);
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), b } })));
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), c } })));
    struct stat after { };
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, listed.st_ino);
    EXPECT_EQ(read_file(file()), before);
    EXPECT_EQ(read_file(account() / "Bewerbungen.journal.jsonl"),
        changes({ { none(), b } }) + "\n" + changes({ { none(), c } }) + "\n");
    EXPECT_EQ(stored(), (Json { c, b, a }));

    // The next start folds the journal into the list, and the list before is the previous
    // version; the start after keeps only that one generation.
    forget_saved_applications();
    EXPECT_EQ(loaded(), (Json { c, b, a }));
    EXPECT_EQ(read_file(file()), json::dump_compact(Json { c, b, a }));
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.journal.jsonl"));
    EXPECT_EQ(read_file(account() / "Bewerbungen.vorher.json"), before);
    ASSERT_TRUE(save_application_changes(app(), changes({ { c, none() } })));
    EXPECT_EQ(loaded(), (Json { b, a }));
    EXPECT_EQ(read_file(account() / "Bewerbungen.vorher.json"), json::dump_compact(Json { c, b, a }));
    EXPECT_EQ(mode_of(account() / "Bewerbungen.vorher.json"), 0600u);
    // A whole list saved keeps the list before it too; an empty one empties it on purpose.
    store(Json { a });
    EXPECT_EQ(read_file(account() / "Bewerbungen.vorher.json"), json::dump_compact(Json { b, a }));
    ASSERT_TRUE(save_app_data(app(), "Bewerbungen", ""));
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.vorher.json"));
    EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), "");
}

// A write cut off by the program's end leaves half a line at the journal's end: it was never
// answered, so it is no change, and the next change follows the last whole line.
TEST_F(ApplicationChangesTest, AHalfLineAtTheJournalsEndIsNoChange)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG");
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), a } })));
    auto const journal = account() / "Bewerbungen.journal.jsonl";
    auto const whole = read_file(journal);
    auto const cut = changes({ { none(), record("9", "Halb AG") } });
    write_file(journal, whole + cut.substr(0, cut.size() / 2));
    forget_saved_applications();
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), b } })));
    EXPECT_EQ(read_file(journal), whole + changes({ { none(), b } }) + "\n");
    EXPECT_EQ(loaded(), (Json { b, a }));
}

// Half an emoji (a text cut by UTF-16 units) reads as U+FFFD wherever it stands: in a list
// saved whole, in a change and in the profile. No record is kept aside for it, and a change
// of such a record finds it.
TEST_F(ApplicationChangesTest, ALoneSurrogateReadsAsTheReplacementCharacter)
{
    std::string const half = R"({"id":"1","titel":"Köchin \ud83d","status":"beworben"})";
    Json const read_as { { "id", "1" }, { "titel", "Köchin \xEF\xBF\xBD" }, { "status", "beworben" } };
    ASSERT_EQ(save_app_data(app(), "Bewerbungen", "[" + half + "]").value(), std::nullopt);
    EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), "[" + half + "]");
    auto changed = read_as;
    changed["status"] = "Absage";
    auto const sent = R"([{"before":)" + half + R"(,"after":{"id":"1","titel":"Köchin \ud83d","status":"Absage"}}])";
    ASSERT_EQ(save_application_changes(app(), sent).value(), std::nullopt);
    EXPECT_EQ(stored(), Json { changed });
    ASSERT_EQ(save_application_changes(app(), R"([{"before":null,"after":{"id":"\udc00x"}}])").value(), std::nullopt);
    EXPECT_EQ(loaded()[0]["id"], "\xEF\xBF\xBDx");
    ASSERT_EQ(save_app_data(app(), "Profil", R"({"vorname":"Anna \ud83d","nachname":"Muster"})").value(), std::nullopt);
    EXPECT_EQ(active_profile_name(app()), "Anna \xEF\xBF\xBD Muster");
    EXPECT_EQ(save_app_data(app(), "Profil", "{}").value(), std::nullopt);
    EXPECT_TRUE(kept_files(account()).empty());
}

// A byte-order mark before a record (a text editor on another system adds one) is skipped:
// the list and the profile are read as they are, and nothing is kept aside.
TEST_F(ApplicationChangesTest, AByteOrderMarkIsSkipped)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG");
    write_file(file(), "\xEF\xBB\xBF" + json::dump_compact(Json { a }));
    EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), json::dump_compact(Json { a }));
    ASSERT_EQ(save_application_changes(app(), changes({ { none(), b } })).value(), std::nullopt);
    EXPECT_EQ(loaded(), (Json { b, a }));
    write_file(account() / "Profil.json", "\xEF\xBB\xBF{\"vorname\":\"Anna\"}");
    EXPECT_EQ(load_app_data(app(), "Profil").value(), "{\"vorname\":\"Anna\"}");
    EXPECT_EQ(active_profile_name(app()), "Anna");
    EXPECT_EQ(save_app_data(app(), "Profil", "{}").value(), std::nullopt);
    EXPECT_TRUE(kept_files(account()).empty());
}

// The page notes the changes it sends before it sends them; the next start puts them into
// the list, as the page would send them again, and lets the note go.
TEST_F(ApplicationChangesTest, TheNextStartPutsThePagesNoteIntoTheList)
{
    auto const a = record("1", "Alpha AG"), b = record("2", "Beta AG");
    store(Json { a });
    auto const note = account() / "Bewerbungen.offen.json";
    ASSERT_TRUE(note_pending_changes(app(), changes({ { none(), b }, { a, none() } })));
    EXPECT_EQ(mode_of(note), 0600u);
    ASSERT_TRUE(note_pending_changes(app(), "[]"));
    EXPECT_FALSE(fs::exists(note));
    ASSERT_TRUE(note_pending_changes(app(), changes({ { none(), b }, { a, none() } })));
    EXPECT_EQ(loaded(), Json { b });
    EXPECT_FALSE(fs::exists(note));
    EXPECT_EQ(read_file(file()), json::dump_compact(Json { b }));
    // Sent again after all, the changes change nothing more.
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), b }, { a, none() } })));
    EXPECT_EQ(loaded(), Json { b });
}

// Another program that holds the account's lock for the whole wait is named in German.
TEST_F(ApplicationChangesTest, ABusyAccountIsNamedAfterTheWait)
{
    auto const folder = account();
    int held = ::open((folder / ".sperre").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    auto taken = AccountLock::take(folder, std::chrono::milliseconds(30));
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error(),
        "Ein anderes Kestrune-Programm schreibt seit 5 Sekunden in die Daten dieses Kontos. Bitte versuche es gleich "
        "noch einmal.");
    ::close(held);
    EXPECT_TRUE(AccountLock::take(folder, std::chrono::milliseconds(30)));
}

namespace {

// A child process that writes one line to its pipe for each change the store answered.
struct Child {
    pid_t pid = -1;
    int answers = -1;
};

Child fork_writer(std::function<void(FILE* answers)> const& body)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_ends[0]);
        FILE* answers = ::fdopen(pipe_ends[1], "w");
        body(answers);
        std::fclose(answers);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    return { pid, pipe_ends[0] };
}

// The next answered id of a child, or nothing once it has ended.
std::optional<std::string> next_answer(FILE* answers)
{
    char line[64];
    if (!std::fgets(line, sizeof line, answers))
        return std::nullopt;
    std::string id(line);
    if (!id.empty() && id.back() == '\n')
        id.pop_back();
    return id;
}

std::set<std::string> ids_of(Json const& list)
{
    std::set<std::string> ids;
    for (auto const& entry : list)
        ids.insert(entry["id"].get<std::string>());
    return ids;
}

}

// Programs at once (the window and merovant-invoke, each a process of its own), each adding
// records, some starting anew in between: every change answered is there afterwards, once.
TEST_F(ApplicationChangesTest, ProgramsAtOnceLoseNoAnsweredChange)
{
    store(Json { record("0", "Start AG") });
    constexpr int programs = 6, per_program = 12;
    std::vector<Child> children;
    for (int program = 0; program < programs; ++program) {
        children.push_back(fork_writer([&, program](FILE* answers) {
            forget_saved_applications();
            for (int index = 0; index < per_program; ++index) {
                auto const id = std::to_string(program * 100 + index + 1);
                // Every third round the program starts anew: it loads the list (and folds the
                // journal), as a fresh merovant-invoke or a window's start does.
                if (index % 3 == 2 && !load_app_data(app(), "Bewerbungen"))
                    continue;
                if (save_application_changes(app(), changes({ { none(), record(id, "Firma " + id) } }))) {
                    std::fprintf(answers, "%s\n", id.c_str());
                    std::fflush(answers);
                }
            }
        }));
    }
    std::set<std::string> answered { "0" };
    for (auto const& child : children) {
        FILE* answers = ::fdopen(child.answers, "r");
        while (auto id = next_answer(answers))
            answered.insert(*id);
        std::fclose(answers);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(answered.size(), std::size_t(programs * per_program + 1));
    auto const list = loaded();
    EXPECT_EQ(list.size(), answered.size());
    EXPECT_EQ(ids_of(list), answered);
}

// A program killed at any moment of its saves: every change it saw answered is there, and
// the list reads.
TEST_F(ApplicationChangesTest, AKillAtAnyMomentLosesNoAnsweredChange)
{
    Json list = Json::array();
    for (int index = 0; index < 200; ++index)
        list.push_back(record("alt-" + std::to_string(index), std::string(500, 'x')));
    store(list);
    std::set<std::string> answered = ids_of(list);
    for (int round = 0; round < 12; ++round) {
        auto child = fork_writer([&, round](FILE* answers) {
            forget_saved_applications();
            for (int index = 0;; ++index) {
                if (index % 7 == 6)
                    (void)load_app_data(app(), "Bewerbungen");
                auto const id = std::to_string(round * 1000 + index);
                if (save_application_changes(app(), changes({ { none(), record(id, std::string(3000, 'y')) } }))) {
                    std::fprintf(answers, "%s\n", id.c_str());
                    std::fflush(answers);
                }
            }
        });
        FILE* answers = ::fdopen(child.answers, "r");
        // Killed after a few answers, a few more each round, wherever its save then stands.
        for (int seen = 0; seen < 3 + round; ++seen) {
            if (auto id = next_answer(answers))
                answered.insert(*id);
        }
        ::kill(child.pid, SIGKILL);
        while (auto id = next_answer(answers))
            answered.insert(*id);
        std::fclose(answers);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        forget_saved_applications();
        auto const now = load_app_data(app(), "Bewerbungen");
        ASSERT_TRUE(now) << now.error();
        auto const ids = ids_of(*json::parse(*now));
        for (auto const& id : answered)
            EXPECT_TRUE(ids.contains(id)) << "round " << round << ": " << id;
    }
    EXPECT_TRUE(kept_files(account()).empty());
}

}
