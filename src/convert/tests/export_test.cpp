#include "convert/docx_writer.h"
#include "convert/export.h"
#include "convert/win_ansi.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <poppler-document.h>
#include <poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <zip.h>

#include <cmath>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovant::convert {
namespace {

using merovant::testing::TemporaryFolder;
namespace fs = std::filesystem;

// One text drawn on a page, as the content stream states it.
struct Drawn {
    std::string font;
    double size = 0;
    double x = 0; // millimetres
    double y = 0;
    std::string text; // WinAnsi bytes
    std::string colour;
};

struct ReadPdf {
    std::vector<std::vector<Drawn>> pages;
    std::string title;
    std::vector<std::string> page_texts; // as poppler extracts them
};

std::string hex_to_bytes(std::string_view hex)
{
    std::string out;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16));
    return out;
}

// Reads a PDF of ours back with qpdf (structure, fonts, layers) and poppler (text).
ReadPdf read_pdf(fs::path const& path)
{
    ReadPdf result;
    QPDF pdf;
    pdf.processFile(path.c_str());
    result.title = pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value();
    auto optional_content = pdf.getRoot().getKey("/OCProperties").getKey("/OCGs");
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    EXPECT_EQ(optional_content.getArrayNItems(), static_cast<int>(pages.size()));
    for (auto& page : pages) {
        auto object = page.getObjectHandle();
        auto box = object.getKey("/MediaBox");
        EXPECT_NEAR(box.getArrayItem(2).getNumericValue(), 595.2756, 0.01);
        EXPECT_NEAR(box.getArrayItem(3).getNumericValue(), 841.8898, 0.01);
        auto resources = object.getKey("/Resources");
        auto fonts = resources.getKey("/Font");
        for (auto const& key : fonts.getKeys()) {
            EXPECT_EQ(fonts.getKey(key).getKey("/Subtype").getName(), "/Type1");
            EXPECT_EQ(fonts.getKey(key).getKey("/Encoding").getName(), "/WinAnsiEncoding");
            EXPECT_FALSE(fonts.getKey(key).hasKey("/FontDescriptor"));
        }
        auto layer = resources.getKey("/Properties").getKey("/L1");
        EXPECT_EQ(layer.getKey("/Type").getName(), "/OCG");
        EXPECT_EQ(layer.getKey("/Name").getUTF8Value(), "Ebene 1");
        auto data = object.getKey("/Contents").getStreamData();
        std::string content(reinterpret_cast<char const*>(data->getBuffer()), data->getSize());
        EXPECT_EQ(content.rfind("/OC /L1 BDC\n", 0), 0u);
        std::vector<Drawn> drawn;
        std::istringstream lines(content);
        std::string line, colour;
        while (std::getline(lines, line)) {
            if (line.size() > 3 && line.substr(line.size() - 3) == " rg") {
                colour = line.substr(0, line.size() - 3);
                continue;
            }
            if (line.rfind("BT ", 0) != 0)
                continue;
            std::istringstream words(line);
            std::string bt, font, tf, td, hex;
            Drawn item;
            words >> bt >> font >> item.size >> tf >> item.x >> item.y >> td >> hex;
            std::string name = fonts.getKey(font).getKey("/BaseFont").getName();
            item.font = name;
            item.x /= 72.0 / 25.4;
            item.y /= 72.0 / 25.4;
            item.text = hex_to_bytes(std::string_view(hex).substr(1, hex.size() - 2));
            item.colour = colour;
            drawn.push_back(item);
        }
        result.pages.push_back(std::move(drawn));
    }
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
    EXPECT_TRUE(document);
    if (document) {
        EXPECT_EQ(document->pages(), static_cast<int>(pages.size()));
        for (int index = 0; index < document->pages(); ++index) {
            std::unique_ptr<poppler::page> page(document->create_page(index));
            auto bytes = page->text().to_utf8();
            result.page_texts.emplace_back(bytes.begin(), bytes.end());
        }
    }
    return result;
}

