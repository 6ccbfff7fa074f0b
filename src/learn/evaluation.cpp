/*
 * Splits training rows into folds by group, learns a model from all but one fold and counts how
 * often it predicts the held-out rows' labels. fold_of places a row by its group alone, so every
 * row of a group lands on the same side. Scores keeps right and total counts overall, per expected
 * label and per tag; merge adds another Scores into it.
 */
#include "learn/evaluation.h"

#include "learn/model.h"

#include <cstdint>
#include <cstdio>

namespace merovant::learn {

std::size_t fold_of(std::string_view group, std::size_t folds)
{
    // FNV-1a offset basis, with its prime below; unsigned 32-bit wrap is part of the hash. An
    // empty group keeps 2166136261, which is fold 1 of 5.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : group) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Zero folds puts every group in fold 0 instead of dividing by zero.
    return folds ? hash % folds : 0;
}

std::vector<TrainingRow> rows_of_fold(
    std::span<TrainingRow const> rows, std::size_t fold, std::size_t folds, FoldSide side)
{
    std::vector<TrainingRow> result;
    for (auto const& row : rows) {
        bool const held_out = fold_of(row.group, folds) == fold;
        // Every row lands on exactly one side for a given fold.
        if (held_out == (side == FoldSide::HeldOut))
            result.push_back(row);
    }
    return result;
}

void Scores::add(std::string_view expected, std::string_view tag, bool right)
{
    auto count = [right](Tally& tally) {
        ++tally.total;
        tally.right += right ? 1 : 0;
    };
    count(m_overall);
    auto label = m_by_label.find(expected);
    // Tallies are keyed by the expected label, not the predicted one; the first sighting creates a
    // zero tally.
    if (label == m_by_label.end())
        label = m_by_label.emplace(std::string(expected), Tally {}).first;
    count(label->second);
    // An empty tag counts only toward overall and its label.
    if (tag.empty())
        return;
    auto by_tag = m_by_tag.find(tag);
    if (by_tag == m_by_tag.end())
        by_tag = m_by_tag.emplace(std::string(tag), Tally {}).first;
    count(by_tag->second);
}

void Scores::merge(Scores const& other)
{
    auto add_to = [](Tally& tally, Tally const& more) {
        tally.right += more.right;
        tally.total += more.total;
    };
    add_to(m_overall, other.m_overall);
    // operator[] creates missing entries at zero before adding.
    for (auto const& [label, tally] : other.m_by_label)
        add_to(m_by_label[label], tally);
    for (auto const& [tag, tally] : other.m_by_tag)
        add_to(m_by_tag[tag], tally);
}

void Scores::print(std::ostream& out, std::string_view title) const
{
    auto line = [&out](std::string_view name, Tally const& tally) {
        char buffer[128];
        // The name is padded to at least 12 columns, not cut; a line longer than the buffer is
        // truncated.
        std::snprintf(buffer, sizeof buffer, "  %-12.*s %5.1f %%  (%zu/%zu)\n", static_cast<int>(name.size()),
            name.data(), tally.share() * 100.0, tally.right, tally.total);
        out << buffer;
    };
    out << title << '\n';
    line("all", m_overall);
    for (auto const& [label, tally] : m_by_label)
        line(label, tally);
    for (auto const& [tag, tally] : m_by_tag)
        line(tag, tally);
}

std::expected<Scores, std::string> held_out_scores(std::span<TrainingRow const> rows, TrainingSettings const& settings,
    std::size_t folds, std::optional<std::size_t> only_fold)
{
    Scores scores;
    for (std::size_t fold = 0; fold < folds; ++fold) {
        // An only_fold of folds or more matches no fold and returns empty scores.
        if (only_fold && fold != *only_fold)
            continue;
        auto const held_out = rows_of_fold(rows, fold, folds, FoldSide::HeldOut);
        // A fold without rows is skipped without training.
        if (held_out.empty())
            continue;
        auto const training = rows_of_fold(rows, fold, folds, FoldSide::Training);
        auto bytes = train(training, settings);
        // A training or loading failure ends the evaluation with that error, discarding the scores
        // of earlier folds.
        if (!bytes)
            return std::unexpected(std::move(bytes.error()));
        auto model = Model::load(std::as_bytes(std::span(*bytes)));
        if (!model)
            return std::unexpected(std::move(model.error()));
        for (auto const& row : held_out)
            scores.add(row.label, row.tag, (*model)->best(row.tokens).label == row.label);
    }
    return scores;
}

}
