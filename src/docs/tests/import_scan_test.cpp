/*
 * Tests importing a chosen folder into the account's originals folder, scanning that folder for
 * documents the kind map does not know, and reading one stored document again. The fixture
 * installs a fake recognition for every test, so images always read as the certificate text and
 * scanned PDFs fail, which makes kinds predictable. Each test checks the summary (imported
 * entries, skipped count, named skips with reasons, scanned count) and the kind map and text cache
 * left on disk. Running an import a second time checks that stored files are never replaced.
 */
#include "docs/import_scan.h"

#include "core/files.h"
#include "docs/document_reading.h"
#include "docs/tests/import_scan_fixture.h"
#include "docs/tests/pdf_parts_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

using namespace merovant;
using namespace merovant::docs;
namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

namespace {

constexpr char cv_text[] = "Lebenslauf\nBerufserfahrung als Logistiker seit 2015\nKenntnisse: SAP und Excel";
constexpr char recognised_certificate[] = "Arbeitszeugnis\nHerr Muster war bei uns zur vollsten Zufriedenheit tätig";

// Images are "recognised" as a certificate; scanned PDFs find no recognition installed.
Recognition fake_recognition()
{
    Recognition recognition;
    recognition.page_count = [](std::string) -> std::expected<std::uint32_t, std::string> {
        return std::unexpected("OCR: nicht verfügbar");
    };
    recognition.pdf_text = [](std::string, std::uint32_t) -> std::expected<std::string, std::string> {
        return std::unexpected("Keine Windows-Texterkennung installiert (Sprachpaket fehlt)");
    };
    // The path is ignored, so every image in a test gets this same text and therefore the same
    // kind.
    recognition.image_text
        = [](std::string) -> std::expected<std::string, std::string> { return std::string(recognised_certificate); };
    return recognition;
}

class ImportScanTest : public docs::testing::AccountTest {
protected:
    // Built with each fixture, so every test in this file runs with the fake recognition in place.
    ScopedRecognition m_recognition { fake_recognition() };
};

// Keeps the summary's order, so tests that compare against a fixed list also check the order of
// the imported entries.
std::vector<std::string> names_of(std::vector<DocEntry> const& entries)
{
    std::vector<std::string> names;
    for (auto const& entry : entries)
        names.push_back(entry.name);
    return names;
}

// The entries a summary names as left out, each with its reason, in order of name.
std::vector<std::pair<std::string, std::string>> sorted_skips(ImportSummary const& summary)
{
    std::vector<std::pair<std::string, std::string>> skipped;
    for (auto const& file : summary.skipped_files)
        skipped.emplace_back(file.name, file.reason);
    // Pairs sort by name, then by reason, so the comparison does not depend on the order in which
    // the import reports its skips.
    std::ranges::sort(skipped);
    return skipped;
}

TEST_F(ImportScanTest, ImportsEveryAcceptedExtension)
{
    auto source = scratch() / "Auswahl";
    fs::create_directories(source / "Unterordner");
    write_file(source / "Unterordner" / "tief.pdf", "x");
    docs::testing::write_pages_pdf(source / "CV.PDF", { cv_text });
    // The bytes are no real image or document; the fake recognition never looks at them.
    for (auto name : { "Zeugnis.docx", "alt.doc", "b.jpg", "c.JPEG", "d.png", "e.tif", "f.tiff", "g.bmp" })
        write_file(source / name, "bild");
    write_file(source / "notiz.txt", "Sehr geehrte Damen und Herren, ich bewerbe mich");
    write_file(source / "Foto.heic", "bild");
    // The leading underscore hides this file: it is neither imported nor named among the skips.
    write_file(source / "_notizen.txt", "intern");
    fs::create_symlink(source / "notiz.txt", source / "verweis.txt");

    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    // The expected order ignores case: "c.JPEG" comes before "CV.PDF", and "notiz.txt" before
    // "Zeugnis.docx".
    EXPECT_EQ(names_of(summary->imported),
        (std::vector<std::string> { "alt.doc", "b.jpg", "c.JPEG", "CV.PDF", "d.png", "e.tif", "f.tiff", "g.bmp",
            "notiz.txt", "Zeugnis.docx" }));
    // The three are Foto.heic, Unterordner and verweis.txt; the hidden _notizen.txt is not
    // counted.
    EXPECT_EQ(summary->skipped, 3u);
    EXPECT_EQ(sorted_skips(*summary),
        (std::vector<std::pair<std::string, std::string>> { { "Foto.heic", "kein unterstütztes Format" },
            { "Unterordner", "Unterordner" }, { "verweis.txt", "Verknüpfung" } }));
    EXPECT_EQ(summary->scanned, 6u); // the six images

    // CV.PDF is not among the scanned files: its text is read from the PDF, since the fake
    // pdf_text would fail.
    auto kinds = this->kinds();
    auto texts = this->texts();
    EXPECT_EQ(kinds.at("CV.PDF"), "lebenslauf");
    // The docx holds no readable document, so it is stored with kind "datei" and an empty text.
    EXPECT_EQ(kinds.at("Zeugnis.docx"), "datei");
    EXPECT_EQ(texts.at("Zeugnis.docx"), "");
    EXPECT_EQ(kinds.at("b.jpg"), "arbeitszeugnis");
    EXPECT_EQ(texts.at("b.jpg"), recognised_certificate);
    EXPECT_EQ(kinds.at("notiz.txt"), "anschreiben");
    // One entry in each map per imported file, none for skipped ones.
    EXPECT_EQ(kinds.size(), 10u);
    EXPECT_EQ(texts.size(), 10u);
    for (auto const& entry : summary->imported) {
        auto stored = originals() / entry.name;
        EXPECT_TRUE(files::is_read_only(stored)) << entry.name;
        EXPECT_EQ(entry.size, fs::file_size(stored)) << entry.name;
        EXPECT_EQ(read_file(stored), read_file(source / entry.name)) << entry.name;
        EXPECT_EQ(entry.kind, kinds.at(entry.name));
    }
    EXPECT_FALSE(fs::exists(originals() / "_notizen.txt"));
    EXPECT_FALSE(fs::exists(originals() / "Unterordner"));
    EXPECT_FALSE(fs::exists(originals() / "verweis.txt"));
    // No copy in the making is left behind.
    for (auto const& entry : fs::directory_iterator(originals()))
        EXPECT_FALSE(entry.path().filename().native().starts_with("_")) << entry.path();
    // The sources stay as they were.
    EXPECT_FALSE(files::is_read_only(source / "notiz.txt"));

    auto again = import_folder(app(), source);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->imported.empty());
    // Thirteen is the ten files now stored, each "schon vorhanden", plus the three entries left
    // out the first time.
    EXPECT_EQ(again->skipped, 13u);
    EXPECT_EQ(again->skipped_files.size(), 13u);
    std::map<std::string, std::string> const left_out { { "Foto.heic", "kein unterstütztes Format" },
        { "Unterordner", "Unterordner" }, { "verweis.txt", "Verknüpfung" } };
    for (auto const& file : again->skipped_files)
        EXPECT_EQ(file.reason, left_out.contains(file.name) ? left_out.at(file.name) : "schon vorhanden") << file.name;
    EXPECT_EQ(again->scanned, 0u);

