// Learns the embedded models from their corpora; the build runs it once per model
// (cmake/MerovantModels.cmake), and `--evaluate` prints a model's held-out figures.
#include "ats/ad_corpus.h"
#include "ats/ad_evaluation.h"
#include "ats/ad_learning.h"
#include "learn/rows_file.h"
#include "learn/trainer.h"

#include <array>
#include <iostream>

namespace {

using namespace merovant;

learn::TrainerEntry sample_entry()
{
    learn::TrainingSettings settings;
    settings.buckets = 20'000;
    settings.epochs = 100;
    settings.learning_rate = 1.0;
    return { "learn_sample", settings, learn::read_rows_file, {} };
}

template<auto rows_of>
std::expected<std::vector<learn::TrainingRow>, std::string> ad_rows(std::filesystem::path const& corpus)
{
    auto ads = ats::corpus::read_ads(corpus);
    if (!ads)
        return std::unexpected(std::move(ads.error()));
    return rows_of(*ads);
}

// The held-out reading of the ads prints the parts' and the clauses' figures together.
std::expected<learn::Scores, std::string> evaluate_ads(
    std::filesystem::path const& corpus, std::size_t folds, std::optional<std::size_t> only_fold)
{
    auto ads = ats::corpus::read_ads(corpus);
    if (!ads)
        return std::unexpected(std::move(ads.error()));
    auto held_out = ats::learning::held_out(*ads, folds, only_fold);
    if (!held_out)
        return std::unexpected(std::move(held_out.error()));
    held_out->clauses.print(std::cout, "ad_clauses, " + std::to_string(folds) + " Falten, zurückgehalten:");
    // The analysis's report on every labelled ad, and the CVs beside the ads scored on them.
    auto cvs = ats::corpus::read_cvs(corpus.parent_path() / "cvs");
    if (!cvs)
        return std::unexpected(std::move(cvs.error()));
    ats::corpus::report_figures(*ads, *cvs).print(std::cout);
    return held_out->parts;
}

}

int main(int argc, char** argv)
{
    std::array const entries {
        sample_entry(),
        learn::TrainerEntry {
            "ad_parts", ats::learning::part_settings(), ad_rows<ats::learning::part_rows>, evaluate_ads },
        learn::TrainerEntry {
            "ad_clauses", ats::learning::clause_settings(), ad_rows<ats::learning::clause_rows>, evaluate_ads },
    };
    return learn::run_trainer(entries, argc, argv);
}
