/*
 * Splits an ad's text into units and clauses, turns each into tokens for learned classifiers, and
 * builds their training and test rows from labelled ads. Each sentence of each non-blank line
 * becomes a unit, and a leading label such as "Ihr Profil:" becomes a unit of its own. A unit's
 * tokens are its words plus "§" marks for its form, its place in the ad, its neighbours and the
 * labels before it. A requirement unit is cut into clauses, and a second model tells whether each
 * clause is a must-have or welcome. For training, the labelled file text is aligned byte by byte
 * with AdText's text, so the per-byte marks give each unit its part and each clause its welcome
 * flag. Context is carried forward from label to label, from gold labels in training and from
 * predicted labels in read_units, so both pass through the same steps.
 */
#include "ats/ad_learning.h"

#include "ats/ad_parts.h"
#include "ats/ad_reading.h"
#include "core/unicode.h"

#include <algorithm>
#include <array>
#include <memory>

namespace merovant::ats::learning {

namespace {

// A unit's own words beyond these say nothing more of its part; a pasted ad may be one
// sentence of a megabyte.
constexpr std::size_t most_words = 40;
// Neighbouring text (heading, label, next unit, adjacent clause) adds at most this many words,
// fewer than a unit's own 40.
constexpr std::size_t most_context_words = 8;
// label_length searches only the first 41 code points for a colon, so a label longer than this is
// never split off.
constexpr std::size_t longest_label = 40;

// Two-letter code for the "§lang-" token; Unknown, and any value not handled by the switch, gives
// "xx".
std::string_view language_name(Language language)
{
    switch (language) {
    case Language::German:
        return "de";
    case Language::French:
        return "fr";
    case Language::Italian:
        return "it";
    case Language::English:
        return "en";
    case Language::Unknown:
        break;
    }
    return "xx";
}

// Buckets a word count into five classes: 1 word gives "§w1", 5 gives "§w7", 16 gives "§wmany".
// The count comes from add_words, so it is at most most_words.
std::string_view length_class(std::size_t words)
{
    if (words <= 1)
        return "§w1";
    if (words <= 3)
        return "§w3";
    if (words <= 7)
        return "§w7";
    if (words <= 15)
        return "§w15";
    return "§wmany";
}

// "a)", "1.", "2)", "iii)": the kind of mark a list item starts with.
std::string_view list_mark(std::string_view trimmed)
{
    // An empty view means no mark; the callers add a token only when the result is not empty.
    if (trimmed.empty())
        return {};
    unsigned char const first = static_cast<unsigned char>(trimmed.front());
    // ASCII "-" and "*" are checked on the first byte, and the multibyte bullets and dashes by
    // prefix.
    if (first == '-' || first == '*' || trimmed.starts_with("•") || trimmed.starts_with("–") || trimmed.starts_with("—")
        || trimmed.starts_with("▪") || trimmed.starts_with("·"))
        return "§bullet";
    // Up to three leading digits, then "." or ")": "12." and "3)" count as numbered, but "1234."
    // stops at index 3 on the digit '4' and does not.
    std::size_t index = 0;
    while (index < trimmed.size() && index < 3 && trimmed[index] >= '0' && trimmed[index] <= '9')
        ++index;
    if (index > 0 && index < trimmed.size() && (trimmed[index] == '.' || trimmed[index] == ')'))
        return "§numbered";
    // Only a single ASCII letter directly before ")" counts, as in "b)".
    if (trimmed.size() >= 2 && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) && trimmed[1] == ')')
        return "§lettered";
    return {};
}

bool all_capitals(std::string_view text)
{
    // Only alphabetic code points are checked, and there must be at least three. "CH-6900" has two
    // letters and gives false, and so does "IT".
    std::size_t letters = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        char32_t const c = unicode::decode_next(text, offset);
        if (!unicode::is_alphabetic(c))
            continue;
        if (!unicode::is_uppercase(c))
            return false;
        ++letters;
    }
    return letters >= 3;
}

void add_words(std::vector<std::string>& tokens, std::string_view text, std::string_view prefix, std::size_t most)
{
    // The text is cut to most*16 code points before runs_of splits it, so a megabyte line costs no
    // more than a short one. The count check stops after exactly `most` keys.
    auto const runs = runs_of(unicode::prefix_code_points(text, most * 16));
    std::size_t count = 0;
    for (auto const& run : runs) {
        if (count++ == most)
            break;
        tokens.push_back(std::string(prefix) + run.key);
    }
}

