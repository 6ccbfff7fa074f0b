// The keyword analysis of a CV against a job ad on the console: two files in (PDF or
// UTF-8 text), the report as indented JSON out. Diagnostics go to standard error.

#include "ats/analysis.h"
#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
#include "docs/pdftext/pdf_text.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

// So much of a PDF's text is shown with MEROVANT_DUMP: enough to see whether the layer is
// readable, short enough to keep the report in view.
constexpr std::size_t preview_characters = 2500;

void write_error_line(std::string_view line)
{
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool preview_wanted()
{
    char const* value = std::getenv("MEROVANT_DUMP");
    return value != nullptr && merovant::unicode::is_valid_utf8(value);
}

// The text of one input; an empty text after a message on standard error when it cannot
// be read, so that the analysis still runs.
std::string read_input_text(std::string const& path)
{
    using namespace merovant;
    if (unicode::to_lower(path).ends_with(".pdf")) {
        auto document = docs::extract_pdf_text(path);
        if (!document) {
            write_error_line("PDF-Fehler (" + path + "): " + document.error());
            return {};
        }
        write_error_line("[" + path + "] " + std::to_string(document->pages)
            + " Seite(n), Text lesbar: " + (document->has_text ? "true" : "false"));
        if (preview_wanted()) {
            std::string const preview(
                unicode::prefix_code_points(unicode::repair_utf8(document->text), preview_characters));
            write_error_line("----- TEXT-PREVIEW -----\n" + preview + "\n----- ENDE -----");
        }
        return std::move(document->text);
    }
    auto content = files::read_all(path);
    if (!content) {
        write_error_line("Datei-Fehler (" + path + "): " + content.error());
        return {};
    }
    if (!unicode::is_valid_utf8(*content)) {
        write_error_line("Datei-Fehler (" + path + "): stream did not contain valid UTF-8");
        return {};
    }
    return std::move(*content);
}

int cli_main(int argc, char** argv)
{
    using namespace merovant;
    if (argc < 3) {
        write_error_line("Nutzung: veskor <lebenslauf.pdf|.txt> <stellenanzeige.pdf|.txt>");
        return 1;
    }
    std::string const cv = read_input_text(argv[1]);
    std::string const job = read_input_text(argv[2]);
    auto const report = ats::analyze_cv_against_job(cv, job);
    std::string output = json::dump_pretty(ats::to_json(report));
    output += '\n';
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}

int main(int argc, char** argv)
{
    try {
        return cli_main(argc, argv);
    } catch (std::exception const& error) {
        write_error_line("Interner Fehler: " + merovant::files::with_german_causes(error.what()));
        return 2;
    }
}
