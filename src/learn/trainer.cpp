/*
 * Runs the trainer command line over a list of model entries. `run_trainer` picks the entry by
 * name and either evaluates it on held-out folds, or trains it through `train_entry` and then
 * compares the bytes with a file or writes them to the output path. `train_entry` chains the
 * entry's row reader, `train` and `Model::load`, and checks the loaded labels against the rows.
 */
#include "learn/trainer.h"

#include "learn/model.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <system_error>

namespace merovant::learn {

namespace {

constexpr std::string_view usage = "Nutzung: merovant-train NAME KORPUS AUSGABE\n"
                                   "        merovant-train NAME KORPUS --compare DATEI\n"
                                   "        merovant-train NAME KORPUS --evaluate [FALTEN [FALTE]]\n";

// Prints the message with the program's name and gives exit code 1; a command line too short gives
// 2 instead.
int fail(std::string_view message)
{
    std::cerr << "merovant-train: " << message << '\n';
    return 1;
}

std::expected<std::string, std::string> read_bytes(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::unexpected("Datei nicht lesbar: " + path.string());
    return std::string { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// The output appears whole or not at all: a build that stops while the trainer writes
// finds no model and runs the trainer again, rather than embedding half of one.
std::expected<void, std::string> write_bytes(std::filesystem::path const& path, std::string const& bytes)
{
    // The temporary file sits beside the target as "OUTPUT.part", so the rename stays within one
    // folder and replaces any older file.
    auto temporary = path;
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << bytes;
        // The inner scope closes the file before it is renamed.
        if (!file.flush())
            return std::unexpected("Datei nicht schreibbar: " + temporary.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        return std::unexpected("Datei nicht schreibbar: " + path.string() + ": " + error.message());
    return {};
}

}

// Loading the bytes back proves they form a model that `Model::load` accepts; the bytes, not the
// loaded model, are returned.
std::expected<std::string, std::string> train_entry(TrainerEntry const& entry, std::filesystem::path const& corpus)
{
    auto rows = entry.rows(corpus);
    if (!rows)
        return std::unexpected(std::move(rows.error()));
    auto bytes = train(*rows, entry.settings);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto model = Model::load(std::as_bytes(std::span(*bytes)));
    if (!model)
        return std::unexpected(std::move(model.error()));
    std::set<std::string, std::less<>> labels;
    for (auto const& row : *rows)
        labels.insert(row.label);
    // Every label the model holds must be one of the rows' labels.
    for (auto const& label : (*model)->labels()) {
        if (!labels.contains(label))
            return std::unexpected("Das Modell kennt eine fremde Bezeichnung: " + label);
    }
    return bytes;
}

int run_trainer(std::span<TrainerEntry const> entries, int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << usage << "Modelle:";
        for (auto const& entry : entries)
            std::cerr << ' ' << entry.name;
        std::cerr << '\n';
        return 2;
    }
    std::string_view const name = argv[1];
    std::filesystem::path const corpus = argv[2];
    std::string_view const action = argv[3];
    TrainerEntry const* entry = nullptr;
    // Names are compared exactly; where two entries share a name, the last one wins.
    for (auto const& candidate : entries) {
        if (candidate.name == name)
            entry = &candidate;
    }
    if (!entry)
        return fail("Kein Modell namens " + std::string(name));

    // Evaluation trains its own fold models and writes no output.
    if (action == "--evaluate") {
        std::size_t folds = 5;
        std::optional<std::size_t> only_fold;
        // The optional fourth argument sets the fold count, the fifth picks a single fold.
        if (argc > 4)
            folds = std::stoul(argv[4]);
        if (argc > 5)
            only_fold = std::stoul(argv[5]);
        // With 5 folds, fold 4 is accepted and fold 5 refused; 0 folds is refused too.
        if (folds == 0 || (only_fold && *only_fold >= folds))
            return fail("Falten: eine Zahl über 0, die Falte darunter");
        std::expected<Scores, std::string> scores;
        // An entry with its own `evaluate` scores the whole reading; otherwise its rows are scored
        // one by one.
        if (entry->evaluate) {
            scores = entry->evaluate(corpus, folds, only_fold);
        } else {
            auto rows = entry->rows(corpus);
            if (!rows)
                return fail(rows.error());
            scores = held_out_scores(*rows, entry->settings, folds, only_fold);
        }
        if (!scores)
            return fail(scores.error());
        scores->print(std::cout, std::string(name) + ", " + std::to_string(folds) + " Falten, zurückgehalten:");
        return 0;
    }

    // Both `--compare` and writing train first, so a comparison sees the same bytes a write would.
    auto bytes = train_entry(*entry, corpus);
    if (!bytes)
        return fail(std::string(name) + ": " + bytes.error());

    if (action == "--compare") {
        if (argc < 5)
            return fail("--compare braucht eine Datei");
        auto const existing = read_bytes(argv[4]);
        if (!existing)
            return fail(existing.error());
        // The comparison is byte for byte, which holds only because training is repeatable.
        if (*existing != *bytes)
            return fail(std::string(argv[4]) + " ist nicht das Modell, das " + corpus.string() + " ergibt");
        return 0;
    }
    // Any action other than the two flags is taken as the output path.
    if (auto written = write_bytes(std::filesystem::path(action), *bytes); !written)
        return fail(written.error());
    std::cout << name << ": " << bytes->size() << " Bytes\n";
    return 0;
}

}