// The label that heads a sentence at its start: a few words, then ":" and a blank before the
// value ("Ihr Profil: Sie …"); the colon inside a word ("Mitarbeiter:in") heads nothing.
std::size_t label_length(std::string_view sentence)
{
    // Gives the byte length of the label including its colon, or 0. For "Ihr Profil: Sie …" the
    // colon is at 10, so the result is 11. A colon at 0, a colon without a following space, or one
    // with only blanks after it gives 0.
    auto const window = unicode::prefix_code_points(sentence, longest_label + 1);
    auto const colon = window.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return 0;
    if (colon + 1 >= sentence.size() || sentence[colon + 1] != ' ' || unicode::is_blank(sentence.substr(colon + 1)))
        return 0;
    // The text before the colon must hold at least one word, so "--: x" heads nothing.
    if (runs_of(sentence.substr(0, colon)).empty())
        return 0;
    return colon + 1;
}

}

std::vector<Unit> units_of(AdText const& ad)
{
    // Unit fields, in the order used here, are line, begin, end, label and first_in_line; offsets
    // are bytes into the line.
    std::vector<Unit> units;
    for (std::size_t index = 0; index < ad.line_count(); ++index) {
        if (ad.is_blank(index))
            continue;
        auto const text = ad.line(index);
        bool first = true;
        std::size_t start = 0;
        for (auto sentence : sentences_of(text)) {
            std::size_t const begin = start;
            // start moves past the whole sentence before any skip, so the offsets of later
            // sentences stay right even when a blank one is passed over. This relies on the
            // sentences lying end to end across the line.
            start += sentence.size();
            auto const lead = sentence.size() - unicode::trim_start(sentence).size();
            auto const body = sentence.substr(lead);
            if (unicode::is_blank(body))
                continue;
            std::size_t at = begin + lead;
            // A label becomes a unit of its own with label set, and the value after it becomes a
            // second unit starting past the spaces that follow the colon.
            if (auto const label = label_length(body)) {
                units.push_back({ index, at, at + label, true, first });
                // Only the first unit pushed from a line gets first_in_line, which unit_tokens
                // uses to read the whole line just once.
                first = false;
                at += label;
                while (at < begin + sentence.size() && text[at] == ' ')
                    ++at;
            }
            if (at < begin + sentence.size()) {
                units.push_back({ index, at, begin + sentence.size(), false, first });
                first = false;
            }
        }
    }
    return units;
}

std::vector<Clause> clauses_of(std::string_view line, Unit const& unit)
{
    // Cuts a unit at ',' and ';', and at " - " or " – " (the en dash is three bytes, hence the
    // five-byte window). Separators stay with the clause before them, and a dash opens the next
    // one. A piece without a word is dropped but still moves begin on: "a, , b" gives "a," and "
    // b".
    std::vector<Clause> clauses;
    std::size_t begin = unit.begin;
    auto push = [&](std::size_t end) {
        auto const piece = line.substr(begin, end - begin);
        if (!runs_of(piece).empty())
            clauses.push_back({ begin, end });
        begin = end;
    };
    for (std::size_t index = unit.begin; index < unit.end; ++index) {
        char const c = line[index];
        if (c == ';' || c == ',') {
            push(index + 1);
        } else if (c == ' ' && index + 2 < unit.end && line.substr(index, 3) == " - ") {
            push(index + 1);
        } else if (c == ' ' && index + 4 < unit.end && line.substr(index, 5) == " – ") {
            push(index + 1);
        }
    }
    // The tail after the last separator becomes the final clause.
    if (begin < unit.end)
        push(unit.end);
    return clauses;
}