    // Choosing the account's own folder imports nothing either.
    auto own = import_folder(app(), originals());
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(own->imported.empty());
    // Each of the ten stored files is skipped, so nothing is copied onto itself.
    EXPECT_EQ(own->skipped, 10u);
}

TEST_F(ImportScanTest, NamesEverySkippedFileWithItsReasonAndPassesOverHiddenOnes)
{
    auto source = scratch() / "Auswahl";
    // Neither the dot folder nor the files inside it show up among the imported or the skipped
    // entries.
    fs::create_directories(source / ".versteckter Ordner");
    write_file(source / ".versteckter Ordner" / "innen.pdf", "x");
    write_file(source / ".versteckt.txt", "Sehr geehrte Damen und Herren");
    write_file(source / ".DS_Store", "x");
    // A zero-byte file is left out with the reason "leer".
    write_file(source / "leer.pdf", "");
    write_file(source / "Notiz.odt", "x");
    write_file(source / "brief.txt", "Sehr geehrte Damen und Herren, ich bewerbe mich");
    write_file(source / "schon.txt", "neu");
    write_file(originals() / "schon.txt", "alt");

    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(names_of(summary->imported), std::vector<std::string> { "brief.txt" });
    // Only the three named entries count; the three dot entries are passed over without being
    // counted.
    EXPECT_EQ(summary->skipped, 3u);
    EXPECT_EQ(sorted_skips(*summary),
        (std::vector<std::pair<std::string, std::string>> { { "Notiz.odt", "kein unterstütztes Format" },
            { "leer.pdf", "leer" }, { "schon.txt", "schon vorhanden" } }));
    for (auto name : { ".versteckt.txt", ".DS_Store", "leer.pdf", "innen.pdf", ".versteckter Ordner" })
        EXPECT_FALSE(fs::exists(originals() / name)) << name;
    EXPECT_EQ(kinds().count(".versteckt.txt"), 0u);
    EXPECT_EQ(read_file(originals() / "schon.txt"), "alt");

    // The JSON mirrors the summary: the count under "skipped" and one name/reason object per entry
    // under "skipped_files", keys in that order.
    auto json = to_json(*summary);
    EXPECT_EQ(json["skipped"], 3u);
    ASSERT_EQ(json["skipped_files"].size(), 3u);
    auto empty
        = std::ranges::find_if(json["skipped_files"], [](Json const& file) { return file["name"] == "leer.pdf"; });
    ASSERT_NE(empty, json["skipped_files"].end());
    EXPECT_EQ(empty->dump(), R"({"name":"leer.pdf","reason":"leer"})");
}

