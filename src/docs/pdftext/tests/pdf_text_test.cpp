/*
 * Tests text extraction and keyword classification on PDFs that the test fixtures build in memory
 * and write to a temporary folder. Each extraction test writes a file, calls extract_pdf_text, and
 * checks the page count, the has_text flag, the kind and the form-feed-separated text, or else the
 * prefix of the error message, which shows whether reading the file or parsing it failed.
 * Encrypted copies are made by running the qpdf program, so those tests need it installed. The
 * classification tests pass strings straight to classify_text_by_keywords.
 */
#include "docs/pdftext/pdf_text.h"

#include "core/unicode.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using namespace merovant;
using merovant::testing::TemporaryFolder;

namespace {

// A PDF with one page per text, each line of a text set in Helvetica, with a correct
// cross-reference table so no repair is needed to read it.
std::string make_pdf(std::vector<std::vector<std::string>> const& pages)
{
    // Each inner vector holds one page's lines; an empty inner vector gives a page with no text at
    // all.
    std::vector<std::string> streams;
    for (auto const& lines : pages)
        streams.push_back(merovant::testing::pdf_text_lines(lines));
    return merovant::testing::pdf_with_pages(streams);
}

// The empty middle page checks that a page without text still gets its own separator, so three
// pages give two form feeds. The words "lebenslauf", "berufserfahrung" and "kenntnisse" make three
// lebenslauf phrases and no other kind's phrase, so the kind is "lebenslauf".
std::vector<std::vector<std::string>> const three_pages {
    { "Lebenslauf", "Berufserfahrung: Logistiker EFZ seit 2015 bei der Muster AG in Biel" },
    {},
    { "Kenntnisse: SAP, Excel, Staplerfahrausweis" },
};

// Arguments are the user password, the owner password "eigentuemer" and a 256-bit key. An empty
// user password opens the file without asking; a non-empty one leaves Poppler's document locked.
void encrypt(std::filesystem::path const& source, std::filesystem::path const& target, std::string const& user_password)
{
    auto result = merovant::testing::run_program(
        { "qpdf", "--encrypt", user_password, "eigentuemer", "256", "--", source.string(), target.string() });
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
}

}

TEST(PdfText, ReadsPagesJoinedByFormFeeds)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "cv.pdf", make_pdf(three_pages));
    auto doc = docs::extract_pdf_text(folder / "cv.pdf");
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc->pages, 3u);
    EXPECT_TRUE(doc->has_text);
    EXPECT_EQ(doc->kind, "lebenslauf");
    auto const first_break = doc->text.find('\f');
    auto const second_break = doc->text.find('\f', first_break + 1);
    ASSERT_NE(second_break, std::string::npos);
    EXPECT_NE(doc->text.substr(0, first_break).find("Logistiker EFZ seit 2015"), std::string::npos);
    // The empty page is present but yields only blank text.
    EXPECT_TRUE(unicode::is_blank(doc->text.substr(first_break + 1, second_break - first_break - 1)));
    EXPECT_NE(doc->text.substr(second_break + 1).find("Staplerfahrausweis"), std::string::npos);
    // Form feeds stand only between pages, none after the last.
    EXPECT_EQ(doc->text.find('\f', second_break + 1), std::string::npos);
}

TEST(PdfText, OpensAPdfProtectedOnlyByAnOwnerPassword)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "plain.pdf", make_pdf(three_pages));
    encrypt(folder / "plain.pdf", folder / "owner.pdf", "");
    auto doc = docs::extract_pdf_text(folder / "owner.pdf");
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc->pages, 3u);
    EXPECT_NE(doc->text.find("Staplerfahrausweis"), std::string::npos);
}

