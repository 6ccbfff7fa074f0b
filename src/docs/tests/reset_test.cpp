/*
 * Tests reset_all_data, which clears an account's saved files, either deleting them or moving them
 * into a "Meine Bewerbungsunterlagen" folder inside a chosen backup folder. It also forgets the
 * document kind and text caches. SetUp stores two saved files, records one document, and writes
 * cache files, including another account's map that must survive. The tests check the summary
 * returned (files removed, files moved, where they went), cross-file-system moves, files that
 * cannot be moved, backup folders that cannot be made, and the change journal that belongs to the
 * application list.
 */
#include "docs/reset.h"

#include "docs/app_data.h"
#include "docs/application_changes.h"
#include "docs/tests/import_scan_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace merovant;
using namespace merovant::docs;
namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

namespace {

class ResetTest : public docs::testing::AccountTest {
protected:
    void SetUp() override
    {
        // These two are the files a plain reset counts, giving the removed or moved count of 2 in
        // the tests below.
        write_file(account() / "Bewerbungen.json", "[1]");
        write_file(account() / "Profil.json", R"({"vorname":"Peter"})");
        record_document(app(), "cv.pdf", "lebenslauf", "Text");
        write_file(app_data() / "merovant_doc_kinds.json", "{}");
        write_file(app_data() / "merovant_doc_text.json", "{}");
        // Belongs to another account, so no reset here may remove it.
        write_file(app_data() / "merovant_andere_doc_kinds.json", "{}");
    }

    // Needs all four files gone; cache_is_whole needs all four present. A partial state satisfies
    // neither.
    bool cache_is_gone() const
    {
        return !fs::exists(app_data() / kinds_map_file_name("mein-profil"))
            && !fs::exists(app_data() / text_cache_file_name("mein-profil"))
            && !fs::exists(app_data() / "merovant_doc_kinds.json")
            && !fs::exists(app_data() / "merovant_doc_text.json");
    }

    bool cache_is_whole() const
    {
        return fs::exists(app_data() / kinds_map_file_name("mein-profil"))
            && fs::exists(app_data() / text_cache_file_name("mein-profil"))
            && fs::exists(app_data() / "merovant_doc_kinds.json") && fs::exists(app_data() / "merovant_doc_text.json");
    }

    // Compares the JSON text, which also checks the key order and that moved_to is null when
    // nothing went to a backup.
    static std::string dump(ResetSummary const& summary) { return to_json(summary).dump(); }
};

TEST_F(ResetTest, KeepingTheSavedDataOnlyForgetsTheDocumentCache)
{
    // With SavedData::Keep the backup folder is ignored: it is not created, nothing is counted and
    // moved_to stays null, but the cache is still forgotten.
    auto summary = reset_all_data(app(), (scratch() / "Sicherung").native(), SavedData::Keep);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(dump(*summary), R"({"files_removed":0,"files_moved":0,"moved_to":null})");
    EXPECT_FALSE(fs::exists(scratch() / "Sicherung"));
    EXPECT_TRUE(fs::exists(account() / "Bewerbungen.json"));
    EXPECT_TRUE(fs::exists(account() / "Profil.json"));
    EXPECT_TRUE(cache_is_gone());
    // Other accounts' maps and the stored documents stay.
    EXPECT_TRUE(fs::exists(app_data() / "merovant_andere_doc_kinds.json"));
    EXPECT_TRUE(fs::exists(originals()));
    EXPECT_TRUE(kinds().empty());
}

TEST_F(ResetTest, WithoutABackupFolderTheSavedDataIsDeleted)
{
    // No folder and a folder of blanks only both mean no backup, so both files are deleted and
    // counted as removed.
    for (std::optional<std::string> move_to : { std::optional<std::string>(), std::optional<std::string>(" \t ") }) {
        write_file(account() / "Bewerbungen.json", "[1]");
        write_file(account() / "Profil.json", "{}");
        auto summary = reset_all_data(app(), move_to, SavedData::Clear);
        ASSERT_TRUE(summary.has_value()) << summary.error();
        EXPECT_EQ(dump(*summary), R"({"files_removed":2,"files_moved":0,"moved_to":null})");
        EXPECT_FALSE(fs::exists(account() / "Bewerbungen.json"));
        EXPECT_FALSE(fs::exists(account() / "Profil.json"));
        EXPECT_TRUE(cache_is_gone());
    }
    write_file(account() / "Profil.json", "{}");
    // Only Profil.json exists, so the count is 1, not 2.
    auto only_profile = reset_all_data(app(), std::nullopt, SavedData::Clear);
    ASSERT_TRUE(only_profile.has_value());
    EXPECT_EQ(only_profile->files_removed, 1u);
}

TEST_F(ResetTest, MovesTheSavedDataIntoTheBackupFolder)
{
    auto chosen = scratch() / "Sicherung";
    auto backup = chosen / "Meine Bewerbungsunterlagen";
    auto summary = reset_all_data(app(), chosen.native(), SavedData::Clear);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(summary->files_removed, 0u);
    EXPECT_EQ(summary->files_moved, 2u);
    EXPECT_EQ(summary->moved_to, backup.native());
    EXPECT_EQ(read_file(backup / "Bewerbungen.json"), "[1]");
    EXPECT_EQ(read_file(backup / "Profil.json"), R"({"vorname":"Peter"})");
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.json"));
    EXPECT_TRUE(cache_is_gone());

    // A second reset into the same folder replaces the earlier backup; the folder is
    // named even when nothing was moved.
    write_file(account() / "Profil.json", "{}");
    // Only Profil.json is moved this time. It replaces the earlier copy, while the earlier
    // Bewerbungen.json stays in the backup.
    auto again = reset_all_data(app(), chosen.native(), SavedData::Clear);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->files_moved, 1u);
    EXPECT_EQ(read_file(backup / "Profil.json"), "{}");
    EXPECT_EQ(read_file(backup / "Bewerbungen.json"), "[1]");
    // Nothing is left to move, yet moved_to still names the backup folder.
    auto nothing = reset_all_data(app(), chosen.native(), SavedData::Clear);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(dump(*nothing), R"({"files_removed":0,"files_moved":0,"moved_to":")" + backup.native() + R"("})");
}

