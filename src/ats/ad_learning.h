#pragma once

#include "ats/ad_corpus.h"
#include "learn/evaluation.h"
#include "learn/model.h"
#include "learn/training.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The learned reading of an ad: the ad's lines (as AdText joins them) are cut into units (a
// sentence, or an inline label such as "Ihr Profil:"), and a model decides each unit's part
// from tokens that this file builds, the same at training and at run time. A second model
// decides, within what the ad requires, each clause as a must-have or as welcome.
namespace merovant::ats {

class AdText;

namespace learning {

// One unit of an ad: bytes [begin, end) of a line of its AdText.
struct Unit {
    std::size_t line;
    std::size_t begin;
    std::size_t end;
    // The words of a label that heads what follows on its line ("Ihr Profil:", "Langues :").
    bool label = false;
    bool first_in_line = false;
};

[[nodiscard]] std::vector<Unit> units_of(AdText const& ad);

// A clause of a unit: bytes [begin, end) of the unit's line, between ";", ",", a dash
// between blanks and the sentence's end.
struct Clause {
    std::size_t begin;
    std::size_t end;
};
[[nodiscard]] std::vector<Clause> clauses_of(std::string_view line, Unit const& unit);

// What the tokens of a unit depend on besides its own text: the labels decided before it.
struct UnitContext {
    // The label of the unit before, "" at the ad's start.
    std::string_view previous;
    // The nearest heading above: its label and its line.
    std::string_view heading;
    std::optional<std::size_t> heading_unit;
};

[[nodiscard]] std::vector<std::string> unit_tokens(
    AdText const& ad, std::span<Unit const> units, std::size_t index, UnitContext const& context);

struct ClauseContext {
    // The part of the unit ("req" or "nice") and the label of the clause before.
    std::string_view part;
    std::string_view previous;
};
[[nodiscard]] std::vector<std::string> clause_tokens(std::string_view line, Unit const& unit,
    std::span<Clause const> clauses, std::size_t index, ClauseContext const& context);

// The labels of a unit's clauses.
constexpr std::string_view must_have = "must";
constexpr std::string_view welcome = "welcome";

// Every unit's label, each decided after the one before it.
[[nodiscard]] std::vector<std::string_view> read_units(
    AdText const& ad, std::span<Unit const> units, learn::Model const& parts);

// A labelled ad as the analysis reads it, with the part its marks give each unit.
struct GoldAd {
    std::unique_ptr<AdText> text;
    std::vector<Unit> units;
    std::vector<std::string_view> labels;
};
[[nodiscard]] GoldAd gold_units(corpus::LabelledAd const& ad);

// The training rows of the labelled ads: one per unit for the parts, one per clause of a
// requirement for the clauses. Group: the ad's family; tag: its language.
[[nodiscard]] std::vector<learn::TrainingRow> part_rows(std::span<corpus::LabelledAd const> ads);
[[nodiscard]] std::vector<learn::TrainingRow> clause_rows(std::span<corpus::LabelledAd const> ads);

// The settings of the two models.
[[nodiscard]] learn::TrainingSettings part_settings();
[[nodiscard]] learn::TrainingSettings clause_settings();

// The held-out figures: for each fold, models learned from the other folds read the ads of
// this one as the analysis reads them (each unit after the one before). Parts are scored
// per unit by the part the marks give its first byte; clauses by the marks of their bytes.
struct HeldOut {
    learn::Scores parts;
    learn::Scores clauses;
};
[[nodiscard]] std::expected<HeldOut, std::string> held_out(
    std::span<corpus::LabelledAd const> ads, std::size_t folds, std::optional<std::size_t> only_fold = std::nullopt);

}
}
