// One change of the applications list written into the store, at 100, 1,000 and 10,000
// applications of a heavy user's mix (a third saved from the workspace with an ad of 2–4 KB,
// a letter and a CV): the first change after a start follows the start's load of the list,
// which the store keeps, as the later ones do; each goes into the list's journal, which is
// folded into the list now and then. A change must stay well below 0.1 s at 10,000.

#include "core/json.h"
#include "docs/app_data.h"
#include "docs/application_changes.h"
#include "platform/app_handle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using merovant::Json;

std::string text_of(std::size_t bytes, std::string_view line)
{
    std::string text;
    while (text.size() < bytes)
        text += line;
    return text;
}

Json application(std::size_t index)
{
    auto const id = std::to_string(1700000000000 + index);
    Json record { { "id", id }, { "titel", "Logistiker/in EFZ 100 %" }, { "datum", "4.1.2026" } };
    bool const from_workspace = index % 3 == 0;
    record["job"] = from_workspace
        ? text_of(2000 + index % 2000, "Wir suchen für unser Lager in Bern eine:n Logistiker:in – Stapler • SAP.\n")
        : "";
    record["status"] = "beworben";
    record["art"] = "Elektronisch (Online/E-Mail)";
    if (!from_workspace)
        record["firma"] = "Muster AG " + id;
    record["anschreiben"] = from_workspace ? text_of(1800, "Sehr geehrte Damen und Herren, mit Freude bewerbe ich mich. ") : "";
    record["cv_optimiert"] = from_workspace ? text_of(2500, "2019 – 2024 Lagerlogistikerin, Muster AG, Bern\n") : "";
    return record;
}

struct Store {
    fs::path folder;
    merovant::AppHandle app;
    Json list = Json::array();

    explicit Store(std::size_t count)
        : folder(make_folder())
        , app(merovant::AppHandle::with_folders(folder / "Dokumente", folder / "AppData"))
    {
        for (std::size_t index = count; index > 0; --index)
            list.push_back(application(index));
        (void)merovant::docs::save_app_data(app, "Bewerbungen", merovant::json::dump_compact(list));
    }
    ~Store() { fs::remove_all(folder); }

    static fs::path make_folder()
    {
        std::string pattern = (fs::temp_directory_path() / "merovant-bench-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }
};

// The contact person typed into one record, sent as the page sends a pause's change.
std::string edit_of(Json const& before, std::size_t round)
{
    Json after = before;
    after["kontakt"] = "Frau Meier " + std::to_string(round);
    return merovant::json::dump_compact(Json::array({ Json { { "before", before }, { "after", after } } }));
}

void save_one_change(benchmark::State& state, bool first_after_start)
{
    Store store(static_cast<std::size_t>(state.range(0)));
    auto const middle = store.list.size() / 2;
    std::size_t round = 0;
    merovant::docs::forget_saved_applications();
    for (auto _ : state) {
        auto changes = edit_of(store.list[middle], round);
        store.list[middle]["kontakt"] = "Frau Meier " + std::to_string(round++);
        if (first_after_start) {
            // A start: the program knows nothing yet, and the page loads the list.
            state.PauseTiming();
            merovant::docs::forget_saved_applications();
            if (!merovant::docs::load_app_data(store.app, "Bewerbungen"))
                state.SkipWithError("the list was not loaded");
            state.ResumeTiming();
        }
        if (!merovant::docs::save_application_changes(store.app, changes))
            state.SkipWithError("the change was not saved");
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(store.folder / "Dokumente" / "Merovant" / "Benutzer"
                                    / "mein-profil" / "Bewerbungen.json"))
        / (1 << 20);
}

void save_a_change(benchmark::State& state) { save_one_change(state, false); }
void save_the_first_change_after_a_start(benchmark::State& state) { save_one_change(state, true); }

BENCHMARK(save_a_change)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(save_the_first_change_after_a_start)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}
