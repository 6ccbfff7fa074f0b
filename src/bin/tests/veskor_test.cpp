/*
 * Runs the veskor program on text files and on PDFs generated by the test support, checking its
 * output streams and its exit code. Standard output is compared byte for byte with the analysis
 * report built in-process, pretty-printed with a trailing newline, and also with the ok value that
 * merovant-invoke gives for analyze_text. Standard error is checked line by line: a usage line,
 * one status line per PDF, an optional text preview, and one error line for each input that cannot
 * be read, in which case the input is analysed as empty text. FIFOs and /dev/zero stand for inputs
 * that must be refused instead of being read for ever.
 */
#include "ats/analysis.h"
#include "core/json.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using merovant::testing::binary_dir;
using merovant::testing::run_program;
using merovant::testing::TemporaryFolder;
using merovant::testing::write_file;

namespace {

std::string veskor_program() { return (binary_dir() / "veskor").string(); }

// A PDF with one text line per entry and page, in Helvetica with WinAnsi, so Latin-1
// bytes read back as their letters.
std::string make_pdf(std::vector<std::vector<std::string>> const& pages)
{
    // Each page becomes one content stream of 10-point lines, 14 points apart, starting at x 40
    // and y 800.
    std::vector<std::string> contents;
    for (auto const& lines : pages)
        contents.push_back(
            merovant::testing::pdf_text_lines(lines, { .font_size = 10, .leading = 14, .x = 40, .y = 800 }));
    return merovant::testing::pdf_with_pages(contents, {}, {}, merovant::testing::PdfFontEncoding::WinAnsi);
}

// The CV and the job ad share SAP and Excel; the test below expects the report to list no missing
// terms.
std::string const cv_text = "Lebenslauf\nBerufserfahrung\nLagerist bei Muster AG\nSAP, Excel und Gabelstapler\n";
std::string const job_text = "Lagermitarbeiter (m/w/d)\nIhr Profil\nSAP und Excel\nStaplerschein erforderlich\n";

std::string expected_report(std::string const& cv, std::string const& job)
{
    // This is exactly what cli_main writes: the pretty JSON followed by one newline.
    return merovant::json::dump_pretty(merovant::ats::to_json(merovant::ats::analyze_cv_against_job(cv, job))) + "\n";
}

}

TEST(Veskor, UsageWithFewerThanTwoArguments)
{
    // Neither no arguments nor one argument passes the argc < 3 check, and both give exit 1 and
    // the exact usage line.
    for (std::vector<std::string> arguments : { std::vector<std::string> {}, { "nur-eine.txt" } }) {
        std::vector<std::string> command { veskor_program() };
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto const result = run_program(command);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error, "Nutzung: veskor <lebenslauf.pdf|.txt> <stellenanzeige.pdf|.txt>\n");
    }
}

TEST(Veskor, TextInputsPrintTheIndentedReport)
{
    TemporaryFolder folder;
    write_file(folder / "cv.txt", cv_text);
    write_file(folder / "stelle.html", job_text);
    // Any name that does not end in ".pdf" is read as text, so the ".html" file is accepted; the
    // third argument is ignored, because only the first two are read.
    auto const result
        = run_program({ veskor_program(), (folder / "cv.txt").string(), (folder / "stelle.html").string(), "egal" });
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.standard_output, expected_report(cv_text, job_text));
    // A text input writes nothing to standard error, and the report begins with the score key.
    EXPECT_TRUE(result.standard_output.starts_with("{\n  \"score\": ")) << result.standard_output;
    EXPECT_TRUE(result.standard_output.contains("  \"present\": [\n    {\n      \"term\": \"Excel\",\n      \"norm\": "
                                                "\"excel\",\n      \"weight\": 3.0,\n"))
        << result.standard_output;
    EXPECT_TRUE(result.standard_output.contains("  \"missing\": [],\n")) << result.standard_output;
    EXPECT_TRUE(result.standard_output.contains("  \"job_title\": \"Lagermitarbeiter\",\n")) << result.standard_output;
}

