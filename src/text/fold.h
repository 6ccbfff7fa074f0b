#pragma once

#include <string>
#include <string_view>
#include <vector>

// How every text analysis sees text: folded to lower case with the German umlauts and the
// sharp s spelled out, cut into words, stemmed lightly, and stripped of contact data.
// All functions are pure and cannot fail; texts are UTF-8 (ill-formed bytes separate words
// and fold to U+FFFD).
namespace merovant::text {

// One word of a text: as written (after trimming) and folded.
struct FoldedWord {
    std::string surface;
    std::string folded;
};

// Full Unicode lower case (root locale), then "ä" → "ae", "ö" → "oe", "ü" → "ue",
// "ß" → "ss". Only the precomposed letters are replaced.
[[nodiscard]] std::string fold_umlauts(std::string_view text);

// The text without "-", "." and "/" at either end.
[[nodiscard]] std::string_view trim_dash_dot_slash(std::string_view text);

// Letters (Alphabetic), numerals (Nd, Nl, No) and "#", "+", "-", ".", "/".
[[nodiscard]] bool is_word_character(char32_t code_point);

// The words of a text in reading order: maximal runs of word characters, trimmed of
// "-", "." and "/", empty runs dropped.
[[nodiscard]] std::vector<FoldedWord> tokenize_words(std::string_view text);

// A word with the byte range of its trimmed run in the text, for callers that need to
// know what stands around it.
struct PlacedWord {
    std::string surface;
    std::string folded;
    std::size_t start;
    std::size_t end;
};

// The words of `tokenize_words`, each with its place in the text.
[[nodiscard]] std::vector<PlacedWord> tokenize_placed_words(std::string_view text);

// The maximal runs of letters (Alphabetic) of a text: "muss-kriterien:" gives "muss" and
// "kriterien".
[[nodiscard]] std::vector<std::string_view> letter_runs(std::string_view text);

// The word without the characters at either end that are neither letters nor numerals (in
// the Unicode sense); a stray byte counts as one such character.
[[nodiscard]] std::string_view trim_non_alphanumeric(std::string_view word);

// The pieces of a text between runs of white space.
[[nodiscard]] std::vector<std::string_view> split_at_white_space(std::string_view text);

// A light German stemmer over folded words: removes at most one suffix and keeps at
// least four bytes. The result is a prefix of the argument.
[[nodiscard]] std::string_view stem_word(std::string_view word);

// What becomes of the punctuation that a web address swallows at its end ("www.firma.ch.").
enum class AddressEnd {
    Replaced,
    // Kept after the blank, so that a sentence after the address still begins.
    Kept,
};

// A copy of the text in which every e-mail address and then every web address is
// replaced by one blank.
[[nodiscard]] std::string contact_patterns(std::string_view text, AddressEnd end = AddressEnd::Replaced);

// The two patterns that `contact_patterns` uses, for the test that every pattern compiles.
[[nodiscard]] std::vector<std::string_view> contact_pattern_sources();

}
