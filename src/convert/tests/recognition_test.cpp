/*
 * Checks the text recognition of pictures and PDFs, from the recognised text down to the exact
 * German error texts. Each test writes its inputs into a temporary folder, either PNG and PDF
 * files built by the test helpers or files that are damaged on purpose. `NoLanguageData` swaps the
 * `TESSDATA_PREFIX` variable for one scope, so that recognition finds no language data.
 * `ScannedPdf` builds one three-page scan PDF for its whole suite, and its tests only read that
 * file.
 */
#include "convert/export.h"
#include "convert/recognition.h"
#include "convert/tests/fixtures.h"
#include "core/unicode.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace merovant::convert {
namespace {

using merovant::testing::TemporaryFolder;
namespace fs = std::filesystem;

// Letter text full of umlauts, ß and accented names; joined, it is also the reference text that
// the recognised text is measured against.
std::vector<std::string> const german_lines {
    "Sehr geehrte Frau Müller",
    "Gerne bewerbe ich mich um die Stelle als",
    "Sachbearbeiterin in Ihrer Abteilung für",
    "Gebäudetechnik. Während fünf Jahren habe",
    "ich grössere Projekte geleitet und Kunden",
    "in Zürich, Bern und Lausanne betreut.",
    "Die Straße zum Büro kenne ich gut; über",
    "ein Gespräch würde ich mich sehr freuen.",
    "Freundliche Grüsse, Jürg Öztürk",
};

// Every line, the last one too, ends in a line break: { "a", "b" } gives "a\nb\n".
std::string joined(std::vector<std::string> const& lines)
{
    std::string out;
    for (auto const& line : lines)
        out += line + "\n";
    return out;
}

// Points the recognition at a folder without language data for the life of the object.
class NoLanguageData {
public:
    // Members are built before this body runs, so `m_folder` already exists and is empty; the
    // earlier value is kept before it is overwritten.
    NoLanguageData()
    {
        if (char const* previous = std::getenv("TESSDATA_PREFIX"))
            m_previous = previous;
        ::setenv("TESSDATA_PREFIX", m_folder.path().c_str(), 1);
    }
    // Puts back the earlier value, or removes the variable if there was none, so later tests in
    // the same process see the environment as it was.
    ~NoLanguageData()
    {
        if (m_previous)
            ::setenv("TESSDATA_PREFIX", m_previous->c_str(), 1);
        else
            ::unsetenv("TESSDATA_PREFIX");
    }

private:
    TemporaryFolder m_folder;
    std::optional<std::string> m_previous;
};

// Each of these is compared character for character with what the functions under test return;
// several tests share them.
constexpr char no_language[] = "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)";
constexpr char not_an_image[] = "OCR: Die Datei ist kein lesbares Bild (0x88982F50)";
constexpr char not_a_pdf[] = "OCR: Die Datei ist kein lesbares PDF-Dokument (0x8007000D)";
constexpr char locked_pdf[] = "OCR: Das PDF-Dokument ist kennwortgeschützt (0x8007052B)";
constexpr char truncated_pdf[] = "OCR: Das PDF-Dokument ist unvollständig (die Datei ist abgeschnitten) (0x80070026)";
constexpr char missing_file[] = "Datei nicht lesbar: Datei nicht gefunden (os error 2)";

// The whole-text and the page-by-page reading of a PDF refuse it alike.
void expect_both_readers_refuse(std::string const& path, std::string const& message, char const* name)
{
    // Both readers get a page limit of 60, which is more than any test document has; a failed
    // ASSERT here leaves only this helper, and the caller's loop goes on with its next case.
    auto text = ocr_pdf_text(path, 60);
    auto pages = ocr_pdf_pages(path, 60);
    ASSERT_FALSE(text) << name;
    ASSERT_FALSE(pages) << name;
    EXPECT_EQ(text.error(), message) << name;
    EXPECT_EQ(pages.error(), message) << name;
}

TEST(OcrImageFile, ReadsGermanTextWithFewErrors)
{
    TemporaryFolder folder;
    auto const picture = folder / "brief.png";
    // With these sizes the letter is large enough that fewer than 2 in 100 characters may be
    // wrong.
    testing::write_text_png(picture, german_lines, 1400, 800, 40, 300);
    auto text = ocr_image_file(picture.string());
    ASSERT_TRUE(text) << text.error();
    EXPECT_LT(testing::character_error_rate(joined(german_lines), *text), 0.02) << *text;
}

TEST(OcrImageFile, PictureWithoutTextGivesEmptyText)
{
    TemporaryFolder folder;
    // No lines gives a picture with nothing on it; the result only has to be blank, so whitespace
    // in it still passes.
    testing::write_text_png(folder / "leer.png", {}, 400, 300);
    auto text = ocr_image_file((folder / "leer.png").string());
    ASSERT_TRUE(text) << text.error();
    EXPECT_TRUE(unicode::is_blank(*text)) << *text;
}

TEST(OcrImageFile, Failures)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "notiz.png", "Das ist nur Text.\n");
    merovant::testing::write_file(folder / "leer.png", "");
    // One pixel wider than the 10000 named in the expected message.
    testing::write_text_png(folder / "breit.png", {}, 10001, 8);
    fs::create_directory(folder / "ordner.png");
    {
        // One byte that is then extended to 201 MiB, just over the 200 MiB limit in the expected
        // message, so the size check refuses the file without decoding anything.
        std::ofstream(folder / "riesig.png").put('x');
        fs::resize_file(folder / "riesig.png", 201ull * 1024 * 1024);
    }
    struct Case {
        fs::path path;
        std::string message;
    };
    std::vector<Case> const cases {
        { folder / "fehlt.png", missing_file },
        { folder / "notiz.png", not_an_image },
        { folder / "leer.png", not_an_image },
        { folder / "breit.png",
            "OCR: Das Bild ist zu gross für die Texterkennung (höchstens 10000 Pixel pro Seite) (0x80070057)" },
        { folder / "ordner.png", "Datei nicht lesbar: Pfad ist ein Ordner (os error 21)" },
        { folder / "riesig.png", "Datei nicht lesbar: Die Datei ist grösser als 200 MiB" },
    };
    for (auto const& test : cases) {
        auto text = ocr_image_file(test.path.string());
        ASSERT_FALSE(text) << test.path;
        EXPECT_EQ(text.error(), test.message) << test.path;
    }
}

