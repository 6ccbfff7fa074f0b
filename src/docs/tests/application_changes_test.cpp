#include "docs/accounts.h"
#include "docs/app_data.h"
#include "docs/application_changes.h"
#include "docs/reset.h"
#include "docs/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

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

class ApplicationChangesTest : public StoreTest {
protected:
    ApplicationChangesTest() { forget_saved_applications(); }

    fs::path file() const { return account() / "Bewerbungen.json"; }
    Json stored() const { return *json::parse(read_file(file())); }
    void store(Json const& list) { ASSERT_TRUE(save_app_data(app(), "Bewerbungen", json::dump_compact(list))); }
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
    // the times and the size are those of the store's own write.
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

// A stored list that does not read is never written over: it is kept aside with every
// byte, as any damaged record file, and the answer names it.
TEST_F(ApplicationChangesTest, RefusesBadChangesAndKeepsAnUnreadableListAside)
{
    for (auto bad : { "", "{}", "[1]", R"([{"before":"x"}])", "[" }) {
        auto saved = save_application_changes(app(), bad);
        ASSERT_FALSE(saved) << bad;
        EXPECT_TRUE(saved.error().starts_with("Speichern fehlgeschlagen: ")) << saved.error();
    }
    int round = 0;
    for (std::string damaged : { std::string("[{\"id\":\"1\""), std::string("{\"id\":\"1\"}"), std::string("[\"\xFF\"]") }) {
        for (auto const& entry : fs::directory_iterator(account()))
            fs::remove(entry.path());
        write_file(file(), damaged);
        forget_saved_applications();
        auto const id = std::to_string(++round);
        auto saved = save_application_changes(app(), changes({ { none(), record(id, "Beta AG") } }));
        ASSERT_TRUE(saved) << saved.error();
        ASSERT_TRUE(saved->has_value()) << damaged;
        EXPECT_TRUE((*saved)->starts_with("Nicht lesbar, aufbewahrt als „")) << **saved;
        EXPECT_EQ(stored(), Json { record(id, "Beta AG") });
        std::vector<std::string> kept;
        for (auto const& entry : fs::directory_iterator(account())) {
            if (entry.path() != file())
                kept.push_back(read_file(entry.path()));
        }
        EXPECT_EQ(kept, std::vector<std::string> { damaged });
    }
    fs::remove(file());
    fs::create_directory(file());
    auto saved = save_application_changes(app(), changes({ { none(), record("2", "Beta AG") } }));
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().starts_with("Speichern fehlgeschlagen: ")) << saved.error();
}

TEST_F(ApplicationChangesTest, FollowsTheActiveAccount)
{
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), record("1", "Eins AG") } })));
    ASSERT_TRUE(create_user(app(), "Zwei"));
    ASSERT_TRUE(switch_user(app(), "zwei", std::nullopt));
    ASSERT_TRUE(save_application_changes(app(), changes({ { none(), record("2", "Zwei AG") } })));
    EXPECT_EQ(*json::parse(read_file(root() / "Benutzer" / "mein-profil" / "Bewerbungen.json")),
        Json { record("1", "Eins AG") });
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
                auto list = *json::parse(read_file(file()));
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

}
