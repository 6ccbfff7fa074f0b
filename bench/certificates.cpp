// The certificate checks that the page asks for at every start, at 50 and 500 stored
// certificates of about 3 KB: a start whose certificates are new to the checks (every
// report worked out) and a start whose certificates did not change (the reports kept from
// the last check). The second must not grow with the work of reading the formulas.

#include "app/invoke_handler.h"
#include "core/json.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace merovant;

void write(fs::path const& path, std::string const& text)
{
    // ofstream does not create folders, so the parent folders are made first; a failed write is
    // not reported.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Starts the sentences at index % 5 so neighbouring certificates differ: index 7 begins with the
// third sentence. Sentences are added until the text reaches 3,000 bytes, so each ends up a little
// over.
std::string certificate(std::size_t index)
{
    std::string const sentences[] = {
        "Frau Anna Muster, geboren am 4. Mai 1990, war vom 1. März 2019 bis 31. Dezember 2024 bei uns tätig. ",
        "Sie erledigte die ihr übertragenen Aufgaben stets zu unserer vollsten Zufriedenheit. ",
        "Ihr Verhalten gegenüber Vorgesetzten, Kollegen und Kunden war jederzeit einwandfrei. ",
        "Sie arbeitete selbständig, zuverlässig und mit grossem Engagement im Lager und im Versand. ",
        "Wir bedauern ihren Austritt sehr und wünschen ihr für die Zukunft alles Gute und weiterhin viel Erfolg. ",
    };
    std::string text = "Arbeitszeugnis " + std::to_string(index) + "\n\n";
    for (std::size_t next = index; text.size() < 3000; ++next)
        text += sentences[next % std::size(sentences)];
    return text;
}

// A one-user store on disk: the certificates as files under the user's originals, plus the kind
// and the text of each file in the app-data folder, both keyed by the same file name.
struct Store {
    fs::path folder;
    AppHandle app;

    explicit Store(std::size_t count)
        : folder(make_folder())
        , app(AppHandle::with_folders(folder / "documents", folder / "app-data"))
    {
        auto const root = folder / "documents" / "Merovant";
        write(root / "_users.json",
            R"({"active":"anna","users":[{"slug":"anna","name":"Anna","pw_salt":"","pw_hash":""}]})");
        Json kinds = Json::object();
        Json texts = Json::object();
        for (std::size_t index = 0; index < count; ++index) {
            auto const name = "Zeugnis " + std::to_string(index) + ".txt";
            auto const text = certificate(index);
            write(root / "Benutzer" / "anna" / "Originale" / name, text);
            kinds[name] = "arbeitszeugnis";
            texts[name] = text;
        }
        // The kinds map marks every file as "arbeitszeugnis", so each is taken into the
        // certificate checks.
        write(folder / "app-data" / "merovant_anna_doc_kinds.json", json::dump_compact(kinds));
        write(folder / "app-data" / "merovant_anna_doc_text.json", json::dump_compact(texts));
    }
    ~Store() { fs::remove_all(folder); }

    static fs::path make_folder()
    {
        std::string pattern = (fs::temp_directory_path() / "merovant-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is held in a
        // writable string.
        return fs::path(::mkdtemp(pattern.data()));
    }

    // Deleting the kept reports makes the next check work out every report again; fs::remove just
    // returns false when the file is already gone.
    void forget_reports() const { fs::remove(folder / "app-data" / "merovant_anna_reports.json"); }
};

// Both checks through the command table, as the page calls them at a start.
bool check(app::Runtime& runtime, Store const& store)
{
    // The two commands run in order, each awaited before the next starts.
    for (char const* name : { "check_zeugnisse", "check_zeugnisse_per_doc" }) {
        std::promise<app::Answer> done;
        auto future = done.get_future();
        app::CallPayload payload;
        payload.value = Json::object();
        app::invoke_handler(runtime, name, payload, store.app,
            app::Reply([&done](app::Answer answer) { done.set_value(std::move(answer)); }));
        // A failed answer converts to false and ends the checks early, skipping the second
        // command.
        if (!future.get())
            return false;
    }
    return true;
}

void start_checks(benchmark::State& state, bool unchanged)
{
    Store store(static_cast<std::size_t>(state.range(0)));
    app::Runtime runtime(2);
    (void)check(runtime, store);
    for (auto _ : state) {
        // In the new case the reports are removed before every check, so every iteration pays for
        // all reports.
        if (!unchanged)
            store.forget_reports();
        if (!check(runtime, store))
            state.SkipWithError("a check failed");
    }
}

void certificate_checks_of_new_certificates(benchmark::State& state) { start_checks(state, false); }
void certificate_checks_of_unchanged_certificates(benchmark::State& state) { start_checks(state, true); }

BENCHMARK(certificate_checks_of_new_certificates)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(certificate_checks_of_unchanged_certificates)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}