// The order of checks is the point: a missing file is reported as missing even without language
// data, and only a readable file reaches the language check.
TEST(OcrImageFile, MissingLanguageDataComesAfterTheFileRead)
{
    TemporaryFolder folder;
    // Written before `no_data` exists, so the picture is made under the usual environment.
    testing::write_text_png(folder / "bild.png", { "Hallo" }, 300, 200);
    NoLanguageData no_data;
    EXPECT_EQ(ocr_image_file((folder / "fehlt.png").string()).error(), missing_file);
    EXPECT_EQ(ocr_image_file((folder / "bild.png").string()).error(), no_language);
}

// A scan-like PDF: pages of our own text export rendered to pictures, with a blank page
// between them.
class ScannedPdf : public ::testing::Test {
protected:
    // Runs once for the whole suite; the folder lives on the heap so that it can outlive each
    // single test and is deleted in `TearDownTestSuite`.
    static void SetUpTestSuite()
    {
        s_folder = new TemporaryFolder;
        auto const source = *s_folder / "quelle.pdf";
        // The 47 line breaks carry the second text onto the export's second page, which
        // `scan_pdf_page(source, 1, ...)` then renders.
        ASSERT_TRUE(export_text_pdf(
            source, "Quelle", "Erste Seite mit Anschreiben" + std::string(47, '\n') + "Zweite Seite: Zeugnis"));
        auto const first = testing::scan_pdf_page(source, 0, 150);
        auto const second = testing::scan_pdf_page(source, 1, 150);
        // Three pages: the first scan, a page without a picture, the second scan.
        testing::write_pdf(*s_folder / "scan.pdf", { { {}, first }, { {}, std::nullopt }, { {}, second } });
    }
    static void TearDownTestSuite() { delete s_folder; }
    static fs::path scan() { return *s_folder / "scan.pdf"; }
    static inline TemporaryFolder* s_folder = nullptr;
};

TEST_F(ScannedPdf, PagesKeepTheirPositions)
{
    auto pages = ocr_pdf_pages(scan().string(), 60);
    ASSERT_TRUE(pages) << pages.error();
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ((*pages)[0], "Erste Seite mit Anschreiben");
    // The blank page keeps its own slot, as an empty string.
    EXPECT_EQ((*pages)[1], "");
    EXPECT_EQ((*pages)[2], "Zweite Seite: Zeugnis");
}

TEST_F(ScannedPdf, JoinedTextSkipsBlankPages)
{
    auto text = ocr_pdf_text(scan().string(), 60);
    ASSERT_TRUE(text) << text.error();
    // Each page with text is followed by "\n\n", and the blank page adds nothing: "Erste…" +
    // "\n\n" + "Zweite…" + "\n\n".
    EXPECT_EQ(*text, "Erste Seite mit Anschreiben\n\nZweite Seite: Zeugnis\n\n");
}

