#include "floskel/phrase_table.h"

#include "core/unicode.h"
#include "floskel/phrase_table_rules.h"

#include <span>
#include <string>

namespace merovant::floskel {

namespace {

std::span<RuleSource const> sources(Language language)
{
    switch (language) {
    case Language::French:
        return french_rules();
    case Language::Italian:
        return italian_rules();
    case Language::German:
        break;
    }
    return german_rules();
}

// The words of the phrase in order, each taken literally, separated by any run of white
// space and matched without regard to case.
std::string assemble_phrase_pattern(std::string_view phrase)
{
    std::string pattern = "(?i)";
    bool first = true;
    std::size_t offset = 0;
    while (offset < phrase.size()) {
        std::size_t word_start = offset;
        std::size_t word_end = offset;
        while (offset < phrase.size()) {
            std::size_t before = offset;
            if (unicode::is_white_space(unicode::decode_next(phrase, offset))) {
                word_end = before;
                break;
            }
            word_end = offset;
        }
        if (word_end > word_start) {
            if (!first)
                pattern += "\\s+";
            pattern += regex::escape(phrase.substr(word_start, word_end - word_start));
            first = false;
        }
    }
    return pattern;
}

}

void push_rule(std::vector<FloskelRule>& rules, std::string_view pattern, std::string_view category,
    std::string_view severity, std::string_view reason, std::string_view fix, std::optional<std::string_view> auto_text)
{
    // Each pattern is searched over one letter and then dropped, so the JIT would cost more
    // than it saves.
    auto compiled = regex::Regex::compile(pattern, regex::Options::Interpreted);
    if (!compiled)
        return;
    rules.push_back(FloskelRule { std::move(*compiled), category, severity, reason, fix, auto_text });
}

std::vector<FloskelRule> floskel_rules(Language language)
{
    auto table = sources(language);
    std::vector<FloskelRule> rules;
    rules.reserve(table.size());
    for (auto const& source : table) {
        if (source.kind == PatternKind::AssembledPhrase) {
            push_rule(rules, assemble_phrase_pattern(source.pattern), source.category, source.severity, source.reason,
                source.fix, source.auto_text);
        } else {
            push_rule(
                rules, source.pattern, source.category, source.severity, source.reason, source.fix, source.auto_text);
        }
    }
    return rules;
}

std::size_t rule_count(Language language) { return sources(language).size(); }

}