std::vector<std::string> unit_tokens(
    AdText const& ad, std::span<Unit const> units, std::size_t index, UnitContext const& context)
{
    auto const& unit = units[index];
    auto const line = ad.line(unit.line);
    auto const text = line.substr(unit.begin, unit.end - unit.begin);
    auto const trimmed = unicode::trim(text);
    // The unit's own words come first, then its length class, then the "§" marks for form and
    // place.
    std::vector<std::string> tokens;
    add_words(tokens, text, {}, most_words);
    std::size_t const words = tokens.size();
    tokens.emplace_back(length_class(words));

    // What the whole line shows is read once, for its first unit: a pasted ad may be one line
    // of a megabyte and thousands of sentences.
    if (unit.first_in_line) {
        AdLine const whole(line);
        tokens.emplace_back("§first");
        if (auto mark = list_mark(whole.trimmed()); !mark.empty())
            tokens.emplace_back(mark);
        if (whole.is_heading_candidate())
            tokens.emplace_back("§short");
        switch (line_role(whole)) {
        case LineRole::RequirementsHeading:
            tokens.emplace_back("§listed-req");
            break;
        case LineRole::OtherHeading:
            tokens.emplace_back("§listed-other");
            break;
        case LineRole::OptionalHeading:
            tokens.emplace_back("§listed-nice");
            break;
        case LineRole::Text:
            break;
        }
        // "§after-blank" marks a unit that opens the ad or follows a blank line.
        if (unit.line == 0 || ad.is_blank(unit.line - 1))
            tokens.emplace_back("§after-blank");
    } else {
        tokens.emplace_back("§inside");
    }
    // Set when the unit reaches the end of its line, which includes any trailing blanks its
    // sentence kept.
    if (unit.end == line.size())
        tokens.emplace_back("§last");
    if (unit.label)
        tokens.emplace_back("§label");
    // At most one of colon, question or stop is added, checked in that order on the trimmed text.
    if (trimmed.ends_with(':'))
        tokens.emplace_back("§colon");
    else if (trimmed.ends_with('?'))
        tokens.emplace_back("§question");
    else if (trimmed.ends_with('.') || trimmed.ends_with('!'))
        tokens.emplace_back("§stop");
    if (all_capitals(trimmed))
        tokens.emplace_back("§capitals");
    if (ad.ends_full(unit.line))
        tokens.emplace_back("§full");
    // The markers are read from the unit's own text, not from the whole line.
    AdLine const own(text);
    if (holds_requirement_marker(own))
        tokens.emplace_back("§must-marker");
    if (!optional_ranges(own).empty())
        tokens.emplace_back("§welcome-marker");
    tokens.push_back("§lang-" + std::string(language_name(language_of(own.runs()))));

    // Where the unit stands: among the first lines, or how far down the ad.
    std::size_t const lines = std::max<std::size_t>(ad.line_count(), 1);
    if (unit.line < 3)
        tokens.push_back("§line" + std::to_string(unit.line));
    tokens.push_back("§tenth" + std::to_string(unit.line * 10 / lines));

    // What the labels before it said.
    tokens.push_back("§prev-" + std::string(context.previous.empty() ? "start" : context.previous));
    tokens.push_back("§under-" + std::string(context.heading.empty() ? "none" : context.heading));
    if (context.heading_unit) {
        auto const& heading = units[*context.heading_unit];
        add_words(
            tokens, ad.line(heading.line).substr(heading.begin, heading.end - heading.begin), "h:", most_context_words);
    }
    // What follows: a heading stands above a list or a paragraph of its kind.
    if (index + 1 < units.size()) {
        auto const& next = units[index + 1];
        auto const next_line = ad.line(next.line);
        if (next.line != unit.line) {
            if (auto mark = list_mark(unicode::trim(next_line)); !mark.empty())
                tokens.push_back("§next" + std::string(mark));
            if (next.line > unit.line + 1)
                tokens.emplace_back("§blank-after");
        }
        add_words(tokens, next_line.substr(next.begin, next.end - next.begin), "n:", 3);
    } else {
        tokens.emplace_back("§end");
    }
    // A value unit that follows a label on the same line also gets the label's words, prefixed
    // "l:".
    if (index > 0 && units[index - 1].label && units[index - 1].line == unit.line) {
        auto const& label = units[index - 1];
        add_words(tokens, line.substr(label.begin, label.end - label.begin), "l:", most_context_words);
    }
    return tokens;
}