TEST_F(ScannedPdf, PageLimit)
{
    struct Case {
        std::uint32_t limit;
        std::size_t pages;
    };
    // A limit of 0 still gives one page rather than none; a limit of 2 stops at two of the three
    // pages.
    for (auto const test : { Case { 0, 1 }, Case { 2, 2 } }) {
        auto pages = ocr_pdf_pages(scan().string(), test.limit);
        ASSERT_TRUE(pages) << pages.error();
        EXPECT_EQ(pages->size(), test.pages) << test.limit;
    }
    EXPECT_EQ(*ocr_pdf_text(scan().string(), 0), "Erste Seite mit Anschreiben\n\n");
    // The page count pays no attention to any limit.
    EXPECT_EQ(*pdf_page_count(scan().string()), 3u);
}

TEST_F(ScannedPdf, ParallelJobsBothFinish)
{
    std::expected<std::string, std::string> first, second;
    // Both jobs read the same file at the same time with a limit of 1, and both must give the
    // first page's text.
    std::thread one([&] { first = ocr_pdf_text(scan().string(), 1); });
    std::thread two([&] { second = ocr_pdf_text(scan().string(), 1); });
    one.join();
    two.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.value_or(""), "Erste Seite mit Anschreiben\n\n");
}

// Whatever the number of threads, the pages come back in their order, blank page included.
TEST_F(ScannedPdf, SameTextOnAnyNumberOfThreads)
{
    // 0 threads is one of the cases, and 8 is more threads than there are pages; the text stays
    // the same in each case.
    for (unsigned threads : { 0u, 1u, 2u, 3u, 8u }) {
        auto text = ocr_pdf_text_on_threads(scan().string(), 60, threads);
        ASSERT_TRUE(text) << threads << ": " << text.error();
        EXPECT_EQ(*text, "Erste Seite mit Anschreiben\n\nZweite Seite: Zeugnis\n\n") << threads;
    }
}

TEST_F(ScannedPdf, WithoutLanguageDataOnlyThePageCountAnswers)
{
    NoLanguageData no_data;
    // Counting pages needs no recognition, so it still answers when the language data is missing.
    EXPECT_EQ(pdf_page_count(scan().string()).value_or(0), 3u);
    EXPECT_EQ(ocr_pdf_text(scan().string(), 60).error(), no_language);
    EXPECT_EQ(ocr_pdf_pages(scan().string(), 60).error(), no_language);
}

TEST(PdfJobs, DocumentsThatCannotBeOpened)
{
    TemporaryFolder folder;
    testing::write_pdf(folder / "gut.pdf", { { { "Hallo Welt" }, std::nullopt } });
    auto const whole = merovant::testing::read_file(folder / "gut.pdf");
    // The first 20 bytes of a valid PDF.
    merovant::testing::write_file(folder / "abgeschnitten.pdf", whole.substr(0, 20));
    merovant::testing::write_file(folder / "text.pdf", "Nur ein Text, kein PDF.\n");
    // A PDF header with no body behind it counts as "not a PDF", just like plain text does.
    merovant::testing::write_file(folder / "kaputt.pdf", "%PDF-1.4\nkaputt\n%%EOF\n");
    // qpdf encrypts the file with user password "geheim", owner password "besitzer" and a 256-bit
    // key.
    auto encrypted = merovant::testing::run_program({ "qpdf", "--encrypt", "geheim", "besitzer", "256", "--",
        (folder / "gut.pdf").string(), (folder / "verschluesselt.pdf").string() });
    ASSERT_EQ(encrypted.exit_code, 0) << encrypted.standard_error;
    struct Case {
        char const* name;
        std::string message;
    };
    std::vector<Case> const cases {
        { "fehlt.pdf", missing_file },
        { "abgeschnitten.pdf", truncated_pdf },
        { "text.pdf", not_a_pdf },
        { "kaputt.pdf", not_a_pdf },
        { "verschluesselt.pdf", locked_pdf },
    };
    for (auto const& test : cases) {
        auto const path = (folder / test.name).string();
        // The page count and both readers must report the same cause for each file.
        EXPECT_EQ(pdf_page_count(path).error(), test.message) << test.name;
        expect_both_readers_refuse(path, test.message, test.name);
    }
}

// A page beyond the engine's picture size is a failed page, not a failed document.
TEST(PdfJobs, OversizedPageGivesEmptyText)
{
    TemporaryFolder folder;
    // The first page is far wider than the second; only the first is too big for the engine.
    testing::write_pdf(folder / "plakat.pdf",
        { { { "Plakat" }, std::nullopt, std::pair { 3800.0, 100.0 } },
            { { "Klein" }, std::nullopt, std::pair { 200.0, 100.0 } } });
    auto pages = ocr_pdf_pages((folder / "plakat.pdf").string(), 60);
    ASSERT_TRUE(pages) << pages.error();
    ASSERT_EQ(pages->size(), 2u);
    EXPECT_EQ((*pages)[0], "");
    // With a limit of 1 only the failed page is read, and it adds nothing to the joined text, not
    // even the "\n\n".
    EXPECT_EQ(*ocr_pdf_text((folder / "plakat.pdf").string(), 1), "");
}

