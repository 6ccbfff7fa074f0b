#pragma once

#include "core/regex.h"
#include "floskel/phrase_forms.h"
#include "floskel/phrase_matching.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The phrase rules of the cover-letter check: per letter language an ordered list of
// patterns with the category letter, the severity and the German advice shown to the user.
namespace merovant::floskel {

enum class Language : std::uint8_t {
    German = 0,
    French = 1,
    Italian = 2,
};

struct FloskelRule {
    regex::Regex pattern;
    // "A" opening, "B" hollow self-description, "C" machine-written style, "D" closing,
    // "E" Swiss convention. The check scores hits by these letters.
    std::string_view category;
    // "hoch", "mittel" or "niedrig".
    std::string_view severity;
    std::string_view reason;
    std::string_view fix;
    // The one-click replacement of the matched snippet, where the rule has one.
    std::optional<std::string_view> auto_text;
    // The phrase as words in the forms people write it in, besides the pattern.
    std::span<PhraseForm const> forms {};
};

// Compiles the pattern and appends the rule; a pattern that does not compile leaves the
// rule out, so a single faulty pattern never stops the check.
void push_rule(std::vector<FloskelRule>& rules, std::string_view pattern, std::string_view category,
    std::string_view severity, std::string_view reason, std::string_view fix,
    std::optional<std::string_view> auto_text = std::nullopt, std::span<PhraseForm const> forms = {});

// The places a rule marks in a letter, in bytes: what its pattern and its forms find,
// without overlaps (of two places the one that begins first, or the longer), left to
// right, at most `limit`.
[[nodiscard]] std::vector<TextSpan> find_rule_matches(
    FloskelRule const&, regex::Subject const& text, LetterWords const& words, std::size_t limit);
[[nodiscard]] std::vector<TextSpan> find_rule_matches(
    FloskelRule const&, std::string_view text, LetterWords const& words, std::size_t limit);

// The rules of one language in table order, compiled anew on every call.
[[nodiscard]] std::vector<FloskelRule> floskel_rules(Language);

// The number of rules that the table holds for a language, for checking that every
// pattern compiled.
[[nodiscard]] std::size_t rule_count(Language);

}