TEST(PdfText, RefusesWhatItCannotRead)
{
    TemporaryFolder folder;
    auto const pdf = make_pdf(three_pages);
    merovant::testing::write_file(folder / "plain.pdf", pdf);
    encrypt(folder / "plain.pdf", folder / "locked.pdf", "geheim");
    // The cut-off file, the text file and the empty file are all read by files::read_all and then
    // rejected by the Poppler load, hence the extraction prefix rather than the read prefix.
    merovant::testing::write_file(folder / "truncated.pdf", pdf.substr(0, 40));
    merovant::testing::write_file(folder / "notes.txt", "Lebenslauf\nBerufserfahrung\n");
    merovant::testing::write_file(folder / "empty.pdf", "");

    for (auto const* name : { "locked.pdf", "truncated.pdf", "notes.txt", "empty.pdf" }) {
        auto doc = docs::extract_pdf_text(folder / name);
        ASSERT_FALSE(doc) << name;
        EXPECT_TRUE(doc.error().starts_with("PDF-Text-Extraktion fehlgeschlagen: ")) << name << ": " << doc.error();
    }
    // A file that does not exist already fails in files::read_all.
    auto missing = docs::extract_pdf_text(folder / "missing.pdf");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("Datei nicht lesbar: ")) << missing.error();

    // A pipe without a writer and an endless device used to keep the reader waiting for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
    // Both are rejected while reading, before any bytes reach Poppler.
    for (std::filesystem::path path : { folder / "pipe.pdf", std::filesystem::path("/dev/zero") }) {
        auto doc = docs::extract_pdf_text(path);
        ASSERT_FALSE(doc) << path;
        EXPECT_EQ(doc.error(), "Datei nicht lesbar: Keine reguläre Datei") << path;
    }
}

TEST(PdfText, ReadsAPdfCutOffAtTheEndAsFarAsItGoes)
{
    // A file cut short loses its cross-reference table; what the extractor still recovers
    // is read, and nothing else may happen (no crash, no output on standard error).
    TemporaryFolder folder;
    auto const pdf = make_pdf(three_pages);
    // Cutting at the first "xref" drops the cross-reference table and everything after it;
    // recovering some pages and failing with the extraction prefix are both accepted.
    merovant::testing::write_file(folder / "cut.pdf", pdf.substr(0, pdf.find("xref")));
    auto doc = docs::extract_pdf_text(folder / "cut.pdf");
    if (doc)
        EXPECT_GE(doc->pages, 1u);
    else
        EXPECT_TRUE(doc.error().starts_with("PDF-Text-Extraktion fehlgeschlagen: ")) << doc.error();
}

TEST(PdfText, SpellsOutTheLatinLigaturesAndNothingElse)
{
    // A text layer as typesetting programs write it: single codes of the font that its
    // /ToUnicode table maps to ligature characters, U+FB00 to U+FB06 and, as controls, the
    // Armenian ligature U+FB13 and the Dutch ĳ (U+0133), which stay as they are.
    std::string const table = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Ligatures def "
                              "/CMapType 2 def 1 begincodespacerange <00> <FF> endcodespacerange 9 beginbfchar "
                              "<80> <FB00> <81> <FB01> <82> <FB02> <83> <FB03> <84> <FB04> <85> <FB05> <86> <FB06> "
                              "<87> <FB13> <88> <0133> endbfchar endcmap CMapName currentdict /CMap defineresource "
                              "pop end end";
    // Bytes 0x80 to 0x88 are font codes that the table below maps; only the seven in the range
    // handled by spell_out_ligatures are replaced in the expected text.
    auto const line
        = std::string("MS O\x83") + "ce, O\x80" + "erten \x81x \x82ink Ba\x84" + "e Fe\x85 Kun\x86 \x87 \x88";
    auto const pdf = merovant::testing::pdf_with_pages({ merovant::testing::pdf_text_lines({ line }) }, {},
        { "<< /Length " + std::to_string(table.size()) + " >>\nstream\n" + table + "\nendstream" },
        merovant::testing::PdfFontEncoding::Standard, {}, "/ToUnicode 6 0 R ");
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "ligatures.pdf", pdf);
    auto doc = docs::extract_pdf_text(folder / "ligatures.pdf");
    ASSERT_TRUE(doc) << doc.error();
    // Trimmed because the extracted page text may end in line breaks.
    EXPECT_EQ(std::string(unicode::trim(doc->text)), "MS Office, Offerten fix flink Baffle Fest Kunst \uFB13 \u0133");
}

