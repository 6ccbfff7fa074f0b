/*
 * Exercises the functions that write generated files into an account folder. add_pdf_document
 * stores a read-only PDF among the originals and records its kind and text. save_app_pdf writes a
 * plain output PDF to "Bewerbungen-PDF". apply_clean only rewrites the recorded kind and text of a
 * name. save_compare writes one text file per model to "Modellvergleich". The cases check the
 * names derived from titles, overwriting, the PDF author and text, and the exact error strings for
 * blank text, refused names and folders that cannot be made. Each test runs on the AccountTest
 * fixture's app and folders.
 */
#include "docs/generated_documents.h"

#include "core/files.h"
#include "docs/app_data.h"
#include "docs/tests/import_scan_fixture.h"
#include "docs/tests/pdf_parts_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace merovant;
using namespace merovant::docs;
namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

namespace {

using GeneratedDocumentsTest = docs::testing::AccountTest;

// Directory order is unspecified, so the names are sorted before they are compared with a fixed
// list.
std::vector<std::string> folder_names(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

TEST_F(GeneratedDocumentsTest, AddPdfDocument)
{
    // The title is trimmed of its blanks and its final dot, ':' becomes '-', and ".pdf" is
    // appended, giving "Lebenslauf- März 2024.pdf". The kind is recorded exactly as passed, even
    // one that apply_clean would turn into "datei".
    auto entry
        = add_pdf_document(app(), "  Lebenslauf: März 2024.  ", "Lebenslauf", "Peter Muster\nLogistiker", "irgendwas");
    ASSERT_TRUE(entry.has_value()) << entry.error();
    EXPECT_EQ(entry->name, "Lebenslauf- März 2024.pdf");
    EXPECT_EQ(entry->kind, "irgendwas");
    auto path = originals() / entry->name;
    EXPECT_EQ(entry->size, fs::file_size(path));
    EXPECT_TRUE(files::is_read_only(path));
    auto pages = docs::testing::pdf_page_texts(path);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("Logistiker"), std::string::npos);
    EXPECT_EQ(kinds().at(entry->name), "irgendwas");
    EXPECT_EQ(texts().at(entry->name), "Peter Muster\nLogistiker");
    EXPECT_EQ(folder_names(originals()), (std::vector<std::string> { "Lebenslauf- März 2024.pdf" }));

    // The same name again replaces the read-only PDF and both entries.
    auto again = add_pdf_document(app(), "Lebenslauf- März 2024", "Lebenslauf", "  Neuer Text  ", "lebenslauf");
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(again->name, entry->name);
    EXPECT_NE(docs::testing::pdf_page_texts(path).at(0).find("Neuer Text"), std::string::npos);
    EXPECT_EQ(kinds().at(entry->name), "lebenslauf");
    // The stored text keeps its surrounding blanks; only the check for empty text ignores them.
    EXPECT_EQ(texts().at(entry->name), "  Neuer Text  ");

    // A name that already ends in ".PDF" keeps its own upper-case extension and gets no second
    // ".pdf".
    auto upper = add_pdf_document(app(), "Brief.PDF", "Brief", "Sehr geehrte Damen und Herren", "anschreiben");
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(upper->name, "Brief.PDF");
}

TEST_F(GeneratedDocumentsTest, BlankTextsMakeNoFile)
{
    // Text made only of blanks and line breaks fails before anything is touched. Not even the
    // "Dokumente" folder under the scratch area appears, and no kind is recorded.
    auto entry = add_pdf_document(app(), "Leer", "Leer", " \n\t\r\n ", "lebenslauf");
    ASSERT_FALSE(entry.has_value());
    EXPECT_EQ(entry.error(), "Leerer Text — kein PDF erzeugt.");
    auto path = save_app_pdf(app(), "Muster AG", "Anschreiben", "  ");
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(path.error(), "Leerer Text — kein PDF erzeugt.");
    EXPECT_FALSE(fs::exists(scratch() / "Dokumente"));
    EXPECT_TRUE(kinds().empty());
}

TEST_F(GeneratedDocumentsTest, SaveAppPdf)
{
    struct Case {
        char const* label;
        char const* title;
        char const* file;
    };
    // The file is named "label - title.pdf" after both parts are cleaned like titles. A label that
    // cleans to nothing drops the " - " part, so " .." gives "Lebenslauf.pdf". Every case here
    // yields a different name, which the count of 7 below relies on.
    Case const cases[] {
        { "Bewerbung Muster AG", "Anschreiben", "Bewerbung Muster AG - Anschreiben.pdf" },
        { "", "Anschreiben", "Anschreiben.pdf" },
        { " ..", "Lebenslauf", "Lebenslauf.pdf" },
        { "Bewerbung .", "Anschreiben .", "Bewerbung - Anschreiben.pdf" },
        // A title that leaves nothing names the file "Dokument", never the hidden ".pdf".
        { "Muster AG", " . . ", "Muster AG - Dokument.pdf" },
        { "", "...", "Dokument.pdf" },
        { "Muster/Partner AG", "Brief\nEntwurf", "Muster-Partner AG - Brief-Entwurf.pdf" },
    };
    auto folder = account() / "Bewerbungen-PDF";
    for (auto const& test_case : cases) {
        auto path = save_app_pdf(app(), test_case.label, test_case.title, "Sehr geehrte Damen und Herren");
        ASSERT_TRUE(path.has_value()) << path.error();
        EXPECT_EQ(*path, (folder / test_case.file).native());
        EXPECT_FALSE(files::is_read_only(*path));
        auto pages = docs::testing::pdf_page_texts(*path);
        ASSERT_FALSE(pages.empty()) << test_case.file;
    }
    // The PDF's own title keeps the text as it was sent.
    EXPECT_EQ(docs::testing::pdf_title(folder / "Muster-Partner AG - Brief-Entwurf.pdf"), "Brief\nEntwurf");
    // Seven cases and seven files confirm that no case overwrote another.
    EXPECT_EQ(folder_names(folder).size(), 7u);
    // Outputs are not stored documents.
    EXPECT_TRUE(kinds().empty());
    EXPECT_TRUE(folder_names(originals()).empty());
}

// The PDFs name the profile's person as their author and keep every letter of a name.
TEST_F(GeneratedDocumentsTest, PdfsOfTheProfilesPersonKeepEveryLetter)
{
    auto folder = account() / "Bewerbungen-PDF";
    std::string const text = "Sehr geehrter Herr Đorđević\nΠαπαδόπουλος · Петров · Nguyễn Văn Đức · Şahin ✓";
    // Without a saved profile the Author entry is empty. Once the profile is saved, it is the
    // trimmed "vorname" and "nachname" joined by one blank; "ort" does not appear. The second call
    // overwrites the same output file.
    auto without = save_app_pdf(app(), "Dokumente", "Anschreiben", text);
    ASSERT_TRUE(without.has_value()) << without.error();
    EXPECT_EQ(docs::testing::pdf_info(*without, "Author"), "");
    ASSERT_TRUE(save_app_data(app(), "Profil", R"({"vorname":" Jelena ","nachname":"Kovačević","ort":"Bern"})"));
    auto path = save_app_pdf(app(), "Dokumente", "Anschreiben", text);
    ASSERT_TRUE(path.has_value()) << path.error();
    EXPECT_EQ(docs::testing::pdf_info(*path, "Author"), "Jelena Kovačević");
    auto pages = docs::testing::pdf_page_texts(*path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Sehr geehrter Herr Đorđević"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Παπαδόπουλος · Петров · Nguyễn Văn Đức · Şahin ✓"), std::string::npos) << pages[0];
    auto entry = add_pdf_document(app(), "Brief", "Brief", text, "anschreiben");
    ASSERT_TRUE(entry.has_value()) << entry.error();
    EXPECT_EQ(docs::testing::pdf_info(originals() / entry->name, "Author"), "Jelena Kovačević");
    EXPECT_TRUE(fs::exists(folder / "Dokumente - Anschreiben.pdf"));
}

