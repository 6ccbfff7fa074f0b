/*
 * Tests split_pdf_document, which cuts a stored PDF into one part per recognised document and
 * stores each part beside the source. A FakeRecognition supplies the page count and the page texts
 * in place of real text recognition, and records the page limit it was asked for. The fixture
 * writes PDFs whose page k reads "Seite k", so pages_of can tell which source pages ended up in
 * each part. The tests cover every refusal message, naming and overwriting of parts, the recorded
 * kinds and texts, the 80-page limit, a write failure partway through, and one run with the
 * system's own recognition.
 */
#include "docs/pdf_splitting.h"

#include "core/files.h"
#include "docs/tests/import_scan_fixture.h"
#include "docs/tests/pdf_parts_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace merovant;
using namespace merovant::docs;
namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

namespace {

// Part file names put this em dash between the source stem and "Teil n".
constexpr char em_dash[] = "\u2014";

// Recognition that reports a page count and the page texts the test chose, and remembers
// the page limit it was asked for.
struct FakeRecognition {
    // Returned unchanged by the page-count service; an error value here stands for a renderer or
    // file failure.
    std::expected<std::uint32_t, std::string> page_count = 0;
    std::expected<std::vector<std::string>, std::string> page_texts = std::vector<std::string> {};
    // Empty until the page-text service is called; afterwards it holds the limit passed in the
    // last call.
    std::optional<std::uint32_t> asked_limit;

    PageRecognition services()
    {
        // The lambdas capture this, so a test can change page_count or page_texts between calls
        // and the next split sees the new values. The path arguments are ignored.
        return { [this](std::string) { return page_count; },
            [this](std::string, std::uint32_t limit) {
                asked_limit = limit;
                // An error is passed through as it is. Otherwise the texts are cut to the limit,
                // so 100 texts with a limit of 80 return the first 80, as a recogniser reading
                // only that many pages would.
                if (!page_texts)
                    return page_texts;
                auto texts = *page_texts;
                if (texts.size() > limit)
                    texts.resize(limit);
                return std::expected<std::vector<std::string>, std::string>(std::move(texts));
            } };
    }
};

class PdfSplittingTest : public docs::testing::AccountTest {
protected:
    // A stored PDF whose page k has the text layer "Seite k", so each part's pages can be
    // told apart when read back.
    fs::path store_pages(std::string const& name, std::size_t count)
    {
        // Page k gets the text "Seite k", starting at 1.
        std::vector<std::string> texts;
        for (std::size_t page = 1; page <= count; ++page)
            texts.push_back("Seite " + std::to_string(page));
        auto path = originals() / name;
        docs::testing::write_pages_pdf(path, texts);
        return path;
    }

    std::vector<std::size_t> pages_of(std::string const& name)
    {
        std::vector<std::size_t> pages;
        for (auto const& text : docs::testing::pdf_page_texts(originals() / name)) {
            auto position = text.find("Seite ");
            // A page without the marker counts as 0. position + 6 skips the six characters of
            // "Seite ", and stoul reads the digits after it.
            pages.push_back(position == std::string::npos ? 0 : std::stoul(text.substr(position + 6)));
        }
        return pages;
    }

    std::vector<std::string> stored_names()
    {
        std::vector<std::string> names;
        for (auto const& entry : fs::directory_iterator(originals()))
            names.push_back(entry.path().filename());
        // Sorted, so a before-and-after comparison does not depend on the order the directory is
        // listed in.
        std::ranges::sort(names);
        return names;
    }