// What a careless file manager or a sync tool leaves in a folder: every entry the import
// leaves out is counted and named with its reason, a name with a line break shown on one
// line; hidden entries stay unnamed, whatever their kind.
TEST_F(ImportScanTest, NamesEveryEntryItLeavesOut)
{
    auto source = scratch() / "Auswahl";
    fs::create_directories(source / "Unterordner");
    write_file(source / "Lebenslauf.txt", cv_text);
    write_file(source / "Zeugnis\n2020.txt", "Arbeitszeugnis");
    // Tab and DEL each appear as U+FFFD in the reported name.
    write_file(source / "Tab\tund\x7f.pdf", "x");
    write_file(source / "Alt\\Lebenslauf.txt", "Arbeitszeugnis");
    ASSERT_EQ(::mkfifo((source / "Rohr.pdf").c_str(), 0600), 0);
    // aussen.pdf is never made, so the link dangles and is still reported as "Verknüpfung".
    fs::create_symlink(scratch() / "aussen.pdf", source / "Verweis.pdf");
    // A link to a folder counts as "Verknüpfung", not as "Unterordner".
    fs::create_directory_symlink(source / "Unterordner", source / "Ordnerverweis");
    std::vector<std::pair<std::string, std::string>> expected {
        { "Alt\\Lebenslauf.txt", "Name mit Backslash" },
        { "Ordnerverweis", "Verknüpfung" },
        { "Rohr.pdf", "keine normale Datei" },
        { "Tab\xEF\xBF\xBDund\xEF\xBF\xBD.pdf", "Name mit Steuerzeichen" },
        { "Unterordner", "Unterordner" },
        { "Verweis.pdf", "Verknüpfung" },
        { "Zeugnis⏎2020.txt", "Name mit Steuerzeichen" },
    };
    // A device node needs root to be made.
    if (::mknod((source / "Gerät.pdf").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
        expected.insert(expected.begin(), { "Gerät.pdf", "keine normale Datei" });
    else
        std::cerr << "no device node in the test: " << std::strerror(errno) << "\n";
    // Both leading characters hide an entry, so neither folder is counted.
    for (auto hidden : { "_Ordner", ".Ordner" })
        fs::create_directories(source / hidden);
    fs::create_symlink(source / "Lebenslauf.txt", source / ".verweis.txt");
    ASSERT_EQ(::mkfifo((source / "_rohr").c_str(), 0600), 0);

    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(names_of(summary->imported), std::vector<std::string> { "Lebenslauf.txt" });
    EXPECT_EQ(summary->skipped, expected.size());
    // The device node may have been inserted at the front, and sorted_skips sorts too, so both
    // sides must be sorted before they are compared.
    std::ranges::sort(expected);
    EXPECT_EQ(sorted_skips(*summary), expected);
    EXPECT_EQ(kinds().size(), 1u);
    // Nothing but the document came in, and the entries left out stay as they were.
    std::vector<std::string> stored;
    for (auto const& entry : fs::directory_iterator(originals()))
        stored.push_back(entry.path().filename());
    EXPECT_EQ(stored, std::vector<std::string> { "Lebenslauf.txt" });
    EXPECT_TRUE(fs::is_fifo(source / "Rohr.pdf"));
    EXPECT_TRUE(fs::is_symlink(source / "Verweis.pdf"));
}

// Names that are no valid UTF-8 are stored repaired, and names with direction controls
// without them: two files whose names repair to the same name were once taken for one, the
// second skipped as "schon vorhanden" though nothing was there, and a direction control
// showed "\u202EFDP.txt" as "txt.PDF". Each file now gets a name of its own, the first free
// numbered one where its repaired name is taken, the same at every import.
TEST_F(ImportScanTest, RepairedNamesAreStoredEachUnderAFreeName)
{
    struct Case {
        std::string source;
        std::string content;
        // The name it is stored under, or the reason it is left out.
        std::string stored;
        bool left_out = false;
    };
    // For example, the bytes 0xC3, 0xFE and 0xFF all repair to U+FFFD: 0xC3 takes the plain name,
    // 0xFE takes "(2)" and 0xFF takes "(3)". Removing both controls from the last case leaves
    // ".txt", which is reported under that name and not stored.
    std::vector<Case> const cases {
        // In the order of the names' bytes.
        { "Kaputt\xFF.txt", "drei", "Kaputt\uFFFD (3).txt" },
        { "Kaputt\xC3.txt", "eins", "Kaputt\uFFFD.txt" },
        { "Kaputt\xFE.txt", "zwei", "Kaputt\uFFFD (2).txt" },
        // A name as written keeps it; a repaired one yields to it.
        { "Doppelt.txt", "echt", "Doppelt.txt" },
        { "\u202ADoppelt.txt", "gerichtet", "Doppelt (2).txt" },
        { "\u202EFDP.txt", "Brief", "FDP.txt" },
        { "Bericht \u2066x\u2069\u2067\u2068\u202B\u202C\u202D.txt", "Bericht", "Bericht x.txt" },
        { "\u202E\u202C.txt", "leer", skipped_control_character, true },
    };
    auto source = scratch() / "Auswahl";
    for (auto const& test : cases)
        write_file(source / test.source, test.content);

    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    std::vector<std::string> stored;
    for (auto const& test : cases) {
        if (test.left_out)
            continue;
        stored.push_back(test.stored);
        EXPECT_EQ(read_file(originals() / test.stored), test.content) << test.stored;
        // kinds() reloads the map from disk on each pass.
        EXPECT_TRUE(kinds().contains(test.stored)) << test.stored;
    }
    auto listed = names_of(summary->imported);
    std::ranges::sort(listed);
    std::ranges::sort(stored);
    EXPECT_EQ(listed, stored);
    EXPECT_EQ(sorted_skips(*summary),
        (std::vector<std::pair<std::string, std::string>> { { ".txt", skipped_control_character } }));

    // The same folder again: every file finds its own name taken, none a new one.
    auto again = import_folder(app(), source);
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_TRUE(again->imported.empty());
    // On the second run, each stored name comes back as skipped_already_stored; no file moves on
    // to a further number.
    std::vector<std::pair<std::string, std::string>> skipped { { ".txt", skipped_control_character } };
    for (auto const& name : stored)
        skipped.emplace_back(name, skipped_already_stored);
    std::ranges::sort(skipped);
    EXPECT_EQ(sorted_skips(*again), skipped);
    // The folder holds exactly the stored files, so no extra numbered copy appeared on the second
    // run.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(originals()), fs::directory_iterator())),
        stored.size());
}

TEST_F(ImportScanTest, AFileThatCannotBeCopiedIsNamed)
{
    // A privileged user reads every file, so the import runs as one who does not.
    auto run = merovant::testing::run_unprivileged([](fs::path const& home) {
        std::string failures;
        auto app = AppHandle::with_folders(home / "Dokumente", home / "AppData");
        auto source = home / "Auswahl";
        fs::create_directories(source);
        write_file(source / "gesperrt.pdf", "x");
        // With no permissions at all, the import cannot read the file and has to skip it with
        // "nicht kopierbar".
        fs::permissions(source / "gesperrt.pdf", fs::perms::none);
        auto summary = import_folder(app, source);
        if (!summary)
            return "the import failed: " + summary.error();
        if (!summary->imported.empty())
            failures += "something was imported\n";
        if (summary->skipped_files.size() != 1 || summary->skipped_files[0].name != "gesperrt.pdf"
            || summary->skipped_files[0].reason != "nicht kopierbar")
            failures += "the file is not named as not copied\n";
        // The lambda has no fixture, so it spells out the originals path for the "mein-profil"
        // account under home.
        if (fs::exists(home / "Dokumente" / "Merovant" / "Benutzer" / "mein-profil" / "Originale" / "gesperrt.pdf"))
            failures += "a copy came in\n";
        return failures;
    });
    // When the run cannot be made unprivileged, the test is skipped with the reason it reports.
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.failures, "");
}

