#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

// Training a model (model.h) from labelled rows. The same rows and settings give the same
// bytes: fastText learns on one thread from a fixed seed, so a build can check that the
// model it ships is the one its corpus gives.
namespace merovant::learn {

struct TrainingRow {
    // The label the row teaches, without fastText's "__label__" prefix; no white space.
    std::string label;
    // The tokens, built by the same code that builds them when the model predicts.
    std::vector<std::string> tokens;
    // The unit that is held out whole in an evaluation (one ad, one certificate, one letter,
    // one family of paraphrases); rows of one group always fall in the same fold.
    std::string group;
    // What an evaluation counts the row under besides its label: its language, say.
    std::string tag;
};

enum class Quantisation {
    // The weights as learned: 4 bytes each.
    No,
    // The input weights as product-quantised codes of one byte for every `subvector` numbers:
    // a model several times smaller in memory and on disk, at little cost in accuracy.
    Yes,
};

// Settings that fix a model. The defaults learn a small corpus in seconds on one core.
struct TrainingSettings {
    int dimensions = 16;
    int epochs = 25;
    double learning_rate = 0.5;
    // Word n-grams of up to this many tokens, besides the tokens themselves.
    int word_ngrams = 2;
    // Character n-grams of the tokens, from `shortest_subword` to `longest_subword` bytes;
    // 0 for both learns from whole tokens only.
    int shortest_subword = 3;
    int longest_subword = 5;
    // The hashed buckets that the n-grams share; the model's memory grows with them.
    int buckets = 200'000;
    int seed = 1;
    Quantisation quantisation = Quantisation::No;
    // Numbers of a weight vector that one quantised code stands for.
    int subvector = 2;
};

// The bytes of a model learned from the rows, for `Model::load`. Rows without a label or
// without tokens are left out; no row at all, or a row whose label holds white space, gives
// a message.
[[nodiscard]] std::expected<std::string, std::string> train(
    std::span<TrainingRow const> rows, TrainingSettings const& settings);

// The rows as fastText reads them: one a line, the label first.
[[nodiscard]] std::string rows_text(std::span<TrainingRow const> rows);

}
