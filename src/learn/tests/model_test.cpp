/*
 * Tests loading, prediction, training, folds and the rows parser against a small sample corpus in
 * four languages. `sample_rows` reads the corpus, `trained_bytes` learns it once per quantisation
 * and keeps the bytes for the whole run, and `trained` loads a fresh `Model` from them for each
 * test. Training tests compare new bytes against those cached ones, so they rely on training being
 * repeatable.
 */
#include "learn/embedded.h"
#include "learn/evaluation.h"
#include "learn/model.h"
#include "learn/rows_file.h"
#include "learn/training.h"
#include "models/learn_sample.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

namespace merovant::learn {
namespace {

// Wraps the text in a row with dummy label, group and tag, so tokens are split exactly as a rows
// file splits them; it expects parsing to succeed.
std::vector<std::string> tokens_of(std::string_view text)
{
    auto const rows = parse_rows("x\tg\tt\t" + std::string(text));
    return rows->at(0).tokens;
}

std::vector<TrainingRow> sample_rows()
{
    // On failure it records a test failure and returns no rows, so later training reports a
    // message instead of crashing.
    auto rows = read_rows_file(testing::source_dir() / "src/learn/tests/sample.rows");
    EXPECT_TRUE(rows.has_value()) << rows.error();
    return rows.value_or(std::vector<TrainingRow> {});
}

// Fewer buckets than the default keep the model small; more epochs and a higher rate make the
// small corpus learnable.
TrainingSettings sample_settings(Quantisation quantisation = Quantisation::No)
{
    TrainingSettings settings;
    settings.buckets = 20'000;
    settings.epochs = 100;
    settings.learning_rate = 1.0;
    settings.quantisation = quantisation;
    return settings;
}

// The sample's model, learned once for all tests: quantising takes a few seconds.
std::string const& trained_bytes(Quantisation quantisation)
{
    // A function-local static is built once even when several tests reach it; a failed training
    // stores an empty string, which later fails to load with a message.
    static std::map<Quantisation, std::string> const bytes = [] {
        std::map<Quantisation, std::string> result;
        for (auto each : { Quantisation::No, Quantisation::Yes }) {
            auto trained = train(sample_rows(), sample_settings(each));
            EXPECT_TRUE(trained.has_value()) << trained.error();
            result[each] = trained.value_or("");
        }
        return result;
    }();
    return bytes.at(quantisation);
}

std::unique_ptr<Model> trained(Quantisation quantisation = Quantisation::No)
{
    // Each call loads its own `Model` from the shared bytes.
    auto model = Model::load(std::as_bytes(std::span(trained_bytes(quantisation))));
    EXPECT_TRUE(model.has_value()) << model.error();
    return std::move(*model);
}

// Sentences that no row holds, in the four languages: the model reads them by their words
// and the pieces of their words.
struct Case {
    std::string_view text;
    std::string_view label;
};
// Each sentence is checked against the label it should win with.
constexpr Case unseen_sentences[] = {
    { "wir bieten sechs wochen ferien", "offer" },
    { "nous offrons un abonnement", "offer" },
    { "sie sprechen fliessend französisch", "req" },
    { "vous avez un cfc de boulanger", "req" },
    { "you maintain our databases", "task" },
    { "preparazione dei dolci", "task" },
};

TEST(Model, ReadsSentencesItNeverSawByTheirWords)
{
    // Both the plain and the quantised model must pick the label with a confidence above 0.4.
    for (auto quantisation : { Quantisation::No, Quantisation::Yes }) {
        auto const model = trained(quantisation);
        for (auto const& [text, label] : unseen_sentences) {
            auto const best = model->best(tokens_of(text));
            EXPECT_EQ(best.label, label) << text;
            EXPECT_GT(best.confidence, 0.4f) << text;
        }
    }
}

TEST(Model, RanksEveryLabelAndTheirConfidencesAddUpToOne)
{
    auto const model = trained();
    // Asking for 10 labels gives 3, because `predict` caps the count at the model's number of
    // labels.
    auto const predictions = model->predict(tokens_of("wir bieten ferien"), 10);
    ASSERT_EQ(predictions.size(), 3u);
    float sum = 0.0f;
    for (std::size_t index = 0; index < predictions.size(); ++index) {
        sum += predictions[index].confidence;
        if (index > 0) {
            EXPECT_GE(predictions[index - 1].confidence, predictions[index].confidence);
        }
    }
    // The softmax confidences of all labels sum to 1 within float error.
    EXPECT_NEAR(sum, 1.0f, 1e-4f);
    EXPECT_EQ(model->predict(tokens_of("wir bieten ferien"), 1).size(), 1u);
    EXPECT_TRUE(model->predict({}, 3).empty());
    EXPECT_EQ(model->best({}).label, "");
    // Tokens that are all empty count as no tokens and give no prediction.
    std::vector<std::string> const blank_tokens { "", "" };
    EXPECT_TRUE(model->predict(blank_tokens, 3).empty());
}

TEST(Model, ReadsWhiteSpaceInsideATokenAsAnUnderscore)
{
    auto const model = trained();
    // "wir bieten" is read as "wir_bieten", so both inputs reach the model as the same words and
    // give exactly equal confidences.
    std::vector<std::string> const spaced { "wir bieten", "ferien" };
    std::vector<std::string> const joined { "wir_bieten", "ferien" };
    auto const a = model->predict(spaced, 3);
    auto const b = model->predict(joined, 3);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t index = 0; index < a.size(); ++index) {
        EXPECT_EQ(a[index].label, b[index].label);
        EXPECT_EQ(a[index].confidence, b[index].confidence);
    }
}

TEST(Training, TheSameRowsGiveTheSameBytes)
{
    // Training again from the same rows and settings must give the cached bytes byte for byte.
    for (auto quantisation : { Quantisation::No, Quantisation::Yes }) {
        auto const again = train(sample_rows(), sample_settings(quantisation));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, trained_bytes(quantisation));
    }
    auto other_seed = sample_settings();
    // A different seed must give different bytes, showing the seed reaches the library.
    other_seed.seed = 7;
    EXPECT_NE(*train(sample_rows(), other_seed), trained_bytes(Quantisation::No));
}

