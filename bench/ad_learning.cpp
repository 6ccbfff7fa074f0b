// The learned reading of an ad: reading the embedded models from their bytes, and reading
// texts of 10 KB, 100 KB and 1 MB in the shapes that pasted ads take into units and their
// parts. Ten times the text should cost about ten times the time, and 1 MB a second at most.

#include "ats/ad_learning.h"
#include "ats/ad_parts.h"
#include "learn/model.h"
#include "models/ad_clauses.h"
#include "models/ad_parts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using namespace merovant;

void model_load(benchmark::State& state, learn::EmbeddedModel const& embedded)
{
    for (auto _ : state) {
        auto model = learn::Model::load(embedded.bytes());
        benchmark::DoNotOptimize(model);
    }
    state.counters["bytes"] = static_cast<double>(embedded.bytes().size());
}

void BM_AdPartsModelLoad(benchmark::State& state) { model_load(state, models::ad_parts()); }
void BM_AdClausesModelLoad(benchmark::State& state) { model_load(state, models::ad_clauses()); }
BENCHMARK(BM_AdPartsModelLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdClausesModelLoad)->Unit(benchmark::kMillisecond);

constexpr std::string_view shapes[] = {
    // An ordinary ad with its line breaks, repeated.
    "Lagermitarbeiter (m/w/d) 80-100%\nMuster Logistik AG, Dietikon\nDeine Aufgaben\n"
    "- Kommissionierung und Verpacken von Waren mit dem Gabelstapler\nDas bringst du mit\n"
    "- Abgeschlossene Berufslehre als Logistiker EFZ, idealerweise mit Staplerschein\n"
    "- Gute Deutschkenntnisse, Englisch ist ein Plus\nWir bieten\n- Fünf Wochen Ferien\n"
    "Bitte sende uns deinen Lebenslauf an jobs@muster-logistik.ch.\n",
    // One clause of plain words, no punctuation and no line break.
    "Sie arbeiten gerne im Team und bringen Erfahrung mit Excel und SAP im Lager der Logistik mit ",
    // Sentences on one line, as a web page's text gives them.
    "Vous avez un CFC de cuisinier. Nous offrons cinq semaines de vacances. Envoyez votre CV. ",
    // A line of one letter each.
    "a\n",
};

void BM_AdLearnedReading(benchmark::State& state)
{
    auto const unit = shapes[static_cast<std::size_t>(state.range(0))];
    auto const bytes = static_cast<std::size_t>(state.range(1));
    std::string text;
    while (text.size() + unit.size() <= bytes)
        text += unit;
    auto const& parts = models::ad_parts().model();
    for (auto _ : state) {
        ats::AdText const ad(text);
        auto const units = ats::learning::units_of(ad);
        auto labels = ats::learning::read_units(ad, units, parts);
        benchmark::DoNotOptimize(labels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AdLearnedReading)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 10'000, 100'000, 1'000'000 } })
    ->Unit(benchmark::kMillisecond);

}