TEST_F(ImportScanTest, AnExistingStoredFileIsNeverOverwritten)
{
    auto source = scratch() / "Auswahl";
    fs::create_directories(source);
    write_file(source / "brief.txt", "neu");
    write_file(originals() / "brief.txt", "alt");
    // The text recorded here must survive, so the text cache still reads "alt" afterwards.
    record_document(app(), "brief.txt", "anschreiben", "alt");

    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value());
    EXPECT_TRUE(summary->imported.empty());
    EXPECT_EQ(summary->skipped, 1u);
    EXPECT_EQ(read_file(originals() / "brief.txt"), "alt");
    EXPECT_EQ(texts().at("brief.txt"), "alt");
}

TEST_F(ImportScanTest, AnEmptyFolderRewritesTheMapsUnchanged)
{
    auto source = scratch() / "leer";
    fs::create_directories(source);
    record_document(app(), "a.pdf", "lebenslauf", "Text");
    auto summary = import_folder(app(), source);
    ASSERT_TRUE(summary.has_value());
    // Even with nothing to import, every key is present, with zeros and empty arrays.
    EXPECT_EQ(to_json(*summary).dump(), R"({"imported":[],"skipped":0,"scanned":0,"skipped_files":[]})");
    EXPECT_EQ(kinds(), (DocumentMap { { "a.pdf", "lebenslauf" } }));
    EXPECT_EQ(texts(), (DocumentMap { { "a.pdf", "Text" } }));
}