TEST(Training, QuantisationMakesTheModelSmaller)
{
    // The quantised model must be less than a third the size of the plain one.
    EXPECT_LT(trained_bytes(Quantisation::Yes).size() * 3, trained_bytes(Quantisation::No).size());
}

TEST(Training, RefusesWhatCannotBeLearned)
{
    struct Refusal {
        std::vector<TrainingRow> rows;
        std::string_view message;
    };
    // No rows; a row without a label; and a row without tokens all leave no text to learn. A label
    // with a blank is refused before any row is written.
    Refusal const refusals[] = {
        { {}, "Keine Zeilen zum Lernen" },
        { { { "", { "wir", "bieten" }, "g", "de" } }, "Keine Zeilen zum Lernen" },
        { { { "offer", {}, "g", "de" } }, "Keine Zeilen zum Lernen" },
        { { { "an offer", { "wir" }, "g", "de" } }, "Bezeichnung mit Leerraum: \"an offer\"" },
    };
    for (auto const& [rows, message] : refusals) {
        auto const bytes = train(rows, sample_settings());
        ASSERT_FALSE(bytes.has_value());
        EXPECT_EQ(bytes.error(), message);
    }
}

TEST(Model, BytesThatAreNoModelGiveAMessage)
{
    auto const whole = trained_bytes(Quantisation::No);
    struct Damage {
        std::string bytes;
        std::string_view message_start;
    };
    // Empty bytes and 4096 "x" fail the header check. The first 8 bytes pass it but end before the
    // model. A cut model fails while loading, and one byte extra is caught by the check for bytes
    // after the end.
    Damage const damages[] = {
        { "", "Kein Modell" },
        { std::string(4096, 'x'), "Kein Modell" },
        { whole.substr(0, 8), "Modell nicht lesbar" },
        { whole.substr(0, whole.size() / 2), "Modell nicht lesbar" },
        { whole.substr(0, whole.size() - 1), "Modell nicht lesbar" },
        { whole + "x", "Modell nicht lesbar: Bytes nach dem Ende" },
    };
    for (auto const& [bytes, message_start] : damages) {
        auto const model = Model::load(std::as_bytes(std::span(bytes)));
        ASSERT_FALSE(model.has_value()) << bytes.size();
        EXPECT_TRUE(model.error().starts_with(message_start)) << model.error();
    }
}

