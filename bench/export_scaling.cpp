// How the PDF exports grow with their text: a titled text and the fields of a structured CV
// at 10 KB, 100 KB and 1 MB of one shape each, realistic letters beside the shapes that used
// to cost time out of proportion (a run of blanks, tabs or ideographic spaces between two
// letters, as a broken text extraction pastes it; a CV field without a character limit, in
// words or as one long word; line after line that a page break keeps with the next ones).
// Ten times the text should cost about ten times the time.

#include "convert/export.h"

#include "repeated_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using merovant::bench::repeated;

namespace fs = std::filesystem;

constexpr std::string_view realistic_letter
    = "Sehr geehrte Frau Keller\n\nHiermit bewerbe ich mich um die Stelle als Logistikerin in Ihrem "
      "Verteilzentrum in Zürich. Mit grossem Interesse habe ich Ihre Ausschreibung auf jobs.ch gelesen.\n\n"
      "Seit 2019 arbeite ich bei der Muster AG in Basel, wo ich ein Team von 12 Personen führe. Wir haben die "
      "Durchlaufzeit im Lager um 18 Prozent gesenkt und 2023 ein neues Scannersystem eingeführt.\n\n"
      "Freundliche Grüsse\n\nAnna Muster\n\n";

// One line: a letter, the blank over and over, a letter.
std::string blank_run(std::string_view blank, std::size_t bytes) { return "a" + repeated(blank, bytes) + "b"; }

std::string spaces(std::size_t bytes) { return blank_run(" ", bytes); }
std::string tabs(std::size_t bytes) { return blank_run("\t", bytes); }
std::string ideographic_spaces(std::size_t bytes) { return blank_run("\u3000", bytes); }
std::string realistic_letters(std::size_t bytes) { return repeated(realistic_letter, bytes); }
std::string words(std::size_t bytes) { return repeated("Projektleiterin Logistik ", bytes); }
// Lines that a page break keeps with what follows them, one after the other.
std::string headings(std::size_t bytes) { return repeated("SPRACHEN\n", bytes); }
std::string closings(std::size_t bytes) { return repeated("Freundliche Grüsse\n", bytes); }
std::string one_word(std::size_t bytes) { return repeated("W", bytes); }

using Make = std::string (*)(std::size_t);

// Removes the benchmark's folder when the program ends.
struct Folder {
    fs::path path;
    Folder()
    {
        char pattern[] = "/tmp/merovant-bench-export-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

fs::path const& target()
{
    static Folder const folder;
    static fs::path const path = folder.path / "export.pdf";
    return path;
}

template<typename Export> void measure(benchmark::State& state, std::string const& text, Export run)
{
    for (auto _ : state) {
        auto written = run(text);
        if (!written)
            state.SkipWithError(written.error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void text_pdf(benchmark::State& state, Make make)
{
    measure(state, make(static_cast<std::size_t>(state.range(0))),
        [](std::string const& text) { return merovant::convert::export_text_pdf(target(), "Anschreiben", text); });
}

// Which field of a CV holds the text.
enum class Field {
    Name,
    EntryTitle,
    Heading,
    Bullet,
};

void cv_pdf(benchmark::State& state, Field field, Make make)
{
    auto const text = make(static_cast<std::size_t>(state.range(0)));
    measure(state, text, [field](std::string const& text) {
        merovant::CvStruktur cv;
        cv.name = "Anna Muster";
        cv.abschnitte.push_back({ "Berufserfahrung", { { "2019 – 2024", "Logistikerin", "Muster AG", {}, "" } } });
        auto& entry = cv.abschnitte.back().eintraege.back();
        switch (field) {
        case Field::Name:
            cv.name = text;
            break;
        case Field::EntryTitle:
            entry.titel = text;
            break;
        case Field::Heading:
            cv.abschnitte.back().titel = text;
            break;
        case Field::Bullet:
            entry.bullets.push_back(text);
            break;
        }
        return merovant::convert::export_cv_pdf_document(target(), cv);
    });
}

#define SCALING(function, input)                                                                                       \
    BENCHMARK_CAPTURE(function, input, input)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
#define CV_SCALING(field, input)                                                                                       \
    BENCHMARK_CAPTURE(cv_pdf, field##_##input, Field::field, input)                                                    \
        ->Arg(10'000)                                                                                                  \
        ->Arg(100'000)                                                                                                 \
        ->Arg(1'000'000)                                                                                               \
        ->Unit(benchmark::kMillisecond)

SCALING(text_pdf, realistic_letters);
SCALING(text_pdf, spaces);
SCALING(text_pdf, tabs);
SCALING(text_pdf, ideographic_spaces);
SCALING(text_pdf, one_word);
SCALING(text_pdf, headings);
SCALING(text_pdf, closings);
CV_SCALING(Name, words);
CV_SCALING(Name, one_word);
CV_SCALING(EntryTitle, words);
CV_SCALING(EntryTitle, one_word);
CV_SCALING(Heading, words);
CV_SCALING(Bullet, spaces);

}
