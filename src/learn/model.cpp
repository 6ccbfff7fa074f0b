#include "learn/model.h"

#include <fasttext/fasttext.h>

#include <algorithm>
#include <cmath>
#include <istream>
#include <sstream>
#include <streambuf>

namespace merovant::learn {

namespace {

// The model's bytes read in place, without a copy; reading past their end fails the stream,
// where fastText's readers would otherwise wait for a terminator that never comes.
class ByteBuffer : public std::streambuf {
public:
    explicit ByteBuffer(std::span<std::byte const> bytes)
    {
        auto* begin = const_cast<char*>(reinterpret_cast<char const*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }
};

// fastText checks a model's magic number and version only when it opens a file; a model in
// memory goes through the same check here.
class Classifier : public fasttext::FastText {
public:
    bool check_header(std::istream& in) { return checkModel(in); }
};

std::string token_text(std::span<std::string const> tokens)
{
    std::string text;
    for (auto const& token : tokens) {
        if (token.empty())
            continue;
        if (!text.empty())
            text += ' ';
        for (char c : token)
            text += (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') ? '_' : c;
    }
    // The rows a model learns from end with a line break, which fastText reads as a token of
    // its own; the same token ends what it predicts.
    text += '\n';
    return text;
}

}

Model::Model(std::unique_ptr<fasttext::FastText> classifier)
    : m_classifier(std::move(classifier))
{
    auto dictionary = m_classifier->getDictionary();
    for (int index = 0; index < dictionary->nlabels(); ++index) {
        auto label = dictionary->getLabel(index);
        if (label.starts_with(label_prefix))
            label.erase(0, label_prefix.size());
        m_labels.push_back(std::move(label));
    }
}

Model::~Model() = default;

std::expected<std::unique_ptr<Model>, std::string> Model::load(std::span<std::byte const> bytes)
{
    ByteBuffer buffer(bytes);
    std::istream in(&buffer);
    in.exceptions(std::ios::failbit | std::ios::badbit);
    auto classifier = std::make_unique<Classifier>();
    bool header = false;
    try {
        header = classifier->check_header(in);
    } catch (std::exception const&) {
    }
    if (!header)
        return std::unexpected(std::string("Kein Modell: Kennung oder Version fehlt"));
    try {
        classifier->loadModel(in);
    } catch (std::exception const& error) {
        return std::unexpected(std::string("Modell nicht lesbar: ") + error.what());
    }
    if (classifier->getArgs().model != fasttext::model_name::sup || classifier->getDictionary()->nlabels() == 0)
        return std::unexpected(std::string("Modell nicht lesbar: kein Klassifikator"));
    if (in.rdbuf()->sgetc() != std::char_traits<char>::eof())
        return std::unexpected(std::string("Modell nicht lesbar: Bytes nach dem Ende"));
    return std::unique_ptr<Model>(new Model(std::move(classifier)));
}

std::vector<Prediction> Model::predict(std::span<std::string const> tokens, std::size_t count) const
{
    std::vector<Prediction> result;
    if (count == 0 || std::ranges::all_of(tokens, [](auto const& token) { return token.empty(); }))
        return result;
    std::istringstream in(token_text(tokens));
    std::vector<std::int32_t> words;
    std::vector<std::int32_t> labels;
    m_classifier->getDictionary()->getLine(in, words, labels);
    fasttext::Predictions predictions;
    auto const wanted = static_cast<std::int32_t>(std::min(count, m_labels.size()));
    m_classifier->predict(wanted, words, predictions, 0.0f);
    for (auto const& [log_probability, label] : predictions)
        result.push_back({ m_labels.at(static_cast<std::size_t>(label)), std::exp(log_probability) });
    return result;
}

Prediction Model::best(std::span<std::string const> tokens) const
{
    auto predictions = predict(tokens, 1);
    if (predictions.empty())
        return {};
    return predictions.front();
}

}
