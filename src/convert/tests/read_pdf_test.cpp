/*
 * Tests read_pdf_with_recognition, which joins three injected steps: reading the text layer,
 * counting pages and running OCR with a page limit. Most tests pass a Fake, whose canned answers
 * decide every step and which records the limit OCR was given, so a test sees both whether
 * recognition ran and which text won. Two tests plug in the real extract_pdf_text, pdf_page_count
 * and ocr_pdf_text and run them on generated PDFs.
 */
#include "convert/export.h"
#include "convert/read_pdf.h"
#include "convert/recognition.h"
#include "convert/tests/fixtures.h"
#include "core/unicode.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace merovant::convert {
namespace {

using merovant::testing::TemporaryFolder;

// limit_asked stays empty unless recognize_text is called, which lets a case tell that OCR was
// skipped.
struct Fake {
    docs::DocText layer;
    std::expected<std::uint32_t, std::string> page_total;
    std::expected<std::string, std::string> recognised;
    std::optional<std::uint32_t> limit_asked; // set when recognition ran
};

PdfReadingSteps steps_of(Fake& fake)
{
    // The lambdas capture fake by reference, so fake must outlive the returned steps; each case in
    // the loops builds a fresh Fake.
    return {
        .extract_text_layer = [&](std::string_view) -> std::expected<docs::DocText, std::string> { return fake.layer; },
        .count_pages = [&](std::string_view) { return fake.page_total; },
        .recognize_text =
            [&](std::string_view, std::uint32_t limit) {
                fake.limit_asked = limit;
                return fake.recognised;
            },
    };
}

// Counts pages as form feeds plus one and marks text as present when there are more than 50
// alphanumerics. letters(60) + "\f" gives two pages with text, while "\f\f" gives three empty
// ones.
docs::DocText layer_of(std::string text)
{
    docs::DocText layer;
    layer.has_text = unicode::count_alphanumeric(text) > 50;
    layer.pages = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\f')) + 1;
    layer.kind = "unbekannt";
    layer.text = std::move(text);
    return layer;
}

std::string letters(std::size_t count) { return std::string(count, 'a'); }

TEST(ReadPdf, ChoosesBetweenLayerAndRecognition)
{
    std::string const letter = "Sehr geehrte Damen und Herren, ich bewerbe mich als Schreiner.";
    struct Case {
        char const* name;
        std::string layer;
        std::expected<std::uint32_t, std::string> total;
        std::expected<std::string, std::string> recognised;
        std::optional<std::uint32_t> limit; // nothing when no recognition may run
        bool recognised_wins;
    };
    // The cases expect OCR to be skipped only when every layer page has at least 20 letters. Its
    // limit is the page total, cut to 60 and raised from 0 to 1; when counting fails, it is the
    // layer's page count, so letters(10) gives 1. Recognised text wins only with more letters than
    // the layer, so a tie of 60 keeps the layer.
    std::vector<Case> const cases {
        { "complete layer", letters(30) + "\f" + letters(30), 2u, letter, std::nullopt, false },
        { "scan without layer", "\f\f", 3u, letter, 3, true },
        { "19 letters do not make a text page", letters(60) + "\f" + letters(19), 2u, letters(80), 2, true },
        { "20 letters do", letters(60) + "\f" + letters(20), 2u, letters(90), std::nullopt, false },
        { "equal count keeps the layer", letters(60) + "\f", 2u, letters(60), 2, false },
        { "failed recognition keeps the layer", "\f", 2u, std::unexpected(std::string("OCR-Thread abgestürzt")), 2,
            false },
        { "failed count falls back to text pages", letters(10), std::unexpected(std::string("OCR: x")), letters(20), 1,
            true },
        { "100 pages are cut to 60", "", 100u, letters(5), 60, true },
        { "zero pages ask for one", "", 0u, letters(5), 1, true },
    };
    for (auto const& test : cases) {
        Fake fake { layer_of(test.layer), test.total, test.recognised, std::nullopt };
        auto doc = read_pdf_with_recognition("x.pdf", steps_of(fake));
        ASSERT_TRUE(doc) << test.name;
        EXPECT_EQ(fake.limit_asked, test.limit) << test.name;
        // The page count always comes from the layer, even when the recognised text replaces it.
        EXPECT_EQ(doc->pages, layer_of(test.layer).pages) << test.name;
        if (test.recognised_wins) {
            EXPECT_EQ(doc->text, *test.recognised) << test.name;
            EXPECT_TRUE(doc->has_text) << test.name;
        } else {
            EXPECT_EQ(doc->text, test.layer) << test.name;
            EXPECT_EQ(doc->has_text, layer_of(test.layer).has_text) << test.name;
        }
    }
    // The layer is "unbekannt", and the recognised cover letter is expected to turn the kind into
    // "anschreiben".
    Fake fake { layer_of("\f"), 2u, letter, std::nullopt };
    EXPECT_EQ(read_pdf_with_recognition("x.pdf", steps_of(fake))->kind, "anschreiben");
}

TEST(ReadPdf, FailedLayerIsTheAnswerAndNothingElseRuns)
{
    bool ran = false;
    PdfReadingSteps const steps {
        .extract_text_layer = [](std::string_view) -> std::expected<docs::DocText, std::string> {
            return std::unexpected(std::string("Datei nicht lesbar: Datei nicht gefunden (os error 2)"));
        },
        .count_pages = [&](std::string_view) -> std::expected<std::uint32_t, std::string> {
            ran = true;
            return 1u;
        },
        .recognize_text = [&](std::string_view, std::uint32_t) -> std::expected<std::string, std::string> {
            ran = true;
            return "";
        },
    };
    // The layer's error comes back word for word, and `ran` proves that neither counting nor OCR
    // was called.
    EXPECT_EQ(
        read_pdf_with_recognition("fehlt.pdf", steps).error(), "Datei nicht lesbar: Datei nicht gefunden (os error 2)");
    EXPECT_FALSE(ran);
}

TEST(ReadPdf, PageRefusedForItsImagesAnswersWhenTheLayerHoldsNoText)
{
    std::string const refusal = "OCR: Die PDF-Seite 2 ist zu aufwendig für die Texterkennung: ihre Bilder haben "
                                "zusammen mehr als 50 Millionen Bildpunkte (0x80070057)";
    struct Case {
        char const* name;
        std::string layer;
        std::string recognition_error;
        std::expected<std::string, std::string> answer; // the text, or the command's failure
    };
    // The refusal passes through only when the layer holds no usable text and the OCR error is
    // exactly the refusal. A usable page keeps the layer, and so does any other failure, even one
    // that merely contains the refusal's text.
    std::vector<Case> const cases {
        { "no usable layer", "\f", refusal, std::unexpected(refusal) },
        { "a usable layer on one of two pages", letters(60) + "\f", refusal, letters(60) + "\f" },
        { "another failure", "\f", "OCR: Die PDF-Seite konnte nicht gerendert werden (0x80004005)", "\f" },
        { "a refusal's text within another failure", "\f", "Hinweis: " + refusal, "\f" },
    };
    for (auto const& test : cases) {
        Fake fake { layer_of(test.layer), 2u, std::unexpected(test.recognition_error), std::nullopt };
        auto doc = read_pdf_with_recognition("x.pdf", steps_of(fake));
        if (test.answer) {
            ASSERT_TRUE(doc) << test.name;
            EXPECT_EQ(doc->text, *test.answer) << test.name;
        } else {
            ASSERT_FALSE(doc) << test.name;
            EXPECT_EQ(doc.error(), test.answer.error()) << test.name;
        }
    }
}

// Sixty pages of 113 KB that each draw an image declaring 100,000,000 × 1 pixels, and sixty
// that draw a 100,000 × 100,000 image lost to qpdf by one changed endobj, which poppler
// repairs and would draw for minutes: both are refused before anything is rendered.
TEST(ReadPdf, DocumentOfOversizedImagesIsRefused)
{
    using merovant::testing::pdf_gray_image_object;
    using merovant::testing::pdf_with_image_pages;
    TemporaryFolder folder;
    PdfReadingSteps const steps {
        .extract_text_layer = [](std::string_view path) { return docs::extract_pdf_text(std::string(path)); },
        .count_pages = [](std::string_view path) { return pdf_page_count(std::string(path)); },
        .recognize_text
        = [](std::string_view path, std::uint32_t limit) { return ocr_pdf_text(std::string(path), limit); },
    };
    for (auto const& pdf : {
             pdf_with_image_pages(pdf_gray_image_object(100'000'000, 1), 60),
             merovant::testing::pdf_with_object_glued_to_the_one_before(
                 pdf_with_image_pages(pdf_gray_image_object(100'000, 100'000), 60), 124),
         }) {
        // Both PDFs are written to the same path in turn; the failure message shows pdf.size() to
        // tell them apart.
        merovant::testing::write_file(folder / "riesenbild.pdf", pdf);
        auto doc = read_pdf_with_recognition((folder / "riesenbild.pdf").string(), steps);
        ASSERT_FALSE(doc) << pdf.size();
        EXPECT_EQ(doc.error(),
            "OCR: Die PDF-Seite 1 ist zu aufwendig für die Texterkennung: ihre Bilder haben zusammen mehr als 50 "
            "Millionen Bildpunkte (0x80070057)");
    }
}

// Five pages of which three hold a text layer; the other two are scans.
TEST(ReadPdf, MixedDocumentIsRecognisedWhole)
{
    TemporaryFolder folder;
    // A one-page text PDF is made and its page 0 rendered at 150 dpi into a gray JPEG, which
    // serves as the scan on pages 2 and 4.
    ASSERT_TRUE(export_text_pdf(folder / "quelle.pdf", "Quelle", "Zeugnis Gesamtbeurteilung sehr gut Ende"));
    auto const scan = testing::scan_pdf_page(folder / "quelle.pdf", 0, 150);
    std::vector<std::string> const text { "Lebenslauf von Anna Muster mit Berufserfahrung" };
    testing::write_pdf(folder / "gemischt.pdf",
        { { text, std::nullopt }, { {}, scan }, { text, std::nullopt }, { {}, scan }, { text, std::nullopt } });
    PdfReadingSteps const steps {
        .extract_text_layer = [](std::string_view path) { return docs::extract_pdf_text(std::string(path)); },
        .count_pages = [](std::string_view path) { return pdf_page_count(std::string(path)); },
        .recognize_text
        = [](std::string_view path, std::uint32_t limit) { return ocr_pdf_text(std::string(path), limit); },
    };
    // Two of the five pages carry only a scan and no layer text, so OCR is expected to run over
    // the whole document.
    auto doc = read_pdf_with_recognition((folder / "gemischt.pdf").string(), steps);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc->pages, 5u);
    EXPECT_TRUE(doc->has_text);
    // The sentence read from the scan must appear followed by an empty line, and the result must
    // hold no form feed at all.
    EXPECT_NE(doc->text.find("Zeugnis Gesamtbeurteilung sehr gut Ende\n\n"), std::string::npos) << doc->text;
    EXPECT_EQ(doc->text.find('\f'), std::string::npos);
}

}
}