TEST_F(ImportScanTest, ImportFailures)
{
    write_file(scratch() / "datei.txt", "x");
    // The path is cut by an embedded NUL byte, which an OS call would not see.
    auto cut_at_nul = fs::path((scratch() / "Auswahl").native() + std::string(1, '\0') + "x");
    fs::create_directories(scratch() / "Auswahl");
    // A missing path, a regular file, an empty path and the NUL-cut path are all turned down with
    // the same message.
    for (auto const& path : { scratch() / "fehlt", scratch() / "datei.txt", fs::path(), cut_at_nul }) {
        auto summary = import_folder(app(), path);
        ASSERT_FALSE(summary.has_value());
        EXPECT_EQ(summary.error(), "Kein gültiger Ordner");
    }
    // Turning down a folder creates nothing, not even the documents folder.
    EXPECT_FALSE(fs::exists(scratch() / "Dokumente"));
    // Root reads a folder despite its permissions, so this check runs only for other users.
    if (::geteuid() != 0) {
        auto locked = scratch() / "gesperrt";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::none);
        auto summary = import_folder(app(), locked);
        // Permissions are restored before the asserts, so the temporary folder can still be
        // removed if one of them fails.
        fs::permissions(locked, fs::perms::owner_all);
        ASSERT_FALSE(summary.has_value());
        EXPECT_TRUE(summary.error().starts_with("Ordner nicht lesbar: ")) << summary.error();
    }
}

TEST_F(ImportScanTest, ScanReadsWhatTheKindMapDoesNotKnow)
{
    for (auto name : { "cv.txt", "zeugnis.txt", "scan.pdf", "neu.png", "_intern.txt" })
        write_file(originals() / name, "inhalt");
    write_file(originals() / "_kinds.json", "{}");
    fs::create_directories(originals() / "Ordner");
    update_document_maps(app(), [](DocumentMaps& maps) {
        maps.kinds = { { "cv.txt", "lebenslauf" }, { "zeugnis.txt", "arbeitszeugnis" }, { "scan.pdf", "unbekannt" } };
        return MapsToSave::Kinds;
    });
    fs::permissions(originals() / "neu.png", fs::perms(0644));

    auto summary = scan_documents(app());
    ASSERT_TRUE(summary.has_value()) << summary.error();
    // neu.png is missing from the map and scan.pdf is "unbekannt"; the two known files are
    // skipped, and the folder and _intern.txt are not counted.
    EXPECT_EQ(names_of(summary->imported), (std::vector<std::string> { "neu.png", "scan.pdf" }));
    EXPECT_EQ(summary->skipped, 2u);
    // Only neu.png is recognised; recognition of scan.pdf fails, so it stays "unbekannt".
    EXPECT_EQ(summary->scanned, 1u);
    EXPECT_EQ(summary->imported[0].kind, "arbeitszeugnis");
    // Six is the length of "inhalt".
    EXPECT_EQ(summary->imported[0].size, 6u);
    EXPECT_EQ(summary->imported[1].kind, "unbekannt");
    EXPECT_FALSE(fs::exists(originals() / "_kinds.json"));
    EXPECT_TRUE(fs::exists(originals() / "_intern.txt"));
    EXPECT_EQ(kinds().at("neu.png"), "arbeitszeugnis");
    EXPECT_EQ(kinds().at("cv.txt"), "lebenslauf");
    EXPECT_EQ(texts().at("neu.png"), recognised_certificate);
    EXPECT_EQ(kinds().count("_intern.txt"), 0u);
    // The user's files keep their attributes.
    EXPECT_FALSE(files::is_read_only(originals() / "neu.png"));

    // A PDF that stays "unbekannt" is read again by every scan.
    auto again = scan_documents(app());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(names_of(again->imported), (std::vector<std::string> { "scan.pdf" }));
    // cv.txt, zeugnis.txt and now neu.png are known; only scan.pdf is read again.
    EXPECT_EQ(again->skipped, 3u);
}