TEST_F(GeneratedDocumentsTest, ApplyClean)
{
    // Registers "scan.pdf" with a kind and text of its own, so that each apply_clean below must
    // replace existing values.
    record_document(app(), "scan.pdf", "unbekannt", "ALT");
    struct Case {
        char const* kind;
        char const* recorded;
    };
    // Kinds are compared case-sensitively: "lebenslauf" is kept but "Lebenslauf" is recorded as
    // "datei", as are "sonstiges" and "foto".
    Case const cases[] {
        { "arbeitszeugnis", "arbeitszeugnis" },
        { "sonstiges", "datei" },
        { "foto", "datei" },
        { "Lebenslauf", "datei" },
        { "lebenslauf", "lebenslauf" },
        { "stellenanzeige", "stellenanzeige" },
    };
    for (auto const& test_case : cases) {
        auto text = std::string("Bereinigt ") + test_case.kind;
        // The name "..\\scan.pdf" updates the entry "scan.pdf", so the part before the backslash
        // never reaches the recorded name. Every round overwrites the same entry.
        auto applied = apply_clean(app(), "..\\scan.pdf", text, test_case.kind);
        ASSERT_TRUE(applied.has_value()) << applied.error();
        EXPECT_EQ(kinds().at("scan.pdf"), test_case.recorded) << test_case.kind;
        EXPECT_EQ(texts().at("scan.pdf"), text);
    }
    // The file itself need not be stored.
    EXPECT_FALSE(fs::exists(originals() / "scan.pdf"));

    auto blank = apply_clean(app(), "scan.pdf", " \n", "lebenslauf");
    ASSERT_FALSE(blank.has_value());
    EXPECT_EQ(blank.error(), "Leerer Text — nicht gespeichert.");
    // With an empty name and blank text, the name error is the one reported, so the name is
    // checked before the text. The recorded text still holds the last successful round.
    auto unnamed = apply_clean(app(), "", " \n", "lebenslauf");
    ASSERT_FALSE(unnamed.has_value());
    EXPECT_EQ(unnamed.error(), "Ungültiger Dateiname");
    EXPECT_EQ(texts().at("scan.pdf"), "Bereinigt stellenanzeige");
}