std::vector<std::string> clause_tokens(std::string_view line, Unit const& unit, std::span<Clause const> clauses,
    std::size_t index, ClauseContext const& context)
{
    auto const& clause = clauses[index];
    std::vector<std::string> tokens;
    // Along with its own words, a clause gets its neighbours' words ("p:", "n:") or a first or
    // last mark, the words of its whole unit ("u:"), the unit's part and the previous clause's
    // label.
    add_words(tokens, line.substr(clause.begin, clause.end - clause.begin), {}, most_words);
    if (index > 0) {
        auto const& before = clauses[index - 1];
        add_words(tokens, line.substr(before.begin, before.end - before.begin), "p:", most_context_words);
    } else {
        tokens.emplace_back("§clause-first");
    }
    if (index + 1 < clauses.size()) {
        auto const& after = clauses[index + 1];
        add_words(tokens, line.substr(after.begin, after.end - after.begin), "n:", most_context_words);
    } else {
        tokens.emplace_back("§clause-last");
    }
    add_words(tokens, line.substr(unit.begin, unit.end - unit.begin), "u:", most_words);
    tokens.push_back("§part-" + std::string(context.part));
    tokens.push_back("§prev-" + std::string(context.previous.empty() ? "start" : context.previous));
    return tokens;
}

// Labels units greedily from first to last. Each predicted label becomes the previous one for the
// next unit, and a heading label stays as the heading until the next heading. The updates match
// part_rows, so a unit's tokens are built the same way at reading as in training.
std::vector<std::string_view> read_units(AdText const& ad, std::span<Unit const> units, learn::Model const& parts)
{
    std::vector<std::string_view> labels;
    labels.reserve(units.size());
    UnitContext context;
    for (std::size_t index = 0; index < units.size(); ++index) {
        auto const tokens = unit_tokens(ad, units, index, context);
        auto const label = parts.best(tokens).label;
        labels.push_back(label);
        context.previous = label;
        if (corpus::is_heading_label(label)) {
            context.heading = label;
            context.heading_unit = index;
        }
    }
    return labels;
}

