// The cover-letter check on a letter of ordinary length. The page sends the letter after
// each pause in typing, so one check should stay well below a millisecond.

#include "floskel/analyze_letter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string german_letter_of_400_words()
{
    std::string const paragraphs[] = {
        "Sehr geehrte Damen und Herren\n\n",
        "Hiermit bewerbe ich mich um die Stelle als Logistikerin in Ihrem Verteilzentrum in Zürich. "
        "Mit grossem Interesse habe ich Ihre Ausschreibung gelesen und bin überzeugt, dass meine Erfahrung passt. ",
        "Seit 2019 arbeite ich bei der Muster AG in Basel, wo ich ein Team von 12 Personen führe. "
        "Wir haben die Durchlaufzeit im Lager um 18 Prozent gesenkt und 2023 ein neues Scannersystem eingeführt. "
        "Ich bin belastbar, flexibel und motiviert, arbeite strukturiert und gewissenhaft — auch unter Zeitdruck. ",
        "Darüber hinaus habe ich nicht nur die Schulung neuer Mitarbeiter übernommen, sondern auch die Planung "
        "der Schichten für drei Standorte. Meine Kunden schätzen die Zuverlässigkeit und die klare Kommunikation. ",
        "In meiner Freizeit fahre ich Velo, lese viel und engagiere mich im Turnverein Oerlikon als Leiterin. ",
    };
    std::string letter;
    // The paragraphs in turn until the letter, with its closing, holds about 400 words.
    for (std::size_t next = 0; merovant::floskel::analyze_letter(letter).words < 385; ++next)
        letter += paragraphs[next % std::size(paragraphs)];
    letter += "\nÜber eine Einladung zu einem persönlichen Gespräch freue ich mich.\n\nMit freundlichen Grüßen\n"
              "Anna Muster";
    return letter;
}

void analyze_letter_of_400_words(benchmark::State& state)
{
    auto const letter = german_letter_of_400_words();
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::floskel::analyze_letter(letter));
    state.counters["words"] = static_cast<double>(merovant::floskel::analyze_letter(letter).words);
}
BENCHMARK(analyze_letter_of_400_words)->Unit(benchmark::kMicrosecond);

}