TEST_F(GeneratedDocumentsTest, SaveCompare)
{
    auto folder = account() / "Modellvergleich";
    // Each file is "Lebenslauf <model>.txt", with '/' and ':' cleaned to '-'. For two items with
    // the same model, the later one wins, so the file holds "zwei". The text is written byte for
    // byte, CRLF included, and empty text makes an empty file. The result is the folder path.
    auto path = save_compare(
        app(), { { "Modell A / B", "erster\r\nText" }, { "Sonnet", "eins" }, { "Sonnet", "zwei" }, { "  x:y  ", "" } });
    // Only runs of blanks shrink: the blank before ".txt" stays.
    ASSERT_TRUE(path.has_value()) << path.error();
    EXPECT_EQ(*path, folder.native());
    EXPECT_EQ(folder_names(folder),
        (std::vector<std::string> { "Lebenslauf Modell A - B.txt", "Lebenslauf Sonnet.txt", "Lebenslauf x-y .txt" }));
    EXPECT_EQ(read_file(folder / "Lebenslauf Modell A - B.txt"), "erster\r\nText");
    EXPECT_EQ(read_file(folder / "Lebenslauf Sonnet.txt"), "zwei");
    EXPECT_EQ(read_file(folder / "Lebenslauf x-y .txt"), "");

    // A read-only file with the target name does not block the rewrite.
    ASSERT_TRUE(files::set_read_only(folder / "Lebenslauf Sonnet.txt"));
    ASSERT_TRUE(save_compare(app(), { { "Sonnet", "drei" } }).has_value());
    EXPECT_EQ(read_file(folder / "Lebenslauf Sonnet.txt"), "drei");

    // An empty list writes nothing but still succeeds and returns the folder.
    auto empty = save_compare(app(), {});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, folder.native());

    // A directory occupying "Lebenslauf Ordner.txt" makes that write fail. "Neu" comes earlier in
    // the list and is already written and stays, so items are written in order with no undo.
    fs::create_directories(folder / "Lebenslauf Ordner.txt");
    auto failed = save_compare(app(), { { "Neu", "a" }, { "Ordner", "b" } });
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().starts_with("Speichern fehlgeschlagen: ")) << failed.error();
    EXPECT_EQ(read_file(folder / "Lebenslauf Neu.txt"), "a");
}

