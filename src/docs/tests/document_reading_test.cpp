/*
 * Checks how read_document_text chooses a document's text: a PDF's own text layer, with pages
 * joined by form feeds, or whatever the recognition services return. FakeRecognition answers each
 * service with the value a test sets and records the page limit it was asked for and how many
 * image calls it got. The tests also pin the threshold of count_good_pages and the kinds
 * classify_document gives to blank texts.
 */
#include "docs/document_reading.h"

#include "docs/tests/store_fixture.h"
#include "docs/tests/text_pdf.h"

#include <optional>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::write_file;

// Stand-in recognition that answers what the test says and notes what it was asked.
struct FakeRecognition {
    // Both answers start as errors, so a test that sets neither field sees recognition as
    // unavailable.
    std::expected<std::uint32_t, std::string> pages = std::unexpected(std::string("OCR: kein Renderer (0x80004005)"));
    std::expected<std::string, std::string> text = std::unexpected(std::string("OCR: aus (0x80004005)"));
    // Stays empty unless page recognition was called, so EXPECT_FALSE on it proves no page was
    // recognised.
    std::optional<std::uint32_t> asked_limit;
    int image_calls = 0;

    // The three callables capture this, so the fake must outlive every Recognition it returns.
    // Each call reads the current field, so changing a field between reads changes the next
    // answer.
    Recognition services()
    {
        return Recognition {
            [this](std::string) { return pages; },
            [this](std::string, std::uint32_t limit) {
                asked_limit = limit;
                return text;
            },
            [this](std::string) {
                ++image_calls;
                return text;
            },
        };
    }
};

using DocumentReadingTest = StoreTest;

// Holds well over twenty letters and digits, so each copy counts as one good page.
std::string const good_page = "Berufserfahrung als Schreiner in Bern seit vielen Jahren";

TEST_F(DocumentReadingTest, UsableLayerWithEveryPageGoodIsNotRecognised)
{
    auto path = scratch() / "drei.pdf";
    write_file(path, text_pdf({ good_page, good_page, good_page }));
    FakeRecognition fake;
    fake.pages = 3u;
    fake.text = std::string("viel mehr erkannter Text ") + std::string(500, 'x');
    auto result = read_document_text(path, fake.services());
    EXPECT_FALSE(result.recognised);
    // Three pages joined by form feeds give exactly two '\f'.
    EXPECT_EQ(std::count(result.text.begin(), result.text.end(), '\f'), 2);
    EXPECT_FALSE(fake.asked_limit);

    // Without a page count the good pages count as pages: still no recognition.
    fake.pages = std::unexpected(std::string("OCR: nein"));
    // With no page count, the three good pages serve as the count, so every page is good and
    // recognition is skipped again.
    EXPECT_FALSE(read_document_text(path, fake.services()).recognised);
    EXPECT_FALSE(fake.asked_limit);
}

TEST_F(DocumentReadingTest, RecognitionReplacesTheLayerOnlyWithMoreLettersAndDigits)
{
    auto path = scratch() / "teilweise.PDF";
    // The blank third page leaves two good pages of three, so recognition is asked with the page
    // count 3 as its limit. The four letters of "kurz" are fewer than the layer's, so the layer is
    // kept.
    write_file(path, text_pdf({ good_page, good_page, "" }));
    FakeRecognition fake;
    fake.pages = 3u;
    fake.text = std::string("kurz");
    auto kept = read_document_text(path, fake.services());
    EXPECT_EQ(fake.asked_limit, 3u);
    EXPECT_FALSE(kept.recognised);
    EXPECT_NE(kept.text.find("Schreiner"), std::string::npos);

    // Three good pages of recognised text beat the layer's two in letters and digits, so the
    // recognised text replaces the layer whole.
    fake.text = good_page + " " + good_page + " " + good_page;
    auto replaced = read_document_text(path, fake.services());
    EXPECT_TRUE(replaced.recognised);
    EXPECT_EQ(replaced.text, *fake.text);
}

