// The CV checks that run on every analysis: plausibility, format warnings and the requested
// documents, on a CV of about 1,000 words and an ad of about 500, and the text layer of a
// two-page PDF.

#include "plausibility/plausibility.h"
#include "ats/format_warnings.h"
#include "ats/requested_documents.h"
#include "docs/pdftext/pdf_text.h"
#include "testing/pdf_fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string sample_cv()
{
    std::string cv = "Anna Muster\nSeeweg 3, 2502 Biel/Bienne\nanna.muster@example.ch\n+41 79 123 45 67\n\n"
                     "Berufserfahrung\n";
    // Each year adds one dated entry with two bullet lines until the text passes 7,000 bytes; the
    // year counts up from 1995, so no two date ranges are alike.
    for (int year = 1995; cv.size() < 7'000; ++year) {
        cv += "01/" + std::to_string(year) + " - 12/" + std::to_string(year + 1)
            + " Sachbearbeiterin Logistik, Muster AG, Zürich\n";
        cv += "\u2022 Verantwortlich für Disposition, Lagerbewirtschaftung und Kundenkontakt mit SAP und Excel\n";
        cv += "\u2022 Führung von drei Lernenden, Mitarbeit im Qualitätsmanagement (ISO 9001)\n";
    }
    // The language, licence, age and experience lines come after every entry, so they sit at the
    // end of the text however many years the loop wrote.
    cv += "\nSprachen\nDeutsch: Muttersprache\nFranzösisch: fliessend\nEnglisch: gut\n";
    cv += "Führerschein: B\nAlter: 45\n20 Jahre Berufserfahrung\n";
    return cv;
}

std::string sample_ad()
{
    std::string ad = "Sachbearbeiter/in Logistik (m/w/d) 100%\n\nIhre Aufgaben\n";
    // The same task sentence repeats until the ad holds at least 2,500 bytes; the application
    // section that names the wanted documents follows only after it.
    while (ad.size() < 2'500)
        ad += "Sie planen Transporte, betreuen Kunden und pflegen die Stammdaten in SAP.\n";
    ad += "Ihr Profil\nAbgeschlossene Berufslehre, sehr gute Deutschkenntnisse, MS Office\n";
    ad += "Ihre Bewerbung\nBitte senden Sie Ihren Lebenslauf, Arbeitszeugnisse und Diplome an jobs@muster.ch\n";
    return ad;
}

std::string two_page_pdf()
{
    std::vector<std::string> lines;
    // The number at the end of each line keeps the 60 lines distinct; both pages of the PDF reuse
    // this one page.
    for (int line = 0; line < 60; ++line)
        lines.push_back("Sachbearbeiterin Logistik bei der Muster AG, Disposition und SAP " + std::to_string(line));
    auto const page = merovant::testing::pdf_text_lines(lines, { .font_size = 10, .leading = 12, .x = 40, .y = 800 });
    return merovant::testing::pdf_with_pages({ page, page });
}

}

static void plausibility_of_a_cv(benchmark::State& state)
{
    auto const cv = sample_cv();
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::plausibility::check_plausibility(cv, 1'751'328'000));
}
BENCHMARK(plausibility_of_a_cv);

static void format_warnings_of_a_cv(benchmark::State& state)
{
    auto const cv = sample_cv();
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::ats::check_cv_format(cv));
}
BENCHMARK(format_warnings_of_a_cv);

static void requested_documents_of_an_ad(benchmark::State& state)
{
    auto const ad = sample_ad();
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::ats::extract_requested_documents(ad));
}
BENCHMARK(requested_documents_of_an_ad);

static void text_layer_of_a_two_page_pdf(benchmark::State& state)
{
    // The process id in the name keeps two concurrent runs from sharing the file; it is written
    // once and removed after the loop, so only the extraction from disk is timed.
    auto const path = std::filesystem::temp_directory_path() / ("merovant-bench-" + std::to_string(getpid()) + ".pdf");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the first timed extraction.
    std::ofstream(path, std::ios::binary) << two_page_pdf();
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::docs::extract_pdf_text(path));
    std::filesystem::remove(path);
}
BENCHMARK(text_layer_of_a_two_page_pdf);