TEST(PdfText, UsableTextNeedsMoreThanFiftyLettersOrDigits)
{
    TemporaryFolder folder;
    struct Case {
        std::string line;
        bool has_text;
    };
    // has_text needs strictly more than 50: 50 letters give false, 51 give true; the third line
    // has 25 + 25 = 50 letters and digits, and the blanks and dash do not count, so it gives
    // false.
    for (auto const& [line, has_text] : std::vector<Case> { { std::string(50, 'a'), false },
             { std::string(51, 'a'), true }, { std::string(25, 'a') + " - " + std::string(25, '7'), false } }) {
        merovant::testing::write_file(folder / "one.pdf", make_pdf({ { line } }));
        auto doc = docs::extract_pdf_text(folder / "one.pdf");
        ASSERT_TRUE(doc) << doc.error();
        EXPECT_EQ(doc->has_text, has_text) << line;
        EXPECT_EQ(doc->pages, 1u);
    }
}

TEST(PdfText, JsonKeepsFieldOrder)
{
    // Fields in declaration order text, pages, has_text, kind; the expected JSON shows the keys in
    // the order to_json inserts them.
    docs::DocText doc { "a\fb", 2, false, "unbekannt" };
    EXPECT_EQ(
        json::dump_compact(docs::to_json(doc)), R"({"text":"a\fb","pages":2,"has_text":false,"kind":"unbekannt"})");
}

TEST(ClassifyText, CountsEachPhraseOnceAndBreaksTiesByOrder)
{
    struct Case {
        char const* text;
        char const* kind;
    };
    // Traces: "Lebenslauf\nArbeitszeugnis" scores lebenslauf 1, arbeitszeugnis 1 and zeugnis 1,
    // because "zeugnis" occurs inside "arbeitszeugnis", and the earliest kind wins the tie. In the
    // job ad plus CV case, stellenanzeige and lebenslauf both score 4, and lebenslauf wins by
    // order. "Zeugnis zeugnis ZEUGNIS" counts one phrase once, giving 1 against 1 for lebenslauf.
    Case const cases[] = {
        { "", "unbekannt" },
        { " \n\t ", "unbekannt" },
        { "Nichts von alledem", "unbekannt" },
        { "Sehr geehrte Damen und Herren\n\nMit freundlichen Grüssen", "anschreiben" },
        { "Lebenslauf\nArbeitszeugnis", "lebenslauf" },
        { "Arbeitszeugnis\nEr arbeitete zur vollsten Zufriedenheit.", "arbeitszeugnis" },
        { "Zeugnis", "zeugnis" },
        { "PERSÖNLICHE DATEN", "lebenslauf" },
        { "Lagerist (m/w/d)\nIhre Aufgaben\nIhr Profil\nWir bieten", "stellenanzeige" },
        { "Lagerist (m/w/d)\nIhre Aufgaben\nIhr Profil\nWir bieten\nLebenslauf Werdegang Kenntnisse Praktika",
            "lebenslauf" },
        { "Zeugnis zeugnis ZEUGNIS Lebenslauf", "lebenslauf" },
        { "Diplom Zertifikat Modul", "weiterbildung" },
    };
    for (auto const& [text, kind] : cases)
        EXPECT_EQ(docs::classify_text_by_keywords(text), kind) << text;
}

TEST(ClassifyText, CertificateKinds)
{
    EXPECT_EQ(docs::zeugnis_kinds(), (std::vector<std::string> { "arbeitszeugnis", "weiterbildung", "zeugnis" }));
}
