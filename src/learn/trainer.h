#pragma once

#include "learn/evaluation.h"
#include "learn/training.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The trainer program's work, shared by every model: each model is one entry with its
// corpus reader (which builds the rows with the model's own feature code) and its fixed
// settings. The program `merovant-train` lists the entries; the build runs it once per
// embedded model.
//
//     merovant-train NAME CORPUS OUTPUT            learns, checks the model, writes OUTPUT
//     merovant-train NAME CORPUS --compare FILE    learns again; exit 0 when FILE has the same bytes
//     merovant-train NAME CORPUS --evaluate [N [K]]  held-out figures over N folds (default 5),
//                                                  or of fold K alone
namespace merovant::learn {

struct TrainerEntry {
    std::string_view name;
    TrainingSettings settings;
    // The rows of the corpus at the path (a file or a folder).
    std::function<std::expected<std::vector<TrainingRow>, std::string>(std::filesystem::path const&)> rows;
    // A held-out evaluation of the whole reading that the model serves, where one row's
    // prediction depends on the others (the part of the line before); empty to predict the
    // held-out rows one by one.
    std::function<std::expected<Scores, std::string>(
        std::filesystem::path const&, std::size_t folds, std::optional<std::size_t> only_fold)>
        evaluate;
};

// Runs the command line above over the entries; the exit code of the program.
int run_trainer(std::span<TrainerEntry const> entries, int argc, char** argv);

// Learns the entry's model from its corpus and reads it back: the bytes of a model that loads.
[[nodiscard]] std::expected<std::string, std::string> train_entry(
    TrainerEntry const& entry, std::filesystem::path const& corpus);

}