    FakeRecognition m_recognition;
};

TEST_F(PdfSplittingTest, RefusesWhatCannotBeSplit)
{
    write_file(originals() / "Bewerbung.docx", "x");
    store_pages("Eine.pdf", 1);
    store_pages("Zwei.pdf", 2);
    struct Case {
        char const* description;
        char const* name;
        std::expected<std::uint32_t, std::string> page_count;
        std::expected<std::vector<std::string>, std::string> page_texts;
        char const* message;
    };
    std::vector<std::string> two_unrelated { "Arbeitszeugnis", "Fortsetzung ohne Titel" };
    // Page 2's "Diplom" starts at code point 352, after 351 x's and a blank. That is past the
    // 350-code-point head that grouping looks at, so no second document is found.
    std::vector<std::string> late_title { "Arbeitszeugnis", std::string(351, 'x') + " Diplom" };
    // The expected messages show how errors are treated: a page-count error starting "OCR: " has
    // that prefix swapped for "PDF laden: ", and any other page-count error gets "PDF laden: " put
    // in front. A page-text error is passed on verbatim, and an empty text list gets its own
    // message.
    Case const cases[] {
        { "not stored", "Fehlt.docx", 2, two_unrelated, "Datei nicht gefunden." },
        { "empty name", "", 2, two_unrelated, "Ungültiger Dateiname" },
        { "not a PDF", "Bewerbung.docx", 2, two_unrelated, "Nur PDF-Dateien lassen sich aufteilen." },
        { "one page", "Eine.pdf", 1, two_unrelated, "Das PDF hat nur eine Seite — nichts zu trennen." },
        { "renderer refuses", "Zwei.pdf", std::unexpected("OCR: Die Datei ist kein lesbares PDF-Dokument (0x8007000D)"),
            two_unrelated, "PDF laden: Die Datei ist kein lesbares PDF-Dokument (0x8007000D)" },
        { "file unreadable", "Zwei.pdf", std::unexpected("Datei nicht lesbar: Keine Berechtigung (os error 13)"),
            two_unrelated, "PDF laden: Datei nicht lesbar: Keine Berechtigung (os error 13)" },
        { "recognition missing", "Zwei.pdf", 2,
            std::unexpected("Keine Windows-Texterkennung installiert (Sprachpaket fehlt)"),
            "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)" },
        { "no page text", "Zwei.pdf", 2, std::vector<std::string> {},
            "Konnte die Seiten nicht lesen (OCR fehlgeschlagen)." },
        { "one document", "Zwei.pdf", 2, two_unrelated,
            "Es liessen sich keine getrennten Dokumente erkennen — wirkt wie ein einzelnes Dokument." },
        { "title too late", "Zwei.pdf", 2, late_title,
            "Es liessen sich keine getrennten Dokumente erkennen — wirkt wie ein einzelnes Dokument." },
    };
    // Taken after the three files above are stored, so the check below proves that no refusal
    // writes or removes anything in the originals folder.
    auto before = stored_names();
    for (auto const& test_case : cases) {
        m_recognition.page_count = test_case.page_count;
        m_recognition.page_texts = test_case.page_texts;
        auto parts = split_pdf_document(app(), test_case.name, m_recognition.services());
        ASSERT_FALSE(parts.has_value()) << test_case.description;
        EXPECT_EQ(parts.error(), test_case.message) << test_case.description;
    }
    EXPECT_EQ(stored_names(), before);
    // No refusal may record a document kind either.
    EXPECT_TRUE(kinds().empty());
}

TEST_F(PdfSplittingTest, APartNamedLikeASymlinkReplacesTheLinkItself)
{
    store_pages("Scan.pdf", 2);
    auto const first = std::string("Scan ") + em_dash + " Teil 1 - Zeugnis.pdf";
    // The file behind the link is read-only in the first round and writable in the second. In
    // both, the split must replace the link itself and leave the outside file's content and mode
    // as they were.
    for (unsigned mode : { 0444u, 0644u }) {
        auto outside = scratch() / "aussen.pdf";
        write_file(outside, "draussen");
        ASSERT_EQ(::chmod(outside.c_str(), mode), 0);
        // Clears the part left by the previous round, so the link can be created under the first
        // part's name.
        fs::remove(originals() / first);
        fs::create_symlink(outside, originals() / first);
        m_recognition.page_count = 2;
        // Both pages start with "Zeugnis", so each opens its own part, and the first part holds
        // page 1 only.
        m_recognition.page_texts = std::vector<std::string> { "Zeugnis eins", "Zeugnis zwei" };
        ASSERT_TRUE(split_pdf_document(app(), "Scan.pdf", m_recognition.services()).has_value());
        EXPECT_FALSE(fs::is_symlink(originals() / first));
        EXPECT_EQ(pages_of(first), (std::vector<std::size_t> { 1 }));
        EXPECT_EQ(read_file(outside), "draussen");
        struct stat status { };
        ::stat(outside.c_str(), &status);
        EXPECT_EQ(status.st_mode & 0777, mode);
    }
}

TEST_F(PdfSplittingTest, TwoDocuments)
{
    auto source = store_pages("Scan.pdf", 3);
    auto original = read_file(source);
    m_recognition.page_count = 3;
    // Page 1 opens with a start word, page 2 has none and so joins it, and page 3's "Diplom" opens
    // the second part.
    m_recognition.page_texts = std::vector<std::string> { "ARBEITSZEUGNIS\nHerr Muster trat in unser Unternehmen",
        "Wir bedauern seinen Austritt und wünschen alles Gute für die Zukunft", "Diplom\nHandelsschule" };

    auto parts = split_pdf_document(app(), "Scan.pdf", m_recognition.services());
    ASSERT_TRUE(parts.has_value()) << parts.error();
    ASSERT_EQ(parts->size(), 2u);
    auto first = std::string("Scan ") + em_dash + " Teil 1 - Arbeitszeugnis.pdf";
    auto second = std::string("Scan ") + em_dash + " Teil 2 - Diplom.pdf";
    EXPECT_EQ((*parts)[0].name, first);
    EXPECT_EQ((*parts)[1].name, second);
    EXPECT_EQ((*parts)[0].kind, "arbeitszeugnis");
    // A part labelled "Diplom" is recorded with the kind "weiterbildung".
    EXPECT_EQ((*parts)[1].kind, "weiterbildung");
    EXPECT_EQ(pages_of(first), (std::vector<std::size_t> { 1, 2 }));
    EXPECT_EQ(pages_of(second), (std::vector<std::size_t> { 3 }));
    // The reported size is the size of the part file as written.
    EXPECT_EQ((*parts)[0].size, fs::file_size(originals() / first));
    // With fewer than 80 pages, the limit asked for equals the page count.
    EXPECT_EQ(m_recognition.asked_limit, 3u);

    for (auto const& part : *parts) {
        // Each part is stored read-only, and its kind is recorded under its file name.
        EXPECT_TRUE(files::is_read_only(originals() / part.name)) << part.name;
        EXPECT_EQ(kinds().at(part.name), part.kind);
    }
    // A part's text is its pages' texts joined by one blank line.
    EXPECT_EQ(texts().at(first),
        "ARBEITSZEUGNIS\nHerr Muster trat in unser Unternehmen\n\n"
        "Wir bedauern seinen Austritt und wünschen alles Gute für die Zukunft");
    EXPECT_EQ(texts().at(second), "Diplom\nHandelsschule");
    // The source stays, and so do its entries.
    EXPECT_EQ(read_file(source), original);
    EXPECT_EQ(to_json(*parts).size(), 2u);
}

TEST_F(PdfSplittingTest, ThreeDocumentsInPartOrderAndSplittingAgainReplacesThem)
{
    store_pages("zeugnisse.pdf", 4);
    // The source has a kind of its own, which must survive both splits (checked at the end).
    record_document(app(), "zeugnisse.pdf", "zeugnis", "alles");
    m_recognition.page_count = 4;
    // Every page starts with a start word, so there are four parts. "Prüfungszeugnis" is labelled
    // "Zeugnis", which is why parts 2 and 4 both end in "Zeugnis.pdf".
    m_recognition.page_texts = std::vector<std::string> { "Zeugnis", "Zeugnis", "Zwischenzeugnis", "Prüfungszeugnis" };
    // The second round produces the same names and replaces the first round's files instead of
    // adding new ones.
    for (int round = 0; round < 2; ++round) {
        auto parts = split_pdf_document(app(), "zeugnisse.pdf", m_recognition.services());
        ASSERT_TRUE(parts.has_value()) << parts.error();
        std::vector<std::string> names;
        for (auto const& part : *parts)
            names.push_back(part.name);
        auto stem = std::string("zeugnisse ") + em_dash + " Teil ";
        EXPECT_EQ(names,
            (std::vector<std::string> { stem + "1 - Zeugnis.pdf", stem + "2 - Zeugnis.pdf",
                stem + "3 - Zwischenzeugnis.pdf", stem + "4 - Zeugnis.pdf" }));
        for (std::size_t index = 0; index < names.size(); ++index)
            EXPECT_EQ(pages_of(names[index]), (std::vector<std::size_t> { index + 1 }));
    }
    // Five files: the source plus the four parts.
    EXPECT_EQ(stored_names().size(), 5u);
    EXPECT_EQ(kinds().at("zeugnisse.pdf"), "zeugnis");
}

TEST_F(PdfSplittingTest, OnlyTheFirstEightyPagesAreDistributed)
{
    store_pages("Gross.pdf", 100);
    // Start words sit at pages 1 and 41. With the limit at 80, pages 81 to 100 go into no part,
    // giving parts of pages 1–40 and 41–80.
    std::vector<std::string> texts(100, "Fortsetzung");
    texts[0] = "Arbeitszeugnis";
    texts[40] = "Zertifikat";
    m_recognition.page_count = 100;
    m_recognition.page_texts = texts;
    auto parts = split_pdf_document(app(), "Gross.pdf", m_recognition.services());
    ASSERT_TRUE(parts.has_value()) << parts.error();
    EXPECT_EQ(m_recognition.asked_limit, 80u);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ(pages_of((*parts)[0].name).size(), 40u);
    auto second = pages_of((*parts)[1].name);
    ASSERT_EQ(second.size(), 40u);
    EXPECT_EQ(second.front(), 41u);
    EXPECT_EQ(second.back(), 80u);
}

TEST_F(PdfSplittingTest, AStemThatIsNotTextBecomesDokument)
{
    // A stem that is not text makes every part's stem "Dokument". "Attest" opens part 2 but has no
    // label row of its own, so that part is labelled "Dokument" too.
    store_pages("\xff.pdf", 2);
    m_recognition.page_count = 2;
    m_recognition.page_texts = std::vector<std::string> { "Urkunde", "Attest" };
    auto parts = split_pdf_document(app(), "\xff.pdf", m_recognition.services());
    ASSERT_TRUE(parts.has_value()) << parts.error();
    EXPECT_EQ((*parts)[0].name, std::string("Dokument ") + em_dash + " Teil 1 - Urkunde.pdf");
    EXPECT_EQ((*parts)[1].name, std::string("Dokument ") + em_dash + " Teil 2 - Dokument.pdf");
}

TEST_F(PdfSplittingTest, APartThatCannotBeWrittenLeavesTheEarlierPartsRecorded)
{
    store_pages("Scan.pdf", 2);
    // A folder where the second part would go makes its write fail.
    fs::create_directories(originals() / (std::string("Scan ") + em_dash + " Teil 2 - Diplom.pdf"));
    m_recognition.page_count = 2;
    m_recognition.page_texts = std::vector<std::string> { "Arbeitszeugnis", "Diplom" };
    // Part 1 is written before part 2 fails. The checks below show it stays stored with its kind
    // and text recorded, and is not rolled back.
    auto parts = split_pdf_document(app(), "Scan.pdf", m_recognition.services());
    ASSERT_FALSE(parts.has_value());
    EXPECT_TRUE(parts.error().starts_with("PDF speichern: ")) << parts.error();
    auto first = std::string("Scan ") + em_dash + " Teil 1 - Arbeitszeugnis.pdf";
    EXPECT_TRUE(fs::is_regular_file(originals() / first));
    EXPECT_EQ(kinds().at(first), "arbeitszeugnis");
    EXPECT_EQ(texts().at(first), "Arbeitszeugnis");
}

TEST_F(PdfSplittingTest, ADamagedSourceFailsWhenItIsLoaded)
{
    // The file has a PDF header but is damaged. The fake still reports two pages of text, so the
    // failure must come from loading the PDF to take its pages.
    write_file(originals() / "kaputt.pdf", "%PDF-1.4 kaputt");
    m_recognition.page_count = 2;
    m_recognition.page_texts = std::vector<std::string> { "Zeugnis", "Zeugnis" };
    auto parts = split_pdf_document(app(), "kaputt.pdf", m_recognition.services());
    ASSERT_FALSE(parts.has_value());
    EXPECT_TRUE(parts.error().starts_with("PDF laden: ")) << parts.error();
}

// The system's own recognition on a scan of two documents.
TEST_F(PdfSplittingTest, RecognisesARealScan)
{
    docs::testing::write_pages_pdf(originals() / "Scan.pdf",
        { "ARBEITSZEUGNIS\n\nHerr Peter Muster war vom 1. Mai 2015\nbis 30. Juni 2019 bei uns taetig.",
            "Er verlaesst uns auf eigenen Wunsch.\nWir wuenschen ihm alles Gute.", "DIPLOM\n\nHandelsschule Bern" });
    // Called without services, so the system's recognition reads the rendered pages. The test is
    // skipped where that recognition is not installed.
    auto parts = split_pdf_document(app(), "Scan.pdf");
    if (!parts && parts.error() == "Keine Windows-Texterkennung installiert (Sprachpaket fehlt)")
        GTEST_SKIP() << parts.error();
    ASSERT_TRUE(parts.has_value()) << parts.error();
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, std::string("Scan ") + em_dash + " Teil 1 - Arbeitszeugnis.pdf");
    EXPECT_EQ((*parts)[1].name, std::string("Scan ") + em_dash + " Teil 2 - Diplom.pdf");
    EXPECT_EQ(docs::testing::pdf_page_texts(originals() / (*parts)[0].name).size(), 2u);
    EXPECT_EQ(docs::testing::pdf_page_texts(originals() / (*parts)[1].name).size(), 1u);
}

}