TEST_F(DocumentReadingTest, ScansAreRecognisedUpToSixtyPagesAndUnusableLayersAreNeverReturned)
{
    auto path = scratch() / "scan.pdf";
    write_file(path, text_pdf({ "", "kurz" }));
    FakeRecognition fake;
    // 80 pages are capped at a limit of 60. Recognition fails here, and neither layer page ("" or
    // "kurz") reaches twenty letters, so the result is empty instead of the unusable layer.
    fake.pages = 80u;
    auto failed = read_document_text(path, fake.services());
    EXPECT_EQ(fake.asked_limit, 60u);
    EXPECT_EQ(failed.text, "");
    EXPECT_FALSE(failed.recognised);

    // A page count of 0 still asks recognition for one page.
    fake.pages = 0u;
    fake.text = std::string("Erkannt 1");
    EXPECT_EQ(read_document_text(path, fake.services()).text, "Erkannt 1");
    EXPECT_EQ(fake.asked_limit, 1u);

    // A file the extractor rejects still goes to recognition.
    write_file(scratch() / "kaputt.pdf", "kein PDF");
    fake.pages = 2u;
    EXPECT_TRUE(read_document_text(scratch() / "kaputt.pdf", fake.services()).recognised);
}

TEST_F(DocumentReadingTest, ImagesTextFilesAndOtherFiles)
{
    FakeRecognition fake;
    // Image files skip the text layer and go straight to image recognition.
    fake.text = std::string("");
    write_file(scratch() / "foto.PNG", "png");
    auto image = read_document_text(scratch() / "foto.PNG", fake.services());
    EXPECT_TRUE(image.recognised) << "an empty recognised text still counts as recognised";
    EXPECT_EQ(fake.image_calls, 1);
    fake.text = std::unexpected(std::string("Keine Windows-Texterkennung installiert (Sprachpaket fehlt)"));
    EXPECT_FALSE(read_document_text(scratch() / "foto.PNG", fake.services()).recognised);

    struct Case {
        char const* name;
        std::string content;
        std::string text;
    };
    for (auto const& [name, content, text] : {
             // A .txt file comes back byte for byte, byte order mark and CRLF included. Invalid
             // UTF-8, a .docx, and a file with no extension all give empty text.
             Case { "LEBENSLAUF.TXT", "\xEF\xBB\xBFLebenslauf\r\n", "\xEF\xBB\xBFLebenslauf\r\n" },
             Case { "ansi.txt", "Gr\xFC\x65\x21", "" },
             Case { "brief.docx", "PK", "" },
             Case { "ohne", "Text", "" },
         }) {
        write_file(scratch() / name, content);
        auto result = read_document_text(scratch() / name, fake.services());
        EXPECT_EQ(result.text, text) << name;
        EXPECT_FALSE(result.recognised) << name;
    }
    // Missing files, and names with invalid bytes, give empty text instead of an error.
    EXPECT_EQ(read_document_text(scratch() / "fehlt.txt", fake.services()).text, "");
    EXPECT_EQ(read_document_text(scratch() / "fehlt\xFF.txt", fake.services()).text, "");
}

TEST(ClassifyDocument, BlankTextsAreKnownByTheirExtension)
{
    // A blank PDF is "unbekannt" because it may still be a scan, while any other blank file is
    // "datei". A letter's text is classified by its words whatever the extension.
    EXPECT_EQ(classify_document("", "Scan.PDF"), "unbekannt");
    EXPECT_EQ(classify_document(" \n", "/a/brief.docx"), "datei");
    EXPECT_EQ(classify_document("", "foto.jpg"), "datei");
    EXPECT_EQ(classify_document("Sehr geehrte Damen und Herren, mit freundlichen Grüssen", "x.docx"), "anschreiben");
}

TEST(CountGoodPages, NeedsTwentyLettersOrDigitsPerPage)
{
    // Pages are split at form feeds. The empty page between "\f\f" does not count, and 19 letters
    // plus dots fall short.
    EXPECT_EQ(count_good_pages(""), 0u);
    EXPECT_EQ(count_good_pages(std::string(20, 'a')), 1u);
    EXPECT_EQ(count_good_pages(std::string(19, 'a') + " ... "), 0u);
    EXPECT_EQ(count_good_pages(std::string(20, '1') + "\f\f" + std::string(25, 'b')), 2u);
}

}