TEST_F(ResetTest, ABackupTakesTheCvTheCvMakerAndTheAdAlong)
{
    write_file(account() / "Lebenslauf.json", "Peter Muster\nKoch EFZ");
    write_file(account() / "CvMaker.json", R"({"name":"Peter"})");
    write_file(account() / "Stellenanzeige.json", R"({"text":"Koch"})");
    auto chosen = scratch() / "Sicherung";
    auto backup = chosen / "Meine Bewerbungsunterlagen";
    auto summary = reset_all_data(app(), chosen.native(), SavedData::Clear);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    // Five files: the two from SetUp plus the CV, the CV maker's data and the job ad.
    EXPECT_EQ(summary->files_moved, 5u);
    EXPECT_EQ(read_file(backup / "Lebenslauf.json"), "Peter Muster\nKoch EFZ");
    EXPECT_EQ(read_file(backup / "CvMaker.json"), R"({"name":"Peter"})");
    EXPECT_EQ(read_file(backup / "Stellenanzeige.json"), R"({"text":"Koch"})");
    EXPECT_FALSE(fs::exists(account() / "Lebenslauf.json"));

    // Without a backup the page empties them itself; the store's reset counts only what it deletes.
    write_file(account() / "Lebenslauf.json", "Peter Muster");
    write_file(account() / "Profil.json", "{}");
    auto deleted = reset_all_data(app(), std::nullopt, SavedData::Clear);
    ASSERT_TRUE(deleted.has_value());
    // Only Profil.json counts as removed; Lebenslauf.json is left in place.
    EXPECT_EQ(deleted->files_removed, 1u);
    EXPECT_EQ(read_file(account() / "Lebenslauf.json"), "Peter Muster");
}