TEST(Veskor, PdfInputsAreReportedOnStandardError)
{
    TemporaryFolder folder;
    std::vector<std::string> first_page { "Lebenslauf", "Berufserfahrung" };
    std::vector<std::string> second_page { "Lagerist bei Muster AG", "SAP, Excel und Gabelstapler" };
    auto const pdf_path = (folder / "LEBENSLAUF.PDF").string();
    write_file(pdf_path, make_pdf({ first_page, second_page }));
    write_file(folder / "stelle.txt", job_text);
    auto const job_path = (folder / "stelle.txt").string();

    // The upper-case ".PDF" is still taken as a PDF, because the path is lowered before its suffix
    // is tested; the status line gives the page count and whether text was found.
    auto const plain = run_program({ veskor_program(), pdf_path, job_path });
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(plain.standard_error, "[" + pdf_path + "] 2 Seite(n), Text lesbar: true\n");
    EXPECT_TRUE(plain.standard_output.contains("\"term\": \"SAP\"")) << plain.standard_output;

    // The variable only has to be present, even with an empty value, for the preview to be
    // printed.
    auto const dumped = run_program({ veskor_program(), pdf_path, job_path }, { "MEROVANT_DUMP=" });
    std::string const header = "[" + pdf_path + "] 2 Seite(n), Text lesbar: true\n----- TEXT-PREVIEW -----\n";
    EXPECT_TRUE(dumped.standard_error.starts_with(header)) << dumped.standard_error;
    EXPECT_TRUE(dumped.standard_error.ends_with("\n----- ENDE -----\n")) << dumped.standard_error;
    // The preview lies between the header and the closing marker; the form feed in it separates
    // the two pages of extracted text.
    auto const preview = dumped.standard_error.substr(
        header.size(), dumped.standard_error.size() - header.size() - std::string("\n----- ENDE -----\n").size());
    EXPECT_TRUE(preview.contains("Lebenslauf") && preview.contains("\f") && preview.contains("Gabelstapler"))
        << preview;
    // The preview goes to standard error only and leaves the report unchanged.
    EXPECT_EQ(dumped.standard_output, plain.standard_output);
}

TEST(Veskor, LongPdfTextIsPreviewedInPart)
{
    TemporaryFolder folder;
    // 40 lines of 75 letters give 3000 letters, more than fit in the preview.
    std::vector<std::string> lines;
    for (int index = 0; index < 40; ++index)
        lines.push_back(std::string(75, static_cast<char>('a' + index % 26)));
    auto const pdf_path = (folder / "cv.pdf").string();
    write_file(pdf_path, make_pdf({ lines }));
    // An empty job ad is still analysed without complaint.
    write_file(folder / "job.txt", "");
    auto const result
        = run_program({ veskor_program(), pdf_path, (folder / "job.txt").string() }, { "MEROVANT_DUMP=1" });
    std::string const header = "[" + pdf_path + "] 1 Seite(n), Text lesbar: true\n----- TEXT-PREVIEW -----\n";
    ASSERT_TRUE(result.standard_error.starts_with(header)) << result.standard_error;
    auto const end = result.standard_error.find("\n----- ENDE -----\n");
    ASSERT_NE(end, std::string::npos);
    // The preview is cut after 2500 code points; since all the letters are ASCII, that is 2500
    // bytes between the header and the marker.
    EXPECT_EQ(end - header.size(), 2500u);
}

TEST(Veskor, ScannedPdfHasNoReadableText)
{
    TemporaryFolder folder;
    auto const pdf_path = (folder / "scan.pdf").string();
    // The first page has no text line and only the second holds one, yet the document is reported
    // as without readable text; passing it twice prints the status line once per input.
    write_file(pdf_path, make_pdf({ {}, { "Seite 2" } }));
    auto const result = run_program({ veskor_program(), pdf_path, pdf_path });
    EXPECT_EQ(result.exit_code, 0);
    std::string const line = "[" + pdf_path + "] 2 Seite(n), Text lesbar: false\n";
    EXPECT_EQ(result.standard_error, line + line);
}

