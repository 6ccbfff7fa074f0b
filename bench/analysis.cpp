// The keyword analysis on realistic sizes: a German CV of about 1,000 words against an ad of
// about 500 words, and the console program on a two-page PDF beside poppler's pdftotext.

#include "ats/analysis.h"
#include "ats/keywords.h"
#include "testing/pdf_fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp below, so each spawned program gets the same environment variables as the
// benchmark process.
extern char** environ;

namespace {

// Cycled line by line, both by text_of for the CV of about 1,000 words and by two_page_pdf for the
// 140 lines of its two pages.
std::vector<std::string> const cv_sentences = {
    "Berufserfahrung",
    "03/2019 - heute Lagerist und Chauffeur bei der Muster Transport AG in Zürich",
    "Kommissionierung, Warenannahme und Wareneingang mit SAP und dem Handscanner",
    "Auslieferung mit dem Lieferwagen, Ladungssicherung und Tourenplanung für die Region Baden",
    "Führen von Gabelstapler und Hubstapler, Staplerschein seit 2015, Führerausweis Kat. B und C/E",
    "Schulung neuer Mitarbeitender im Lager, Inventur und Pflege der Stammdaten in Excel",
    "08/2014 - 02/2019 Logistiker EFZ bei der Beispiel Logistik GmbH in Winterthur",
    "Verantwortlich für Gefahrgut nach ADR, Qualitätssicherung und die Zusammenarbeit mit der Disposition",
    "Ausbildung",
    "2011 - 2014 Lehre als Logistiker EFZ, Berufsschule Zürich, Abschluss mit Note 5.1",
    "Weiterbildung: Ladungssicherung, Erste Hilfe, CZV Weiterbildung für Berufschauffeure",
    "Kenntnisse",
    "MS Office (Word, Excel, Outlook), SAP MM und WM, Lagerverwaltungssysteme, Scanner",
    "Sprachen: Deutsch Muttersprache, Englisch gute Kenntnisse, Französisch Grundkenntnisse",
    "Persönliche Stärken: zuverlässig, belastbar, teamfähig, selbstständig und pünktlich",
    "Hobbys: Velofahren, Wandern im Jura, Kochen für Freunde und Familie",
};

std::vector<std::string> const ad_sentences = {
    "Lagermitarbeiter / Chauffeur (m/w/d) 80-100%",
    "Muster Logistik AG, Dietikon",
    "Deine Aufgaben",
    "- Kommissionierung und Verpacken von Waren mit dem Gabelstapler und dem Handscanner im Lager",
    "- Ladungssicherung und Auslieferung mit dem Lieferwagen an unsere Kundinnen und Kunden in der Region",
    "- Mithilfe bei der Inventur, Warenannahme und Kontrolle der Lieferpapiere im Wareneingang",
    "Das bringst du mit",
    "- Abgeschlossene Berufslehre als Logistiker EFZ oder vergleichbare Ausbildung",
    "- Staplerschein und Führerausweis Kat. B, C/E von Vorteil",
    "- Gute Deutschkenntnisse, Englisch ist ein Plus",
    "- Erfahrung mit SAP und MS Office, Kenntnisse in ADR zwingend",
    "Wir bieten",
    "- Moderne Arbeitsplätze, fünf Wochen Ferien und eine faire Entlöhnung in einem motivierten Team",
    "Bitte sende uns deinen Lebenslauf, Arbeitszeugnisse und Diplome an jobs@muster-logistik.ch",
};

// Counts runs of characters other than space and newline, so tabs and punctuation count as part of
// a word: "a b\nc" gives 3, an empty text gives 0.
std::size_t word_count(std::string const& text)
{
    std::size_t count = 0;
    bool in_word = false;
    for (char c : text) {
        bool const space = c == ' ' || c == '\n';
        if (!space && !in_word)
            ++count;
        in_word = !space;
    }
    return count;
}

// Appends whole sentences, each ending in a newline, until the count reaches the target, so the
// text can overshoot by up to one sentence's words. The list must not be empty, since index % 0
// divides by zero; a target of 0 gives an empty text.
std::string text_of(std::vector<std::string> const& sentences, std::size_t words)
{
    std::string text;
    // word_count rescans the whole text each round, so the test always sees the text as it stands.
    for (std::size_t index = 0; word_count(text) < words; ++index)
        text += sentences[index % sentences.size()] + "\n";
    return text;
}

std::string const& german_cv()
{
    // A function-local static is built once, on the first call, and shared by both benchmarks that
    // follow.
    static std::string const text = text_of(cv_sentences, 1000);
    return text;
}

std::string const& german_ad()
{
    static std::string const text = text_of(ad_sentences, 500);
    return text;
}

void analyze_text_cv_against_ad(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::ats::analyze_cv_against_job(german_cv(), german_ad()));
    // The counters report the real word counts, which are at or above 1,000 and 500 because
    // text_of stops only after a whole sentence.
    state.counters["cv_words"] = static_cast<double>(word_count(german_cv()));
    state.counters["ad_words"] = static_cast<double>(word_count(german_ad()));
}
BENCHMARK(analyze_text_cv_against_ad)->Unit(benchmark::kMicrosecond);

