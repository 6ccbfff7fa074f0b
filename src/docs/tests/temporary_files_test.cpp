#include "docs/temporary_files.h"

#include "docs/documents.h"
#include "docs/tests/import_scan_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace merovant;
using namespace merovant::docs;
namespace fs = std::filesystem;
using merovant::testing::write_file;

namespace {

using TemporaryFilesTest = docs::testing::AccountTest;

TEST(TemporaryFiles, NamesTellTheirWriter)
{
    auto const self = ::getpid();
    auto const copy = unique_copy_name();
    auto const export_name = unique_export_name();
    EXPECT_EQ(temporary_file_writer(copy), self) << copy;
    EXPECT_EQ(temporary_file_writer(export_name), self) << export_name;
    EXPECT_NE(unique_copy_name(), copy);
    struct Case {
        char const* name;
        std::optional<int> writer;
    };
    for (auto const& [name, writer] : {
             Case { "_copy-4711-0.tmp", 4711 },
             Case { "_export-4711-12.pdf", 4711 },
             Case { "._export-4711-12.pdf.a1B2c3", 4711 },
             Case { ".Bewerbungen.json.4711.123456789.tmp", 4711 },
             Case { ".Teil 1 - Zeugnis.pdf.4711.5.tmp", 4711 },
             Case { "_copy-4711.tmp", std::nullopt },
             Case { "_copy-x-0.tmp", std::nullopt },
             Case { "_copy-0-1.tmp", std::nullopt },
             Case { "_copy-4711-0.tmp.pdf", std::nullopt },
             Case { "copy-4711-0.tmp", std::nullopt },
             Case { "_export-4711-1.tmp", std::nullopt },
             Case { "._export-4711-12.pdf.a1B2c", std::nullopt },
             Case { "._export-4711-12.pdf.a1B2c-", std::nullopt },
             Case { ".Brief.pdf.a1B2c3", std::nullopt },
             Case { ".Bewerbungen.json.123456789.tmp", std::nullopt },
             Case { "..4711.1.tmp", std::nullopt },
             Case { "Brief.pdf", std::nullopt },
             Case { "_notiz.txt", std::nullopt },
         })
        EXPECT_EQ(temporary_file_writer(name), writer) << name;
}

// What killed copies, exports and saves left goes at the next start, in every account's
// folders; nothing else goes, neither a file of another name, nor one whose writer still
// runs, nor a folder or a link of such a name.
TEST_F(TemporaryFilesTest, LeftoversOfEndedWritersAreRemoved)
{
    auto const gone = std::to_string(merovant::testing::ended_process_id());
    auto const self = std::to_string(::getpid());
    auto const other_account = account().parent_path() / "anna";
    auto const outside = scratch() / "aussen.pdf";
    write_file(outside, "bleibt");
    struct Case {
        fs::path path;
        bool stays;
    };
    std::vector<Case> const cases {
        { originals() / ("_copy-" + gone + "-0.tmp"), false },
        { originals() / ("_export-" + gone + "-3.pdf"), false },
        { originals() / ("._export-" + gone + "-3.pdf.Ab12Cd"), false },
        { originals() / (".Teil 1.pdf." + gone + ".77.tmp"), false },
        { other_account / "Originale" / ("_copy-" + gone + "-5.tmp"), false },
        { account() / "Bewerbungen-PDF" / ("_export-" + gone + "-1.pdf"), false },
        { account() / "Bewerbungen-PDF" / ("._export-" + gone + "-1.pdf.x9Y8z7"), false },
        { account() / "Modellvergleich" / (".Lebenslauf A.txt." + gone + ".8.tmp"), false },
        { account() / (".Bewerbungen.json." + gone + ".123.tmp"), false },
        { account().parent_path().parent_path() / ("._users.json." + gone + ".9.tmp"), false },
        { app_data() / (".merovant_standard_doc_kinds.json." + gone + ".4.tmp"), false },
        // A writer that still runs (this test) is at work on its file.
        { originals() / ("_copy-" + self + "-0.tmp"), true },
        { account() / (".Profil.json." + self + ".1.tmp"), true },
        // Other names, documents among them, stay.
        { originals() / "Brief.pdf", true },
        { originals() / ("_copy-" + gone + ".tmp"), true },
        { originals() / ("copy-" + gone + "-0.tmp"), true },
        { originals() / "_notiz.txt", true },
        { originals() / (".Teil 1.pdf." + gone + ".tmp"), true },
        { account() / "Bewerbungen-PDF" / "Muster AG - Anschreiben.pdf", true },
        // Only the maps' saves happen in the application data folder.
        { app_data() / ("_copy-" + gone + "-0.tmp"), true },
    };
    for (auto const& [path, stays] : cases) {
        fs::create_directories(path.parent_path());
        write_file(path, "x");
    }
    // A folder or a link of such a name is not a file the store left.
    fs::create_directory(originals() / ("_copy-" + gone + "-9.tmp"));
    fs::create_symlink(outside, originals() / ("_export-" + gone + "-9.pdf"));
    // An account folder reached through a link is not followed.
    auto const linked_account = scratch() / "verlinkt";
    write_file(linked_account / "Originale" / ("_copy-" + gone + "-1.tmp"), "x");
    fs::create_directory_symlink(linked_account, account().parent_path() / "verweis");

    EXPECT_EQ(remove_leftover_temporaries(app()), 11u);
    for (auto const& [path, stays] : cases)
        EXPECT_EQ(fs::exists(path), stays) << path;
    EXPECT_TRUE(fs::is_directory(originals() / ("_copy-" + gone + "-9.tmp")));
    EXPECT_TRUE(fs::is_symlink(originals() / ("_export-" + gone + "-9.pdf")));
    EXPECT_EQ(merovant::testing::read_file(outside), "bleibt");
    EXPECT_TRUE(fs::exists(linked_account / "Originale" / ("_copy-" + gone + "-1.tmp")));
    // Nothing left: nothing to do, and no folder is made where there is none.
    EXPECT_EQ(remove_leftover_temporaries(app()), 0u);
    merovant::testing::TemporaryFolder empty;
    EXPECT_EQ(remove_leftover_temporaries(AppHandle::with_folders(empty / "Dokumente", empty / "AppData")), 0u);
    EXPECT_FALSE(fs::exists(empty / "Dokumente"));
    EXPECT_FALSE(fs::exists(empty / "AppData"));
}

// A folder of the store that is a link leads out of the store: the sweep does not enter it,
// so the temporary-named files of ended processes in the folder it points to stay, while
// the sweep goes on with the store's own folders.
TEST_F(TemporaryFilesTest, LinkedFoldersAreNotEntered)
{
    auto const gone = std::to_string(merovant::testing::ended_process_id());
    auto const root = account().parent_path().parent_path();
    auto const slug = account().filename();
    struct Case {
        fs::path link;
        // Relative to the folder outside the store that the link points to.
        std::vector<fs::path> outside;
        // A leftover in the store that the sweep still removes.
        fs::path inside;
    };
    std::vector<Case> const cases {
        { root / "Benutzer",
            { "_copy-" + gone + "-0.tmp", slug / ("._export-" + gone + "-1.pdf.Ab12Cd"),
                slug / "Originale" / ("_copy-" + gone + "-2.tmp"),
                slug / "Bewerbungen-PDF" / ("_export-" + gone + "-3.pdf") },
            root / ("._users.json." + gone + ".9.tmp") },
        { account() / "Originale", { "_copy-" + gone + "-0.tmp", ".Brief.pdf." + gone + ".4.tmp" },
            account() / "Bewerbungen-PDF" / ("_export-" + gone + "-5.pdf") },
        { account() / "Bewerbungen-PDF", { "_export-" + gone + "-0.pdf", "._export-" + gone + "-0.pdf.x9Y8z7" },
            account() / "Originale" / ("_copy-" + gone + "-6.tmp") },
        { account() / "Modellvergleich", { ".Lebenslauf A.txt." + gone + ".8.tmp", "_copy-" + gone + "-1.tmp" },
            account() / (".Bewerbungen.json." + gone + ".123.tmp") },
    };
    for (auto const& [link, outside, inside] : cases) {
        auto const target = scratch() / ("ausserhalb " + link.filename().string());
        for (auto const& file : outside)
            write_file(target / file, "bleibt");
        auto const moved = scratch() / "beiseite";
        if (fs::exists(link))
            fs::rename(link, moved);
        fs::create_directory_symlink(target, link);
        write_file(inside, "x");

        EXPECT_EQ(remove_leftover_temporaries(app()), 1u) << link;
        for (auto const& file : outside)
            EXPECT_EQ(merovant::testing::read_file(target / file), "bleibt") << link << ": " << file;
        EXPECT_FALSE(fs::exists(inside)) << link;

        fs::remove(link);
        if (fs::exists(moved))
            fs::rename(moved, link);
    }
}

// A file that is still being written under a temporary name is no document: no listing
// shows it, and it gets no kind.
TEST_F(TemporaryFilesTest, FilesUnderWayAreNotDocuments)
{
    auto const self = std::to_string(::getpid());
    write_file(originals() / "Brief.txt", "Sehr geehrte Damen und Herren");
    for (auto const& name : { "._export-" + self + "-1.pdf.Ab12Cd", ".Teil 1.pdf." + self + ".1.tmp" })
        write_file(originals() / name, "%PDF-1.4");
    auto listed = list_documents(app());
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().name, "Brief.txt");
    EXPECT_EQ(kinds().size(), 1u);
}

}