TEST(WrapTextByChars, Cases)
{
    std::string const word95 = std::string(95, 'a');
    std::string const long_word(120, 'b');
    struct Case {
        std::string text;
        std::size_t limit;
        std::vector<std::string> lines;
    };
    std::vector<Case> const cases {
        { "", 95, { "" } },
        { "   \t ", 95, { "" } },
        { word95, 95, { word95 } },
        { word95 + " x", 95, { word95, "x" } },
        { long_word + " c", 95, { long_word, "c" } },
        { "   drei  zwei", 95, { "drei  zwei" } },
        { "eins zwei drei", 9, { "eins zwei", "drei" } },
        { "eins zwei drei", 8, { "eins", "zwei", "drei" } },
        { "ab cd ", 5, { "ab cd" } },
        { "ab cd  ", 5, { "ab cd" } },
        { "ab  cd", 9, { "ab  cd" } },
        { "äöü ßé", 7, { "äöü ßé" } },
        { "äöü ßé", 5, { "äöü", "ßé" } },
        { "a\tb c", 5, { "a\tb c" } },
    };
    for (auto const& test : cases)
        EXPECT_EQ(wrap_text_by_chars(test.text, test.limit), test.lines) << test.text;
}

TEST(WinAnsi, EncodesTableCharactersAndCloseForms)
{
    struct Case {
        std::string text;
        std::string bytes;
    };
    std::vector<Case> const cases {
        { "Grüsse ÄÖÜ ß", "Gr\xFCsse \xC4\xD6\xDC \xDF" },
        { "€ • · – — “„”", "\x80 \x95 \xB7 \x96 \x97 \x93\x84\x94" },
        { "Čapek ćevapčići Łódź",
            "Capek cevapcici L\xF3"
            "dz" },
        { "a → b ⇒ c", "a -> b => c" },
        { "5\u00A0000\u202FCHF", "5 000 CHF" },
        { "Trenn\u00ADung", "Trennung" },
        { "Tab\tCR\r", "TabCR" },
        { "Ольга 😀 ok", "  ok" },
        { "\uFB01nden", "finden" },
        { "Mu\u0308ller", "M\xFCller" },
        { "\u25CF Punkt", "\x95 Punkt" },
    };
    for (auto const& test : cases)
        EXPECT_EQ(encode_win_ansi(test.text), test.bytes) << test.text;
}

TEST(ExportTextPdf, LayoutOfLinesAndPages)
{
    TemporaryFolder folder;
    std::string text;
    for (int line = 1; line <= 47; ++line)
        text += "Zeile " + std::to_string(line) + "\n";
    // The final line feed gives a 48th, empty line, which starts page 2.
    ASSERT_TRUE(export_text_pdf(folder / "brief.pdf", "Anschreiben", text));
    auto pdf = read_pdf(folder / "brief.pdf");
    EXPECT_EQ(pdf.title, "Anschreiben");
    ASSERT_EQ(pdf.pages.size(), 2u);
    ASSERT_EQ(pdf.pages[0].size(), 47u);
    for (std::size_t index = 0; index < 47; ++index) {
        auto const& line = pdf.pages[0][index];
        EXPECT_EQ(line.font, "/Helvetica");
        EXPECT_EQ(line.size, 11);
        EXPECT_NEAR(line.x, 20, 1e-3);
        EXPECT_NEAR(line.y, 277 - 5.5 * static_cast<double>(index), 1e-3);
        EXPECT_EQ(line.text, "Zeile " + std::to_string(index + 1));
    }
    ASSERT_EQ(pdf.pages[1].size(), 1u);
    EXPECT_EQ(pdf.pages[1][0].text, "");
    EXPECT_NEAR(pdf.pages[1][0].y, 277, 1e-3);
    EXPECT_EQ(pdf.page_texts[0].find("Anschreiben"), std::string::npos);
    EXPECT_NE(pdf.page_texts[0].find("Zeile 47"), std::string::npos);
}

TEST(ExportTextPdf, EmptyTextAndCharacters)
{
    TemporaryFolder folder;
    ASSERT_TRUE(export_text_pdf(folder / "leer.pdf", "Leer", ""));
    auto empty = read_pdf(folder / "leer.pdf");
    ASSERT_EQ(empty.pages.size(), 1u);
    ASSERT_EQ(empty.pages[0].size(), 1u);
    EXPECT_EQ(empty.pages[0][0].text, "");

    ASSERT_TRUE(export_text_pdf(folder / "zeichen.pdf", "Zeichen", "Grüsse aus Zürich – 5 € • ß\r\nЖ😀Ende"));
    auto pdf = read_pdf(folder / "zeichen.pdf");
    EXPECT_NE(pdf.page_texts[0].find("Grüsse aus Zürich – 5 € • ß"), std::string::npos) << pdf.page_texts[0];
    EXPECT_NE(pdf.page_texts[0].find("Ende"), std::string::npos);
    EXPECT_EQ(pdf.pages[0][1].text, "Ende");
}