// A page whose images declare more than 50 million pixels is refused before anything is
// rendered: 100 KB can declare an image of 100 million pixels, which took the renderer a
// second and hundreds of megabytes for each page that drew it.
TEST(PdfJobs, PagesWhoseImagesDeclareTooManyPixels)
{
    TemporaryFolder folder;
    using merovant::testing::pdf_gray_image_object;
    using merovant::testing::pdf_with_image_pages;
    using merovant::testing::pdf_with_object_glued_to_the_one_before;
    using merovant::testing::pdf_with_pages;
    // The number in the message counts pages from 1.
    auto const refusal = [](int page) {
        return "OCR: Die PDF-Seite " + std::to_string(page)
            + " ist zu aufwendig für die Texterkennung: ihre Bilder haben zusammen mehr als 50 Millionen Bildpunkte "
              "(0x80070057)";
    };
    // Page 1 draws a small image, page 2 the same image 3000 times over (54 million pixels);
    // the image is the first object after the two pages, number 8.
    std::string const small_image_drawn = "q 10 0 0 10 0 0 cm /Im1 Do Q\n";
    std::string many_times;
    for (int drawn = 0; drawn < 3000; ++drawn)
        many_times += "/Im1 Do ";
    // The 120 × 150 image has 18,000 pixels; drawn 3000 times on page 2 that makes 54,000,000,
    // over the 50 million limit, while page 1 draws it once.
    auto const drawn_too_often = pdf_with_pages({ small_image_drawn, many_times }, {},
        { pdf_gray_image_object(120, 150) }, merovant::testing::PdfFontEncoding::Standard, "/XObject << /Im1 8 0 R >>");
    struct Case {
        char const* name;
        std::string pdf;
        std::uint32_t pages;
        std::string message;
    };
    // 100,000,000 × 1 and 10,000 × 5,001 (50,010,000) are both just over the limit. In the 60-page
    // cases the message still names page 1, the first page that is refused.
    std::vector<Case> const cases {
        { "one page, 100,000,000 × 1 pixels", pdf_with_image_pages(pdf_gray_image_object(100'000'000, 1), 1), 1,
            refusal(1) },
        { "60 pages drawing that image", pdf_with_image_pages(pdf_gray_image_object(100'000'000, 1), 60), 60,
            refusal(1) },
        { "10,000 × 5,001 pixels", pdf_with_image_pages(pdf_gray_image_object(10'000, 5'001), 1), 1, refusal(1) },
        { "a small image drawn too often on page 2", drawn_too_often, 2, refusal(2) },
        // One changed endobj: qpdf loses the image, poppler repairs the file and would draw it
        // for minutes; the page is refused as fast as the intact one.
        { "a 100,000 × 100,000 image", pdf_with_image_pages(pdf_gray_image_object(100'000, 100'000), 1), 1,
            refusal(1) },
        { "that image lost to one changed endobj",
            pdf_with_object_glued_to_the_one_before(
                pdf_with_image_pages(pdf_gray_image_object(100'000, 100'000), 1), 6),
            1, refusal(1) },
        { "60 pages drawing that lost image",
            pdf_with_object_glued_to_the_one_before(
                pdf_with_image_pages(pdf_gray_image_object(100'000, 100'000), 60), 124),
            60, refusal(1) },
    };
    for (auto const& test : cases) {
        // Every case overwrites the same file.
        auto const path = (folder / "bilder.pdf").string();
        merovant::testing::write_file(path, test.pdf);
        // Counting pages renders nothing, so it still answers.
        EXPECT_EQ(pdf_page_count(path).value_or(0), test.pages) << test.name;
        expect_both_readers_refuse(path, test.message, test.name);
    }
    // Pages beyond the limit are not looked at.
    merovant::testing::write_file(folder / "bilder.pdf", drawn_too_often);
    // With a limit of 1 only page 1 and its 18,000 pixels are checked, so page 2 cannot make the
    // job fail.
    auto first_page = ocr_pdf_pages((folder / "bilder.pdf").string(), 1);
    ASSERT_TRUE(first_page) << first_page.error();
    EXPECT_EQ(first_page->size(), 1u);
}

TEST(PdfJobs, DocumentWithoutPages)
{
    TemporaryFolder folder;
    testing::write_pdf(folder / "leer.pdf", {});
    auto const path = (folder / "leer.pdf").string();
    // The defaults 99 and "?" keep a failure from passing as the expected 0 or empty text.
    EXPECT_EQ(pdf_page_count(path).value_or(99), 0u);
    EXPECT_EQ(ocr_pdf_text(path, 60).value_or("?"), "");
    auto pages = ocr_pdf_pages(path, 60);
    ASSERT_TRUE(pages) << pages.error();
    EXPECT_TRUE(pages->empty());
}

}
}