TEST(Model, ThreadsPredictAtOnceAsOneThreadDoes)
{
    // The expected labels are taken on one thread first; then 8 threads repeat every row 50 times
    // and must agree.
    auto const model = trained(Quantisation::Yes);
    std::vector<std::vector<std::string>> inputs;
    std::vector<std::string_view> expected;
    for (auto const& row : sample_rows()) {
        inputs.push_back(row.tokens);
        expected.push_back(model->best(row.tokens).label);
    }
    std::vector<std::string> failures(8);
    std::vector<std::thread> threads;
    for (std::size_t thread = 0; thread < failures.size(); ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 50; ++round) {
                for (std::size_t index = 0; index < inputs.size(); ++index) {
                    // Each thread writes only its own slot of `failures`, so the threads share no
                    // written state.
                    if (model->best(inputs[index]).label != expected[index])
                        failures[thread] = "row " + std::to_string(index);
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (auto const& failure : failures)
        EXPECT_EQ(failure, "");
}

TEST(EmbeddedModel, IsReadOnceAndKnowsTheCorpusLabels)
{
    auto const& embedded = models::learn_sample();
    EXPECT_EQ(embedded.name(), "learn_sample");
    EXPECT_FALSE(embedded.bytes().empty());
    // Six threads take the embedded model at once; every address must equal the one taken
    // afterwards, so only one model is ever read.
    Model const* first = nullptr;
    std::vector<std::thread> threads;
    std::vector<Model const*> seen(6);
    for (std::size_t thread = 0; thread < seen.size(); ++thread)
        threads.emplace_back([&, thread] { seen[thread] = &embedded.model(); });
    for (auto& thread : threads)
        thread.join();
    first = &embedded.model();
    for (auto const* model : seen)
        EXPECT_EQ(model, first);
    // Sorted, because `labels()` keeps the library's order.
    std::vector<std::string> labels(first->labels().begin(), first->labels().end());
    std::ranges::sort(labels);
    EXPECT_EQ(labels, (std::vector<std::string> { "offer", "req", "task" }));
    EXPECT_EQ(first->best(tokens_of("wir bieten sechs wochen ferien")).label, "offer");
}

TEST(Folds, FollowTheFnv1aHashOfTheGroup)
{
    struct FoldCase {
        std::string_view group;
        std::uint32_t hash;
    };
    // The 32-bit FNV-1a hashes of the reference implementation.
    constexpr FoldCase cases[] = {
        { "", 0x811c9dc5u },
        { "a", 0xe40c292cu },
        { "foobar", 0xbf9cf968u },
    };
    for (auto const& [group, hash] : cases) {
        EXPECT_EQ(fold_of(group, 5), hash % 5) << group;
        EXPECT_EQ(fold_of(group, 7), hash % 7) << group;
    }
}

TEST(Folds, HoldOutEveryRowOfAGroupTogether)
{
    auto const rows = sample_rows();
    std::vector<TrainingRow> grouped = rows;
    // Regroups the rows into four groups by index modulo 4, so each group spans several rows.
    for (std::size_t index = 0; index < grouped.size(); ++index)
        grouped[index].group = "ad-" + std::to_string(index % 4);
    std::size_t held_out_total = 0;
    for (std::size_t fold = 0; fold < 3; ++fold) {
        auto const held_out = rows_of_fold(grouped, fold, 3, FoldSide::HeldOut);
        auto const training = rows_of_fold(grouped, fold, 3, FoldSide::Training);
        // Per fold, held-out and training rows together make up all rows and share no group; over
        // the three folds every row is held out once.
        EXPECT_EQ(held_out.size() + training.size(), grouped.size());
        held_out_total += held_out.size();
        for (auto const& row : held_out) {
            for (auto const& other : training)
                EXPECT_NE(row.group, other.group);
        }
    }
    EXPECT_EQ(held_out_total, grouped.size());
}

TEST(Folds, ScoreTheHeldOutRowsByLabelAndTag)
{
    // The sample has 30 rows, 10 of them "offer", and every row is tagged de, fr, it or en.
    auto const scores = held_out_scores(sample_rows(), sample_settings(), 3);
    ASSERT_TRUE(scores.has_value()) << scores.error();
    EXPECT_EQ(scores->overall().total, 30u);
    EXPECT_EQ(scores->by_label().at("offer").total, 10u);
    EXPECT_EQ(scores->by_tag().at("de").total + scores->by_tag().at("fr").total + scores->by_tag().at("it").total
            + scores->by_tag().at("en").total,
        30u);
    std::ostringstream printed;
    scores->print(printed, "sample");
    // `print` starts with the title on a line of its own, then the "all" line indented by two
    // blanks.
    EXPECT_TRUE(printed.str().starts_with("sample\n  all ")) << printed.str();
}

TEST(RowsFile, NamesTheLineOfAFaultyRow)
{
    auto const rows = parse_rows("# comment\n\noffer\tg\tde\twir bieten\nreq\tg\tde\n");
    ASSERT_FALSE(rows.has_value());
    EXPECT_EQ(rows.error(), "Zeile 4: vier Felder mit Tabulator erwartet");
    // Double blanks and a "\r\n" ending still give two clean tokens.
    auto const good = parse_rows("offer\tg\tde\twir  bieten\r\n");
    ASSERT_TRUE(good.has_value());
    ASSERT_EQ(good->size(), 1u);
    EXPECT_EQ(good->front().tokens, (std::vector<std::string> { "wir", "bieten" }));
    EXPECT_EQ(good->front().tag, "de");
}

}
}