TEST_F(ImportScanTest, ScanWithNothingNewWritesNothing)
{
    write_file(originals() / "cv.txt", "x");
    record_document(app(), "cv.txt", "lebenslauf");
    // The cache file for the "mein-profil" account does not exist yet, since record_document was
    // given no text.
    auto text_cache = app_data() / text_cache_file_name("mein-profil");
    EXPECT_FALSE(fs::exists(text_cache));
    auto summary = scan_documents(app());
    ASSERT_TRUE(summary.has_value());
    EXPECT_TRUE(summary->imported.empty());
    EXPECT_EQ(summary->skipped, 1u);
    // A scan that finds nothing new does not create the cache file.
    EXPECT_FALSE(fs::exists(text_cache));
}

TEST_F(ImportScanTest, RescanReadsOneDocumentAgain)
{
    write_file(originals() / "Zeugnis.png", "bild");
    // Recorded as "datei" with an empty text, so the rescan must replace both from the fake image
    // text.
    record_document(app(), "Zeugnis.png", "datei", "");
    // The name arrives with backslash-separated parent steps and still resolves to the stored
    // Zeugnis.png.
    auto entry = rescan_document(app(), "..\\..\\Zeugnis.png");
    ASSERT_TRUE(entry.has_value()) << entry.error();
    // The size 4 is the length of "bild".
    EXPECT_EQ(to_json(*entry).dump(), R"({"name":"Zeugnis.png","size":4,"kind":"arbeitszeugnis"})");
    EXPECT_EQ(kinds().at("Zeugnis.png"), "arbeitszeugnis");
    EXPECT_EQ(texts().at("Zeugnis.png"), recognised_certificate);

    // A folder named like a PDF is reported as not found, just as a missing file is.
    fs::create_directories(originals() / "Ordner.pdf");
    struct Case {
        char const* name;
        char const* message;
    };
    for (auto test_case :
        { Case { "fehlt.pdf", "Datei nicht gefunden." }, Case { "Ordner.pdf", "Datei nicht gefunden." },
            Case { "", "Ungültiger Dateiname" }, Case { "a/..", "Ungültiger Dateiname" } }) {
        auto failed = rescan_document(app(), test_case.name);
        ASSERT_FALSE(failed.has_value()) << test_case.name;
        EXPECT_EQ(failed.error(), test_case.message) << test_case.name;
    }
}

TEST_F(ImportScanTest, AnImportBesideAnotherWriterKeepsBothWritersEntries)
{
    auto source = scratch() / "Auswahl";
    fs::create_directories(source);
    for (int index = 0; index < 20; ++index)
        write_file(source / ("brief" + std::to_string(index) + ".txt"), "Sehr geehrte Damen und Herren");
    (void)originals();
    std::thread other([&] {
        for (int index = 0; index < 40; ++index)
            record_document(app(), "anderes" + std::to_string(index) + ".pdf", "lebenslauf", "Text");
    });
    auto summary = import_folder(app(), source);
    other.join();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->imported.size(), 20u);
    // Sixty is the 20 imported files plus the 40 recorded by the other thread; a writer that lost
    // the other's entries would leave fewer.
    EXPECT_EQ(kinds().size(), 60u);
    EXPECT_EQ(texts().size(), 60u);
}

}