TEST(ExportTextPdf, ReplacesAnExistingFile)
{
    TemporaryFolder folder;
    merovant::testing::write_file(folder / "alt.pdf", "alt");
    ASSERT_TRUE(export_text_pdf(folder / "alt.pdf", "Neu", "Neu"));
    EXPECT_EQ(read_pdf(folder / "alt.pdf").title, "Neu");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

struct ExportCall {
    char const* name;
    std::function<std::expected<void, std::string>(fs::path const&)> run;
    std::string write_failure;
};

std::vector<ExportCall> export_calls()
{
    return {
        { "export_text_pdf",
            [](fs::path const& path) { return export_text_pdf(path, "Titel", std::string(20000, 'x')); },
            "PDF-Erstellung fehlgeschlagen: " },
        { "export_docx_text", [](fs::path const& path) { return export_docx_text(path, std::string(20000, 'x')); },
            "DOCX-Erstellung fehlgeschlagen: " },
        { "export_cv_pdf_document",
            [](fs::path const& path) {
                CvStruktur cv;
                cv.name = std::string(20000, 'x');
                return export_cv_pdf_document(path, cv);
            },
            "PDF-Erstellung fehlgeschlagen: " },
    };
}

TEST(Exports, PathsThatCannotBeCreated)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "ordner");
    for (auto const& call : export_calls()) {
        auto missing = call.run(folder / "fehlt" / "datei");
        ASSERT_FALSE(missing) << call.name;
        EXPECT_EQ(missing.error(), "Datei nicht erstellbar: Datei nicht gefunden (os error 2)") << call.name;
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
        auto directory = call.run(folder / "ordner");
        ASSERT_FALSE(directory) << call.name;
        EXPECT_EQ(directory.error(), "Datei nicht erstellbar: Pfad ist ein Ordner (os error 21)") << call.name;
    }
}

TEST(Exports, TargetsThatAreNoRegularFilesAreRefusedAndKept)
{
    // Before the mend a pipe or a device at the path was replaced by a plain file and the
    // export answered as written.
    TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe", folder / "verweis");
    for (auto const& call : export_calls()) {
        for (auto const* name : { "pipe", "verweis" }) {
            auto result = call.run(folder / name);
            ASSERT_FALSE(result) << call.name << " " << name;
            EXPECT_EQ(result.error(), "Datei nicht erstellbar: Keine reguläre Datei") << call.name << " " << name;
        }
        EXPECT_TRUE(fs::is_fifo(folder / "pipe")) << call.name;
        EXPECT_TRUE(fs::is_symlink(folder / "verweis")) << call.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2) << call.name;
    }
}

// A failed write leaves the old file as it was. The write is made to fail in a child
// process whose file size limit is smaller than the export.
TEST(Exports, FailedWriteKeepsTheOldFile)
{
    for (auto const& call : export_calls()) {
        TemporaryFolder folder;
        auto const target = folder / "ziel";
        merovant::testing::write_file(target, "die alte Fassung");
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        pid_t const child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit { 1000, 1000 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            auto outcome = call.run(target);
            std::string message = outcome ? std::string("ok") : outcome.error();
            [[maybe_unused]] auto written = ::write(pipe_ends[1], message.data(), message.size());
            ::_exit(0);
        }
        ::close(pipe_ends[1]);
        std::string message;
        char buffer[512];
        for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(count));
        ::close(pipe_ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(message, call.write_failure + "Datei zu gross (os error 27)") << call.name;
        EXPECT_EQ(merovant::testing::read_file(target), "die alte Fassung") << call.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << call.name;
    }
}

// The paragraphs of a DOCX package, read with libzip and libxml2.
std::vector<std::string> docx_paragraphs(fs::path const& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    EXPECT_TRUE(archive);
    if (!archive)
        return {};
    for (char const* part : { "[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml" })
        EXPECT_GE(zip_name_locate(archive, part, 0), 0) << part;
    zip_stat_t stat;
    zip_stat(archive, "word/document.xml", 0, &stat);
    std::string xml(stat.size, '\0');
    zip_file_t* file = zip_fopen(archive, "word/document.xml", 0);
    zip_fread(file, xml.data(), xml.size());
    zip_fclose(file);
    zip_close(archive);
    xmlDocPtr document
        = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "document.xml", nullptr, XML_PARSE_NONET);
    EXPECT_TRUE(document) << xml;
    std::vector<std::string> paragraphs;
    if (!document)
        return paragraphs;
    auto named = [](xmlNodePtr node, char const* name) {
        return node->type == XML_ELEMENT_NODE && std::string_view(reinterpret_cast<char const*>(node->name)) == name;
    };
    xmlNodePtr body = xmlDocGetRootElement(document)->children;
    for (xmlNodePtr paragraph = body->children; paragraph; paragraph = paragraph->next) {
        if (!named(paragraph, "p"))
            continue;
        int runs = 0;
        std::string text;
        for (xmlNodePtr run = paragraph->children; run; run = run->next) {
            if (!named(run, "r"))
                continue;
            ++runs;
            xmlChar* content = xmlNodeGetContent(run->children);
            text += reinterpret_cast<char const*>(content);
            xmlFree(content);
        }
        EXPECT_EQ(runs, 1);
        paragraphs.push_back(text);
    }
    xmlFreeDoc(document);
    return paragraphs;
}

