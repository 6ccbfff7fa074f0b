// The ad analyses on texts of 10 KB, 100 KB and 1 MB in the shapes that pasted ads take: an
// ad copied from a PDF or a web page without line breaks, words broken at every line end, the
// wrapped lines of a PDF, and lines of a letter or a word each.
// Ten times the text should cost about ten times the time, and 1 MB about a second at most.

#include "ats/ad_employer.h"
#include "ats/analysis.h"
#include "ats/format_warnings.h"
#include "ats/keywords.h"
#include "ats/requested_documents.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

enum class Shape {
    // The optional and must-have markers again and again on one line.
    Markers,
    // Headings run together on one line, as a web page's text gives them.
    Headings,
    // One clause of plain words, no punctuation and no line break.
    PlainClause,
    // Words hyphenated at every line end.
    Hyphenated,
    // An ordinary ad with its line breaks, repeated.
    OrdinaryAd,
    // Nothing but line breaks, as a text copied from an empty form.
    LineBreaks,
    // A line of one letter each: a line record, a part and a reading for every two bytes.
    ShortLines,
    // A word between blank lines: a paragraph for every line.
    BlankAndWord,
    // The sentences of a PDF, set at its column's width, which the reading joins.
    WrappedLines,
};

std::string_view unit_of(Shape shape)
{
    switch (shape) {
    case Shape::Markers:
        return "von Vorteil idealerweise zwingend ";
    case Shape::Headings:
        return "Ihr Profil Ihre Aufgaben Wir bieten ";
    case Shape::PlainClause:
        return "Sie arbeiten gerne im Team und bringen Erfahrung mit Excel und SAP im Lager der Logistik mit ";
    case Shape::Hyphenated:
        return "Zufrieden-\nheit ";
    case Shape::OrdinaryAd:
        return "Lagermitarbeiter (m/w/d) 80-100%\n"
               "Muster Logistik AG, Dietikon\n"
               "Deine Aufgaben\n"
               "- Kommissionierung und Verpacken von Waren mit dem Gabelstapler\n"
               "Das bringst du mit\n"
               "- Abgeschlossene Berufslehre als Logistiker EFZ, idealerweise mit Staplerschein\n"
               "- Gute Deutschkenntnisse, Englisch ist ein Plus\n"
               "- Erfahrung mit SAP und MS Office, Kenntnisse in ADR zwingend\n"
               "Wir bieten\n"
               "- Fünf Wochen Ferien und eine faire Entlöhnung\n"
               "Bitte sende uns deinen Lebenslauf, Arbeitszeugnisse und Diplome an jobs@muster-logistik.ch. "
               "Ein Foto ist optional.\n";
    case Shape::LineBreaks:
        return "\n";
    case Shape::ShortLines:
        return "a\n";
    case Shape::BlankAndWord:
        return "\n\nKoch\n";
    case Shape::WrappedLines:
        return "Sie haben eine abgeschlossene Lehre als Logistiker EFZ und bringen Erfahrung in der\n"
               "Kommissionierung mit. Sie sprechen gut Deutsch, arbeiten exakt und sind bereit, im\n"
               "Schichtbetrieb zu arbeiten; ein Staplerausweis ist von Vorteil, aber keine Bedingung.\n"
               "Ihr Profil: Sie verfügen über Erfahrung mit SAP und MS Office und kennen sich mit den\n"
               "Vorschriften für Gefahrgut aus. Wir bieten Ihnen ein motiviertes Team und gute Löhne.\n";
    }
    return {};
}

std::string text_of(Shape shape, std::size_t bytes)
{
    auto const unit = unit_of(shape);
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

constexpr std::string_view short_cv = "Anna Muster, anna@example.ch, +41 79 123 45 67\n"
                                      "Berufserfahrung\n"
                                      "03/2019 - 06/2025 Lageristin bei der Beispiel AG, SAP und Excel\n"
                                      "Ausbildung\n"
                                      "2015 - 2018 Logistikerin EFZ\n";

// Runs one analysis on the text of the shape at the benchmark's size; the format warnings read
// the same shapes pasted as the CV.
void run(benchmark::State& state, Shape shape, void (*analyse)(std::string const& text))
{
    auto const text = text_of(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        analyse(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void analyze_text(std::string const& ad)
{
    benchmark::DoNotOptimize(merovant::ats::analyze_cv_against_job(short_cv, ad, 1'780'272'000));
}
void extract_keywords(std::string const& ad) { benchmark::DoNotOptimize(merovant::ats::extract_keywords(ad)); }
void requested_documents(std::string const& ad)
{
    benchmark::DoNotOptimize(merovant::ats::extract_requested_documents(ad));
}
void employer(std::string const& ad) { benchmark::DoNotOptimize(merovant::ats::employer_of_ad(ad)); }
void format_warnings(std::string const& cv) { benchmark::DoNotOptimize(merovant::ats::check_cv_format(cv)); }

// Every analysis on every shape at the three sizes: "ad_extract_keywords/markers/100000".
int const registered = [] {
    struct Analysis {
        std::string_view name;
        void (*analyse)(std::string const&);
    };
    constexpr Analysis analyses[] = {
        { "ad_analyze_text", analyze_text },
        { "ad_extract_keywords", extract_keywords },
        { "ad_requested_documents", requested_documents },
        { "ad_employer", employer },
        { "cv_format_warnings", format_warnings },
    };
    struct NamedShape {
        std::string_view name;
        Shape shape;
    };
    constexpr NamedShape shapes[] = {
        { "markers", Shape::Markers },
        { "headings", Shape::Headings },
        { "plain_clause", Shape::PlainClause },
        { "hyphenated", Shape::Hyphenated },
        { "ordinary_ad", Shape::OrdinaryAd },
        { "line_breaks", Shape::LineBreaks },
        { "short_lines", Shape::ShortLines },
        { "blank_and_word", Shape::BlankAndWord },
        { "wrapped_lines", Shape::WrappedLines },
    };
    for (auto const& analysis : analyses) {
        for (auto const& shape : shapes) {
            auto const name = std::string(analysis.name) + "/" + std::string(shape.name);
            benchmark::RegisterBenchmark(name.c_str(), run, shape.shape, analysis.analyse)
                ->Arg(10'000)
                ->Arg(100'000)
                ->Arg(1'000'000)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}();

}