TEST(Veskor, UnreadableInputsAreAnalysedAsEmptyTexts)
{
    TemporaryFolder folder;
    // These bytes are not valid UTF-8, so the text reader turns the file down.
    write_file(folder / "latin1.txt", "Gr\xFC\x65zi und Z\xFCrich\n");
    // The file begins with a PDF header but has nothing after it, so text extraction fails.
    write_file(folder / "kaputt.pdf", "%PDF-1.4\nnichts\n");
    write_file(folder / "job.txt", job_text);
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    // Most cases check only the start of the message; the last three end in a newline, so they pin
    // the whole line.
    Case const cases[] = {
        { (folder / "fehlt.txt").string(), "Datei-Fehler (" + (folder / "fehlt.txt").string() + "): " },
        { (folder / "latin1.txt").string(), "Datei-Fehler (" + (folder / "latin1.txt").string() + "): " },
        { (folder / "kaputt.pdf").string(),
            "PDF-Fehler (" + (folder / "kaputt.pdf").string() + "): PDF-Text-Extraktion fehlgeschlagen: " },
        { (folder / "fehlt.pdf").string(),
            "PDF-Fehler (" + (folder / "fehlt.pdf").string() + "): Datei nicht lesbar: " },
        // These two used to keep the tool reading for ever.
        { (folder / "pipe.txt").string(),
            "Datei-Fehler (" + (folder / "pipe.txt").string() + "): Keine reguläre Datei\n" },
        { (folder / "pipe.pdf").string(),
            "PDF-Fehler (" + (folder / "pipe.pdf").string() + "): Datei nicht lesbar: Keine reguläre Datei\n" },
        { "/dev/zero", "Datei-Fehler (/dev/zero): Keine reguläre Datei\n" },
    };
    for (auto const& c : cases) {
        auto const result = run_program({ veskor_program(), c.path, (folder / "job.txt").string() });
        EXPECT_EQ(result.exit_code, 0) << c.path;
        EXPECT_TRUE(result.standard_error.starts_with(c.message)) << result.standard_error;
        // Exactly one line goes to standard error in each case, because a failed PDF prints no
        // status line.
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1) << c.path;
        // Whatever the failure, the CV is analysed as empty text against the real job ad.
        EXPECT_EQ(result.standard_output, expected_report("", job_text)) << c.path;
    }
    // The job ad's message comes after the CV's.
    auto const both
        = run_program({ veskor_program(), (folder / "fehlt.txt").string(), (folder / "fehlt2.txt").string() });
    EXPECT_EQ(both.exit_code, 0);
    EXPECT_LT(both.standard_error.find("fehlt.txt"), both.standard_error.find("fehlt2.txt"));
}

TEST(Veskor, PrintsTheReportThatAnalyzeTextAnswers)
{
    TemporaryFolder folder;
    write_file(folder / "cv.txt", cv_text);
    write_file(folder / "job.txt", job_text);
    auto const console = run_program({ veskor_program(), (folder / "cv.txt").string(), (folder / "job.txt").string() });
    merovant::Json arguments = merovant::Json::object();
    arguments["cv"] = cv_text;
    arguments["job"] = job_text;
    auto const desktop = run_program(
        { (binary_dir() / "merovant-invoke").string(), "analyze_text", merovant::json::dump_compact(arguments) });
    // The console's report is parsed and dumped again in compact form, so the comparison does not
    // depend on indentation.
    auto const printed = merovant::json::parse(console.standard_output);
    ASSERT_TRUE(printed.has_value()) << console.standard_output;
    // The desktop command must answer the same report, wrapped as its ok value.
    EXPECT_EQ(desktop.standard_output, "{\"ok\":" + merovant::json::dump_compact(*printed) + "}\n");
}