TEST_F(ResetTest, MovesOntoAnotherFileSystemByCopying)
{
    struct stat here {
    }, there {};
    // Equal device numbers mean /dev/shm is on the same file system, and the copy path cannot be
    // exercised.
    if (::stat(scratch().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    // The process id keeps the folder unique among concurrent runs.
    auto chosen = fs::path("/dev/shm") / ("merovant-reset-" + std::to_string(::getpid()));
    struct RemoveAfterwards {
        fs::path folder;
        // Runs even when an assertion returns early. The error_code overload keeps the destructor
        // from throwing.
        ~RemoveAfterwards()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove_afterwards { chosen };
    auto backup = chosen / "Meine Bewerbungsunterlagen";
    auto summary = reset_all_data(app(), chosen.native(), SavedData::Clear);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(summary->files_moved, 2u);
    EXPECT_EQ(summary->moved_to, backup.native());
    EXPECT_EQ(read_file(backup / "Bewerbungen.json"), "[1]");
    EXPECT_EQ(read_file(backup / "Profil.json"), R"({"vorname":"Peter"})");
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.json"));
    EXPECT_FALSE(fs::exists(account() / "Profil.json"));
}

TEST_F(ResetTest, AFileThatCannotArriveStaysWhereItIs)
{
    auto backup = scratch() / "Sicherung" / "Meine Bewerbungsunterlagen";
    // A folder of the file's name in the backup folder: neither a rename nor a copy can
    // put the file there.
    fs::create_directories(backup / "Profil.json" / "drin");
    auto summary = reset_all_data(app(), (scratch() / "Sicherung").native(), SavedData::Clear);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    // Only Bewerbungen.json is moved. The blocked Profil.json stays in the account, and the reset
    // still succeeds.
    EXPECT_EQ(summary->files_moved, 1u);
    EXPECT_EQ(read_file(account() / "Profil.json"), R"({"vorname":"Peter"})");
    EXPECT_FALSE(fs::exists(account() / "Bewerbungen.json"));
}

TEST_F(ResetTest, ABackupFolderThatCannotBeMadeChangesNothing)
{
    write_file(scratch() / "datei", "x");
    for (auto const& move_to :
        { (scratch() / "datei").native(), (scratch() / "neu").native() + std::string(1, '\0') }) {
        auto summary = reset_all_data(app(), move_to, SavedData::Clear);
        ASSERT_FALSE(summary.has_value());
        EXPECT_TRUE(summary.error().starts_with("Zielordner nicht erstellbar: ")) << summary.error();
    }
    // Not even the part of the path before the NUL is created.
    EXPECT_FALSE(fs::exists(scratch() / "neu"));
    EXPECT_TRUE(fs::exists(account() / "Bewerbungen.json"));
    EXPECT_TRUE(fs::exists(account() / "Profil.json"));
    EXPECT_TRUE(cache_is_whole());
}

TEST_F(ResetTest, WithoutUsersFileTheStandardCacheIsForgotten)
{
    merovant::testing::TemporaryFolder folder;
    // A plain file where the documents folder should be. The reset still succeeds and clears the
    // "standard" cache files along with the two unqualified ones.
    write_file(folder / "Dokumente", "kein Ordner");
    auto app = AppHandle::with_folders(folder / "Dokumente", folder / "AppData");
    for (auto name : { kinds_map_file_name("standard"), text_cache_file_name("standard"),
             std::string("merovant_doc_kinds.json"), std::string("merovant_doc_text.json") })
        write_file(folder / "AppData" / name, "{}");
    auto summary = reset_all_data(app, (folder / "Sicherung").native(), SavedData::Clear);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(summary->files_moved, 0u);
    // moved_to is set although nothing was moved.
    EXPECT_TRUE(summary->moved_to.has_value());
    // All four cache files are gone and nothing else is left in the folder.
    EXPECT_TRUE(fs::is_empty(folder / "AppData"));
}

}

namespace {

using ResetOfTheListTest = docs::testing::AccountTest;

}

// The list's changes since it was last written are in the list that goes into the backup;
// the store's files beside it go with the list, so no earlier version or note of the page
// brings the list back after a reset.
TEST_F(ResetOfTheListTest, TakesTheJournalAlongAndLeavesNothingThatBringsTheListBack)
{
    // Builds a one-field record such as {"id":"3"}.
    auto const record = [](char const* id) { return std::string(R"({"id":")") + id + R"("})"; };
    // Runs once with a backup and once without; neither may leave a file from which the list could
    // come back.
    for (auto with_backup : { true, false }) {
        ASSERT_TRUE(save_app_data(app(), "Bewerbungen", "[" + record("1") + "]"));
        ASSERT_TRUE(save_app_data(app(), "Bewerbungen", "[" + record("2") + "]"));
        // Saved changes add record 3, and the note below adds record 4 as pending.
        ASSERT_TRUE(save_application_changes(app(), R"([{"before":null,"after":{"id":"3"}}])"));
        ASSERT_TRUE(note_pending_changes(app(), R"([{"before":null,"after":{"id":"4"}}])"));
        auto const backup = scratch() / (with_backup ? "Sicherung" : "keine");
        auto summary = reset_all_data(app(), with_backup ? std::optional(backup.native()) : std::nullopt, SavedData::Clear);
        ASSERT_TRUE(summary.has_value()) << summary.error();
        // The backup holds record 3 from the saved changes ahead of record 2 from the last save.
        // Record 4, only noted as pending, is not in it.
        if (with_backup)
            EXPECT_EQ(read_file(backup / "Meine Bewerbungsunterlagen" / "Bewerbungen.json"),
                "[" + record("3") + "," + record("2") + "]");
        for (auto name : { "Bewerbungen.json", "Bewerbungen.journal.jsonl", "Bewerbungen.vorher.json", "Bewerbungen.offen.json" })
            EXPECT_FALSE(fs::exists(account() / name)) << name;
        // After the reset, loading the list yields an empty string rather than any earlier
        // version.
        EXPECT_EQ(load_app_data(app(), "Bewerbungen").value(), "");
    }
}