namespace {

// The ad's text as AdText reads it differs from the file's text where addresses were taken
// out and where broken lines were joined; every byte AdText keeps stands in the file's text
// in the same order, so each is found by a walk forward.
struct AlignedAd {
    // Held by pointer so that gold_units can move the text out whole.
    std::unique_ptr<AdText> text;
    // For each line of `text`, the offset in the file's text of each of its bytes.
    std::vector<std::vector<std::size_t>> origins;
};

AlignedAd align(corpus::LabelledAd const& ad)
{
    // Each non-blank byte of every AdText line is matched to the next equal byte of the file
    // within 300 bytes of the current position, and position then moves past it. For a file
    // "\nKoch" and an AdText line "Koch", 'K' maps to 1, 'o' to 2, and so on.
    AlignedAd aligned { std::make_unique<AdText>(ad.text), {} };
    // White space is where the two texts differ most (a line break became a blank), so it
    // matches nothing and is passed over on both sides; an address taken out leaves a gap
    // of no more than this.
    constexpr std::size_t farthest = 300;
    auto const blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    std::size_t position = 0;
    // Origins are clamped to the last byte, so a blank past the file's end still points into the
    // text; empty text gives 0 everywhere.
    std::size_t const last = ad.text.empty() ? 0 : ad.text.size() - 1;
    for (std::size_t index = 0; index < aligned.text->line_count(); ++index) {
        auto const line = aligned.text->line(index);
        auto& origins = aligned.origins.emplace_back();
        origins.reserve(line.size());
        for (char c : line) {
            if (blank(c)) {
                origins.push_back(std::min(position, last));
                continue;
            }
            auto const limit = std::min(ad.text.size(), position + farthest);
            std::size_t found = position;
            while (found < limit && ad.text[found] != c)
                ++found;
            if (found < limit) {
                origins.push_back(found);
                position = found + 1;
            } else {
                // An unmatched byte takes the current position and does not move it, so bytes
                // AdText added do not pull the walk ahead.
                origins.push_back(std::min(position, last));
            }
        }
    }
    return aligned;
}

// The part the marks give a unit: that of its first letter or digit.
std::uint8_t unit_part(corpus::LabelledAd const& ad, AlignedAd const& aligned, Unit const& unit)
{
    // ad.marks is indexed by byte offset in the file's text. Spaces, '-', '*', '(' and the byte
    // 0xE2 are passed over, so the part comes from the first other byte whose origin has a mark.
    auto const line = aligned.text->line(unit.line);
    auto const& origins = aligned.origins[unit.line];
    for (std::size_t index = unit.begin; index < unit.end; ++index) {
        unsigned char const c = static_cast<unsigned char>(line[index]);
        if (c == ' ' || c == '-' || c == '*' || c == '(' || (c >= 0xE2 && c <= 0xE2))
            continue;
        if (origins[index] < ad.marks.size())
            return ad.marks[origins[index]].part;
    }
    // With no such byte, the mark at the line's first origin is used, clamped to the last mark; an
    // ad without marks gives part 0.
    return ad.marks.empty() ? 0 : ad.marks[origins.empty() ? 0 : std::min(origins.front(), ad.marks.size() - 1)].part;
}

// A clause is welcome when most of its letters are.
bool clause_welcome(corpus::LabelledAd const& ad, AlignedAd const& aligned, std::size_t line, Clause const& clause)
{
    auto const text = aligned.text->line(line);
    auto const& origins = aligned.origins[line];
    // Bytes are counted, not letters: spaces, ',', ';', '.' and bytes without a mark are skipped.
    // With 10 counted bytes, 6 welcome gives 12 > 10 and the clause is welcome, while 5 gives a
    // tie and it is not.
    std::size_t letters = 0;
    std::size_t welcome = 0;
    for (std::size_t index = clause.begin; index < clause.end; ++index) {
        unsigned char const c = static_cast<unsigned char>(text[index]);
        if (c == ' ' || c == ',' || c == ';' || c == '.' || origins[index] >= ad.marks.size())
            continue;
        ++letters;
        welcome += ad.marks[origins[index]].welcome ? 1 : 0;
    }
    return letters > 0 && welcome * 2 > letters;
}

// Both requirement parts get clause rows; clause_welcome then tells must from welcome within them.
bool is_requirement_label(std::string_view label) { return label == "req" || label == "nice"; }

template<typename Visit> void for_each_clause_row(std::span<corpus::LabelledAd const> ads, Visit const& visit)
{
    // Only non-label units whose gold part is "req" or "nice" are cut into clauses. previous
    // starts empty in each unit and holds the gold label of the clause before. clause_rows and
    // held_out both use this walk, so training and scoring see the same rows.
    for (auto const& ad : ads) {
        auto const aligned = align(ad);
        auto const units = units_of(*aligned.text);
        for (auto const& unit : units) {
            auto const part = corpus::labels()[unit_part(ad, aligned, unit)];
            if (!is_requirement_label(part) || unit.label)
                continue;
            auto const line = aligned.text->line(unit.line);
            auto const clauses = clauses_of(line, unit);
            std::string_view previous;
            for (std::size_t index = 0; index < clauses.size(); ++index) {
                auto const label = clause_welcome(ad, aligned, unit.line, clauses[index]) ? welcome : must_have;
                visit(ad, clause_tokens(line, unit, clauses, index, { part, previous }), label);
                previous = label;
            }
        }
    }
}

}

GoldAd gold_units(corpus::LabelledAd const& ad)
{
    // The text is moved into gold only after the loop, since unit_part reads it through aligned.
    auto aligned = align(ad);
    GoldAd gold;
    gold.units = units_of(*aligned.text);
    for (auto const& unit : gold.units)
        gold.labels.push_back(corpus::labels()[unit_part(ad, aligned, unit)]);
    gold.text = std::move(aligned.text);
    return gold;
}

std::vector<learn::TrainingRow> part_rows(std::span<corpus::LabelledAd const> ads)
{
    std::vector<learn::TrainingRow> rows;
    // One row per unit with its gold part, tokens, family and language. The context follows gold
    // labels as read_units follows predicted ones.
    for (auto const& ad : ads) {
        auto const aligned = align(ad);
        auto const units = units_of(*aligned.text);
        UnitContext context;
        for (std::size_t index = 0; index < units.size(); ++index) {
            auto const label = corpus::labels()[unit_part(ad, aligned, units[index])];
            rows.push_back(
                { std::string(label), unit_tokens(*aligned.text, units, index, context), ad.family, ad.language });
            context.previous = label;
            if (corpus::is_heading_label(label)) {
                context.heading = label;
                context.heading_unit = index;
            }
        }
    }
    return rows;
}

