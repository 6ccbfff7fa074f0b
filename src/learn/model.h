#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fasttext {
class FastText;
}

// A supervised text classifier learned from labelled rows (training.h): it reads a list of
// feature tokens and answers the labels it learned, each with its confidence.
//
// The layer hides which library decides: today fastText, whose subword character n-grams
// carry German compounds and unseen forms of a word (a token it never saw still gets the
// weights of its pieces). A model's caller builds its tokens with the same code at training
// and at run time; the layer knows nothing of ads, certificates or letters.
//
// Example:
//     auto model = Model::load(bytes);           // bytes of a trained model
//     auto best = (*model)->best({ "wir", "bieten", "§pos0" });
//     if (best.confidence > 0.5f) use(best.label);
namespace merovant::learn {

struct Prediction {
    // One of the model's labels; it lives as long as the model.
    std::string_view label;
    // The model's probability of the label, 0 to 1; the confidences of all labels add up to 1.
    float confidence = 0.0f;
};

class Model {
public:
    // Reads a model from its bytes, as `train` (training.h) gives them. Bytes that are no
    // model, or are cut short, give a message, never a half-read model.
    [[nodiscard]] static std::expected<std::unique_ptr<Model>, std::string> load(std::span<std::byte const> bytes);

    ~Model();
    Model(Model const&) = delete;
    Model& operator=(Model const&) = delete;

    // The `count` most probable labels for the tokens, the most probable first. Tokens are
    // taken as they are; white space inside a token is read as "_". Tokens the model never
    // saw still count by their pieces; no token at all gives no prediction.
    //
    // Prediction only reads the model, so any number of threads may predict at once.
    [[nodiscard]] std::vector<Prediction> predict(std::span<std::string const> tokens, std::size_t count) const;
    // The most probable label; an empty label of confidence 0 where `predict` gives none.
    [[nodiscard]] Prediction best(std::span<std::string const> tokens) const;

    // The labels the model learned, in the library's order.
    [[nodiscard]] std::span<std::string const> labels() const { return m_labels; }

private:
    explicit Model(std::unique_ptr<fasttext::FastText>);

    std::unique_ptr<fasttext::FastText> m_classifier;
    std::vector<std::string> m_labels;
};

// The prefix with which fastText marks a label in its rows and its model.
constexpr std::string_view label_prefix = "__label__";

}
