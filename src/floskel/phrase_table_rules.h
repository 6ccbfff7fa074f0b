#pragma once

#include <optional>
#include <span>
#include <string_view>

// The phrase rules as written, before their patterns are compiled.
namespace merovant::floskel {

enum class PatternKind {
    // The pattern text is used as it stands.
    Fixed,
    // The text is a phrase whose words must follow each other, separated by any white
    // space and in any case.
    AssembledPhrase,
};

struct RuleSource {
    PatternKind kind;
    std::string_view pattern;
    std::string_view category;
    std::string_view severity;
    std::string_view reason;
    std::string_view fix;
    std::optional<std::string_view> auto_text;
};

// In table order; the order decides which of two hits with the same start comes first.
[[nodiscard]] std::span<RuleSource const> german_rules();
[[nodiscard]] std::span<RuleSource const> french_rules();
[[nodiscard]] std::span<RuleSource const> italian_rules();

}