TEST(ExportDocx, OneParagraphPerLine)
{
    TemporaryFolder folder;
    struct Case {
        std::string text;
        std::vector<std::string> paragraphs;
    };
    std::vector<Case> const cases {
        { "", { "" } },
        { "Eins\nZwei\n", { "Eins", "Zwei", "" } },
        { "  Anfang  & <Tag> \"x\"", { "  Anfang  & <Tag> \"x\"" } },
        { "Windows\r\nZeile", { "Windows\r", "Zeile" } },
        { "Seite\f2 \x01\x1F ok\tTab", { "Seite2  ok\tTab" } },
        { "Grüsse 😀", { "Grüsse 😀" } },
    };
    for (auto const& test : cases) {
        ASSERT_TRUE(export_docx_text(folder / "text.docx", test.text));
        EXPECT_EQ(docx_paragraphs(folder / "text.docx"), test.paragraphs) << test.text;
    }
}

TEST(ExportDocx, OpensInLibreOffice)
{
    if (merovant::testing::run_program({ "sh", "-c", "command -v libreoffice" }).exit_code != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    TemporaryFolder folder;
    ASSERT_TRUE(export_docx_text(folder / "brief.docx", "Sehr geehrte Damen und Herren\fSeite zwei"));
    auto converted = merovant::testing::run_program({ "libreoffice", "--headless", "--convert-to", "pdf", "--outdir",
        folder.path().string(), (folder / "brief.docx").string() });
    ASSERT_EQ(converted.exit_code, 0) << converted.standard_error;
    EXPECT_TRUE(fs::exists(folder / "brief.pdf"));
}

CvEintrag entry(
    std::string titel, std::string datum, std::string firma, std::vector<std::string> bullets, std::string text)
{
    return { std::move(datum), std::move(titel), std::move(firma), std::move(bullets), std::move(text) };
}

TEST(ExportCvPdf, EmptyStructure)
{
    TemporaryFolder folder;
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", CvStruktur {}));
    auto pdf = read_pdf(folder / "cv.pdf");
    EXPECT_EQ(pdf.title, "Lebenslauf");
    ASSERT_EQ(pdf.pages.size(), 1u);
    ASSERT_EQ(pdf.pages[0].size(), 2u);
    EXPECT_EQ(pdf.pages[0][0].font, "/Helvetica-Bold");
    EXPECT_EQ(pdf.pages[0][0].size, 18);
    EXPECT_NEAR(pdf.pages[0][0].y, 282, 1e-3);
    EXPECT_EQ(pdf.pages[0][0].colour, "0.1 0.1 0.1");
    EXPECT_EQ(pdf.pages[0][1].text, "");
    EXPECT_NEAR(pdf.pages[0][1].y, 273, 1e-3);
    EXPECT_EQ(pdf.pages[0][1].colour, "0.27 0.27 0.27");
}

TEST(ExportCvPdf, ElementsInOrder)
{
    TemporaryFolder folder;
    CvStruktur cv;
    cv.name = "Anna Muster";
    cv.kontakt = { "Bern", "", "anna@example.ch" };
    cv.abschnitte = { { "Berufserfahrung",
        { entry("  Projektleiterin ", " 2019 – 2024", "Firma AG ", { "Budget", "" }, "Leitete Projekte."),
            entry("", "", "", {}, "   "), entry("", "2018", "", {}, ""), entry("", "", "Nur Firma", {}, "") } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    ASSERT_EQ(pdf.pages.size(), 1u);
    struct Expected {
        char const* font;
        double size;
        double x;
        double y;
        std::string text;
        char const* colour;
    };
    float y = 273 - 4.8f - 3;
    float const heading = y - 3.5f;
    float const line_a = heading - 6.2f;
    float const line_b = line_a - 4.8f;
    float const bullet_one = line_b - 4.6f;
    float const bullet_two = bullet_one - 4.6f;
    float const running = bullet_two - 4.6f;
    float const second_entry_end = running - 4.8f - 2.6f - 2.6f;
    float const date_only = second_entry_end;
    float const company_only = date_only - 4.6f - 2.6f;
    std::vector<Expected> const expected {
        { "/Helvetica-Bold", 18, 20, 282, "Anna Muster", "0.1 0.1 0.1" },
        { "/Helvetica", 9.5, 20, 273, "Bern   \xB7      \xB7   anna@example.ch", "0.27 0.27 0.27" },
        { "/Helvetica-Bold", 11.5, 20, heading, "Berufserfahrung", "0.06 0.32 0.19" },
        { "/Helvetica-Bold", 10, 20, line_a, "Projektleiterin", "0.1 0.1 0.1" },
        { "/Helvetica-Oblique", 9, 20, line_b, "2019 \x96 2024  \xB7  Firma AG", "0.27 0.27 0.27" },
        { "/Helvetica", 9.5, 21, bullet_one, "\x95", "0.1 0.1 0.1" },
        { "/Helvetica", 9.5, 25, bullet_one, "Budget", "0.1 0.1 0.1" },
        { "/Helvetica", 9.5, 21, bullet_two, "\x95", "0.1 0.1 0.1" },
        { "/Helvetica", 9.5, 25, bullet_two, "", "0.1 0.1 0.1" },
        { "/Helvetica", 9.5, 20, running, "Leitete Projekte.", "0.1 0.1 0.1" },
        { "/Helvetica-Oblique", 9, 20, date_only, "2018", "0.27 0.27 0.27" },
        { "/Helvetica-Oblique", 9, 20, company_only, "Nur Firma", "0.27 0.27 0.27" },
    };
    ASSERT_EQ(pdf.pages[0].size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        auto const& drawn = pdf.pages[0][index];
        EXPECT_EQ(drawn.font, expected[index].font) << index;
        EXPECT_EQ(drawn.size, expected[index].size) << index;
        EXPECT_NEAR(drawn.x, expected[index].x, 1e-3) << index;
        EXPECT_NEAR(drawn.y, expected[index].y, 1e-3) << index;
        EXPECT_EQ(drawn.text, expected[index].text) << index;
        EXPECT_EQ(drawn.colour, expected[index].colour) << index;
    }
}

// Sections and entries that do not fit move to a new page at 282.
TEST(ExportCvPdf, PageBreaks)
{
    // Each running-text line is 4.8 high; n lines make an entry of 4.8 n + 2.6.
    auto filler = [](int lines) {
        std::string text;
        for (int line = 0; line < lines; ++line)
            text += std::string(100, 'w') + " ";
        return text;
    };
    TemporaryFolder folder;
    CvStruktur cv;
    // After the head y is 265.2; the heading takes 9.7 and leaves 255.5. A first entry of
    // 48 lines (233) leaves 22.5, so the next heading moves to page 2 and is written at 278.5.
    cv.abschnitte
        = { { "Eins", { entry("", "", "", {}, filler(48)) } }, { "Zwei", { entry("", "", "", {}, filler(60)) } },
              { "Drei", { entry("", "", "", {}, filler(56)), entry("Kurz", "", "", {}, filler(10)) } } };
    ASSERT_TRUE(export_cv_pdf_document(folder / "cv.pdf", cv));
    auto pdf = read_pdf(folder / "cv.pdf");
    ASSERT_EQ(pdf.pages.size(), 4u);
    EXPECT_EQ(pdf.pages[1][0].text, "Zwei");
    EXPECT_NEAR(pdf.pages[1][0].y, 278.5, 1e-3);
    // 60 lines (290.6) are taller than any page: the entry stays below its heading and runs off.
    EXPECT_NEAR(pdf.pages[1][1].y, 272.3, 1e-3);
    EXPECT_LT(pdf.pages[1].back().y, 0);
    // "Drei" starts page 3 because y is far below the margin; its 56-line entry (271.4) is
    // not moved either. It ends at 0.9, so the next entry (50.6) moves to page 4 whole.
    EXPECT_EQ(pdf.pages[2][0].text, "Drei");
    EXPECT_NEAR(pdf.pages[2].back().y, 0.9f + 2.6f + 4.8f, 1e-3);
    ASSERT_EQ(pdf.pages[3].size(), 11u);
    EXPECT_EQ(pdf.pages[3][0].text, "Kurz");
    EXPECT_NEAR(pdf.pages[3][0].y, 282, 1e-3);
}

}
}
