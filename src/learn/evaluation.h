#pragma once

#include "learn/training.h"

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Held-out evaluation: a model is judged only on groups (ads, certificates, letters) that it
// did not learn from. A group falls in the fold that the FNV-1a hash of its name gives, so
// the folds stay the same from run to run and from machine to machine.
namespace merovant::learn {

// The fold of a group among `folds`: the 32-bit FNV-1a hash of its bytes modulo `folds`.
[[nodiscard]] std::size_t fold_of(std::string_view group, std::size_t folds);

// The rows of every fold but `fold`, or of that fold alone.
enum class FoldSide {
    Training,
    HeldOut,
};
[[nodiscard]] std::vector<TrainingRow> rows_of_fold(
    std::span<TrainingRow const> rows, std::size_t fold, std::size_t folds, FoldSide);

struct Tally {
    std::size_t right = 0;
    std::size_t total = 0;
    [[nodiscard]] double share() const { return total ? static_cast<double>(right) / static_cast<double>(total) : 0.0; }
};

// How often a prediction was right, overall, by the expected label and by the rows' tag.
class Scores {
public:
    void add(std::string_view expected, std::string_view tag, bool right);
    void merge(Scores const&);

    [[nodiscard]] Tally const& overall() const { return m_overall; }
    [[nodiscard]] std::map<std::string, Tally, std::less<>> const& by_label() const { return m_by_label; }
    [[nodiscard]] std::map<std::string, Tally, std::less<>> const& by_tag() const { return m_by_tag; }

    // One line for all, then one per label and one per tag: "  req       91.3 %  (412/451)".
    void print(std::ostream&, std::string_view title) const;

private:
    Tally m_overall;
    std::map<std::string, Tally, std::less<>> m_by_label;
    std::map<std::string, Tally, std::less<>> m_by_tag;
};

// For each fold (or `only_fold`), a model learned from the other folds predicts the held-out
// rows one by one.
[[nodiscard]] std::expected<Scores, std::string> held_out_scores(std::span<TrainingRow const> rows,
    TrainingSettings const& settings, std::size_t folds, std::optional<std::size_t> only_fold = std::nullopt);

}
