#pragma once

#include "core/json.h"
#include "floskel/phrase_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cover-letter check: how much a letter in German, French or Italian sounds like a
// template or a machine-written text.
namespace merovant::floskel {

struct FloskelHit {
    std::string_view category;
    std::string_view severity;
    std::string snippet;
    // Offsets in Unicode code points, end exclusive, as the page highlights them.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string_view reason;
    std::string_view fix;
    std::optional<std::string_view> auto_text;
};

struct FloskelReport {
    std::vector<FloskelHit> hits;
    float konkretheit = 0;
    std::uint32_t menschlichkeit = 0;
    std::uint64_t words = 0;
    std::uint64_t substanz = 0;
    std::uint64_t huelsen = 0;
    Language language = Language::German;
    std::string summary;
};

// Never fails: every text, the empty one included, yields a report.
[[nodiscard]] FloskelReport analyze_letter(std::string_view text);

// The occurrences of " word " in a text that the caller padded with a blank at both ends,
// summed over the list; a word listed twice counts twice.
[[nodiscard]] std::uint64_t count_word_hits(std::span<std::string_view const> words, std::string_view padded_text);

// The word without the characters at either end that are neither letters nor numerals.
[[nodiscard]] std::string_view trim_non_alphanumeric(std::string_view word);

[[nodiscard]] Language guess_language(std::string_view text);
[[nodiscard]] std::string_view language_code(Language);

[[nodiscard]] Json to_json(FloskelHit const&);
[[nodiscard]] Json to_json(FloskelReport const&);

}