TEST_F(GeneratedDocumentsTest, NamesWithControlCharactersAreRefused)
{
    // The system would cut a name at the NUL and write another file.
    write_file(originals() / "a", "vorher");
    using namespace std::string_literals;
    // The names contain NUL, other C0 controls, DEL and the C1 control U+0090. Each of the three
    // functions refuses them with the same message, whether the name appears as label or as title.
    for (auto const& name : { "a\0b"s, "\0"s, "a\x01"s, "\x1b[2J"s, "a\x7f"s, "a\u0090b"s }) {
        auto entry = add_pdf_document(app(), name, "t", "Text", "lebenslauf");
        ASSERT_FALSE(entry.has_value()) << name;
        EXPECT_EQ(entry.error(), "Ungültiger Dateiname") << name;
        for (auto const& [label, title] : { std::pair { name, "t"s }, std::pair { "Muster AG"s, name } }) {
            auto path = save_app_pdf(app(), label, title, "Text");
            ASSERT_FALSE(path.has_value()) << name;
            EXPECT_EQ(path.error(), "Ungültiger Dateiname") << name;
        }
        auto folder = save_compare(app(), { { name, "x" } });
        ASSERT_FALSE(folder.has_value()) << name;
        EXPECT_EQ(folder.error(), "Ungültiger Dateiname") << name;
    }
    EXPECT_EQ(read_file(originals() / "a"), "vorher");
    // fs::is_empty throws for a missing path, so these checks also require both output folders to
    // exist and to hold nothing.
    EXPECT_TRUE(fs::is_empty(account() / "Bewerbungen-PDF"));
    EXPECT_TRUE(fs::is_empty(account() / "Modellvergleich"));
    EXPECT_TRUE(kinds().empty());
}

TEST_F(GeneratedDocumentsTest, AddPdfDocumentLeavesOutTheLeadingUnderscoreOfTheStoresOwnFiles)
{
    struct Case {
        char const* filename;
        char const* stored;
    };
    // Leading underscores are stripped together with blanks and dots, in any mix, so no stored
    // name begins with "_". An existing ".PDF" ending is still kept.
    for (auto const& [filename, stored] : {
             Case { "_Anschreiben", "Anschreiben.pdf" },
             Case { " _ _Brief.PDF", "Brief.PDF" },
             Case { "_._Notiz", "Notiz.pdf" },
         }) {
        auto entry = add_pdf_document(app(), filename, "t", "Text", "anschreiben");
        ASSERT_TRUE(entry.has_value()) << entry.error();
        EXPECT_EQ(entry->name, stored) << filename;
        EXPECT_TRUE(fs::is_regular_file(originals() / stored)) << filename;
        EXPECT_EQ(kinds().at(stored), "anschreiben");
    }
}

// Blanks and full stops leave both ends together; a name left empty takes "Dokument", so no
// document is ever stored as the hidden ".pdf".
TEST_F(GeneratedDocumentsTest, AddPdfDocumentNamesWithoutBlanksOrDotsAtTheEnds)
{
    struct Case {
        char const* filename;
        char const* stored;
    };
    // Several cases come down to "Dokument.pdf" and overwrite one another, which is why the folder
    // ends with three files.
    for (auto const& [filename, stored] : {
             Case { "Bewerbung .", "Bewerbung.pdf" },
             Case { " . Brief . ", "Brief.pdf" },
             Case { "...", "Dokument.pdf" },
             Case { " . ", "Dokument.pdf" },
             Case { "", "Dokument.pdf" },
             Case { "_.", "Dokument.pdf" },
             Case { "._ .", "Dokument.pdf" },
         }) {
        auto entry = add_pdf_document(app(), filename, "t", "Text", "anschreiben");
        ASSERT_TRUE(entry.has_value()) << entry.error();
        EXPECT_EQ(entry->name, stored) << filename;
        EXPECT_TRUE(fs::is_regular_file(originals() / stored)) << filename;
    }
    EXPECT_EQ(folder_names(originals()), (std::vector<std::string> { "Bewerbung.pdf", "Brief.pdf", "Dokument.pdf" }));
}

TEST_F(GeneratedDocumentsTest, AccountFolderFailuresArePassedOn)
{
    // A file where the documents folder should be: no account folder can be made.
    write_file(scratch() / "Dokumente", "kein Ordner");
    // Each function reports the failure to make its folder with the same "Ordner nicht erstellbar:
    // " prefix instead of writing anywhere.
    auto entry = add_pdf_document(app(), "a", "a", "Text", "lebenslauf");
    ASSERT_FALSE(entry.has_value());
    EXPECT_TRUE(entry.error().starts_with("Ordner nicht erstellbar: ")) << entry.error();
    auto path = save_app_pdf(app(), "a", "b", "Text");
    ASSERT_FALSE(path.has_value());
    EXPECT_TRUE(path.error().starts_with("Ordner nicht erstellbar: ")) << path.error();
    auto folder = save_compare(app(), { { "a", "b" } });
    ASSERT_FALSE(folder.has_value());
    EXPECT_TRUE(folder.error().starts_with("Ordner nicht erstellbar: ")) << folder.error();
}

}