void extract_keywords_ad(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::ats::extract_keywords(german_ad()));
}
BENCHMARK(extract_keywords_ad)->Unit(benchmark::kMicrosecond);

// Removes the benchmark's files when the program ends.
struct FolderRemoval {
    std::filesystem::path folder;
    // The error_code overload of remove_all reports failure through `ignored` instead of throwing
    // out of a destructor at exit.
    ~FolderRemoval()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// A two-page CV as a PDF with a text layer: about 500 words per page.
std::filesystem::path const& two_page_pdf()
{
    static std::filesystem::path const path = [] {
        std::vector<std::string> contents;
        std::size_t sentence = 0;
        // `sentence` is not reset between pages, so page two carries on in cv_sentences where page
        // one stopped.
        for (int page = 0; page < 2; ++page) {
            std::vector<std::string> lines;
            for (int line = 0; line < 70; ++line)
                lines.push_back(merovant::testing::win_ansi_bytes(cv_sentences[sentence++ % cv_sentences.size()]));
            contents.push_back(
                merovant::testing::pdf_text_lines(lines, { .font_size = 9, .leading = 11, .x = 40, .y = 800 }));
        }
        auto const pdf
            = merovant::testing::pdf_with_pages(contents, {}, {}, merovant::testing::PdfFontEncoding::WinAnsi);
        // The process id in the folder name keeps two benchmark runs on one machine from writing
        // into the same folder.
        auto const folder = std::filesystem::temp_directory_path() / ("merovant-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Created only when the fixture is built; being static, it is destroyed at program exit
        // and removes the folder with the files written below.
        static FolderRemoval const removal { folder };
        std::ofstream(folder / "lebenslauf.pdf", std::ios::binary) << pdf;
        // The ad is written beside the PDF because veskor_two_page_pdf finds it through the PDF's
        // parent folder.
        std::ofstream(folder / "stelle.txt", std::ios::binary) << german_ad();
        return folder / "lebenslauf.pdf";
    }();
    return path;
}

// Runs a program with its output thrown away and waits for it.
int run_quietly(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error of the child are opened on /dev/null, so neither program
    // prints into the benchmark's report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> pointers;
    // data() gives the writable char* that argv needs; the strings are owned by `arguments`, which
    // lives until the call returns.
    for (auto& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    // The "p" form searches PATH when the program name has no slash, which is how "pdftotext" is
    // found; it returns an error number instead of setting errno.
    int const spawned = ::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal also yields -1, so callers treat every non-zero result as
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string veskor_program()
{
    // Looks for veskor in the folder of the running benchmark binary through the Linux /proc link;
    // read_symlink throws if the link cannot be read.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "veskor").string();
}

void veskor_two_page_pdf(benchmark::State& state)
{
    // Called before the loop, so building the PDF and the ad file stays out of the timed
    // iterations.
    auto const& pdf = two_page_pdf();
    auto const ad = (pdf.parent_path() / "stelle.txt").string();
    for (auto _ : state) {
        if (run_quietly({ veskor_program(), pdf.string(), ad }) != 0) {
            // After the first failure the loop stops instead of timing further failing runs.
            state.SkipWithError("veskor failed");
            break;
        }
    }
}
BENCHMARK(veskor_two_page_pdf)->Unit(benchmark::kMillisecond);

void pdftotext_two_page_pdf(benchmark::State& state)
{
    auto const& pdf = two_page_pdf();
    for (auto _ : state) {
        // The output file "-" makes pdftotext write the text to standard output, which run_quietly
        // throws away, so nothing is written to disk.
        if (run_quietly({ "pdftotext", pdf.string(), "-" }) != 0) {
            state.SkipWithError("pdftotext failed");
            break;
        }
    }
}
BENCHMARK(pdftotext_two_page_pdf)->Unit(benchmark::kMillisecond);

}