std::vector<learn::TrainingRow> clause_rows(std::span<corpus::LabelledAd const> ads)
{
    std::vector<learn::TrainingRow> rows;
    for_each_clause_row(
        ads, [&](corpus::LabelledAd const& ad, std::vector<std::string> tokens, std::string_view label) {
            rows.push_back({ std::string(label), std::move(tokens), ad.family, ad.language });
        });
    return rows;
}

learn::TrainingSettings part_settings()
{
    // The part model is quantised, with 100,000 buckets and 50 epochs; the clause model below has
    // 20,000 buckets, 30 epochs and no quantisation.
    learn::TrainingSettings settings;
    settings.dimensions = 16;
    settings.epochs = 50;
    settings.learning_rate = 0.4;
    settings.word_ngrams = 2;
    settings.buckets = 100'000;
    settings.quantisation = learn::Quantisation::Yes;
    return settings;
}

learn::TrainingSettings clause_settings()
{
    learn::TrainingSettings settings;
    settings.dimensions = 16;
    settings.epochs = 30;
    settings.learning_rate = 0.4;
    settings.word_ngrams = 2;
    settings.buckets = 20'000;
    settings.quantisation = learn::Quantisation::No;
    return settings;
}

std::expected<HeldOut, std::string> held_out(
    std::span<corpus::LabelledAd const> ads, std::size_t folds, std::optional<std::size_t> only_fold)
{
    HeldOut result;
    // Ads are split by family through learn::fold_of, so ads of one family never fall on both
    // sides. A fold with no training or no testing ads is skipped, and only_fold limits the run to
    // one fold.
    for (std::size_t fold = 0; fold < folds; ++fold) {
        if (only_fold && fold != *only_fold)
            continue;
        std::vector<corpus::LabelledAd> training;
        // Test ads are held by pointer into ads; training ads are copied because part_rows and
        // clause_rows take a span of ads.
        std::vector<corpus::LabelledAd const*> testing;
        for (auto const& ad : ads) {
            if (learn::fold_of(ad.family, folds) == fold)
                testing.push_back(&ad);
            else
                training.push_back(ad);
        }
        if (testing.empty() || training.empty())
            continue;
        // Both models are trained from scratch in each fold and loaded back from their bytes. The
        // first failure returns its error, and the scores of folds already done are dropped.
        auto part_bytes = learn::train(part_rows(training), part_settings());
        if (!part_bytes)
            return std::unexpected(std::move(part_bytes.error()));
        auto parts = learn::Model::load(std::as_bytes(std::span(*part_bytes)));
        if (!parts)
            return std::unexpected(std::move(parts.error()));
        auto clause_bytes = learn::train(clause_rows(training), clause_settings());
        if (!clause_bytes)
            return std::unexpected(std::move(clause_bytes.error()));
        auto clause_model = learn::Model::load(std::as_bytes(std::span(*clause_bytes)));
        if (!clause_model)
            return std::unexpected(std::move(clause_model.error()));

        for (auto const* ad : testing) {
            auto const aligned = align(*ad);
            auto const units = units_of(*aligned.text);
            // Predicted labels feed the context, as at reading, and each unit's prediction is
            // scored against its gold part by language.
            auto const predicted = read_units(*aligned.text, units, **parts);
            for (std::size_t index = 0; index < units.size(); ++index) {
                auto const expected = corpus::labels()[unit_part(*ad, aligned, units[index])];
                result.parts.add(expected, ad->language, predicted[index] == expected);
            }
        }
        // Copied because for_each_clause_row takes ads, not pointers. Clauses are chosen by gold
        // parts, so the clause model is scored apart from the part model's errors.
        std::vector<corpus::LabelledAd> held;
        for (auto const* ad : testing)
            held.push_back(*ad);
        for_each_clause_row(
            held, [&](corpus::LabelledAd const& ad, std::vector<std::string> tokens, std::string_view label) {
                result.clauses.add(label, ad.language, (*clause_model)->best(tokens).label == label);
            });
    }
    return result;
}

}
