/*
 * Builds the compiled phrase rules of one letter language from the written rule table, and finds
 * the places a rule marks in a letter. floskel_rules walks the language's table in order. It turns
 * phrase entries into case-blind patterns, attaches the German word forms by row and compiles each
 * rule through push_rule. find_rule_matches runs a rule's pattern over the text and adds what its
 * forms find in the prepared LetterWords. It then sorts the places and keeps a left-to-right run
 * without overlaps, up to the limit.
 */
#include "floskel/phrase_table.h"

#include "core/unicode.h"
#include "floskel/phrase_table_rules.h"

#include <algorithm>
#include <span>
#include <string>

namespace merovant::floskel {

namespace {

// German, and any value outside the listed cases, leaves the switch and takes the German table.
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
    // Each word passes through regex::escape and the gaps become \s+, so "Mit  freundlichen"
    // yields "(?i)", then the escaped "Mit", then \s+, then the escaped "freundlichen".
    std::string pattern = "(?i)";
    bool first = true;
    std::size_t offset = 0;
    while (offset < phrase.size()) {
        std::size_t word_start = offset;
        std::size_t word_end = offset;
        // decode_next moves offset past one code point. On white space word_end is set back to
        // that code point's start, so the blank stays out of the word while offset is already past
        // it.
        while (offset < phrase.size()) {
            std::size_t before = offset;
            if (unicode::is_white_space(unicode::decode_next(phrase, offset))) {
                word_end = before;
                break;
            }
            word_end = offset;
        }
        // Leading, trailing or repeated blanks give empty words that are skipped, so no \s+ is
        // doubled or left at an end; an all-blank phrase gives "(?i)" alone.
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
    std::string_view severity, std::string_view reason, std::string_view fix, std::optional<std::string_view> auto_text,
    std::span<PhraseForm const> forms)
{
    // Each pattern is searched over one letter and then dropped, so the JIT would cost more
    // than it saves.
    auto compiled = regex::Regex::compile(pattern, regex::Options::Interpreted);
    if (!compiled)
        return;
    rules.push_back(FloskelRule { std::move(*compiled), category, severity, reason, fix, auto_text, forms });
}

std::vector<FloskelRule> floskel_rules(Language language)
{
    auto table = sources(language);
    std::vector<FloskelRule> rules;
    rules.reserve(table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        auto const& source = table[index];
        // German forms are numbered by table row from 1, so entry index 0 asks for row 1.
        auto const forms
            = language == Language::German ? german_phrase_forms(index + 1) : std::span<PhraseForm const> {};
        auto const pattern = source.kind == PatternKind::AssembledPhrase ? assemble_phrase_pattern(source.pattern)
                                                                         : std::string(source.pattern);
        push_rule(rules, pattern, source.category, source.severity, source.reason, source.fix, source.auto_text, forms);
    }
    return rules;
}

std::vector<TextSpan> find_rule_matches(
    FloskelRule const& rule, std::string_view text, LetterWords const& words, std::size_t limit)
{
    return find_rule_matches(rule, regex::Subject(text), words, limit);
}

std::vector<TextSpan> find_rule_matches(
    FloskelRule const& rule, regex::Subject const& subject, LetterWords const& words, std::size_t limit)
{
    auto const text = subject.text();
    std::vector<TextSpan> places;
    std::size_t from = 0;
    while (from <= text.size()) {
        auto match = rule.pattern.find(subject, from);
        if (!match)
            break;
        places.push_back(TextSpan { match->start(), match->end() });
        if (match->end() > match->start()) {
            from = match->end();
        } else {
            // No rule matches the empty text, but a search must always move on.
            std::size_t next = match->end();
            if (next >= text.size())
                break;
            (void)unicode::decode_next(text, next);
            from = next;
        }
        // Without forms the pattern's own matches are the rule's, and the search may stop.
        if (rule.forms.empty() && places.size() == limit)
            return places;
    }
    for (auto place : find_form_matches(rule.forms, words))
        places.push_back(place);
    // For equal starts the longer place sorts first and so survives the filter below: of [0,23)
    // and [0,10), [0,23) is kept.
    std::sort(places.begin(), places.end(),
        [](TextSpan a, TextSpan b) { return a.start != b.start ? a.start < b.start : a.end > b.end; });
    std::vector<TextSpan> marked;
    for (auto place : places) {
        if (marked.size() == limit)
            break;
        // A place starting exactly where the last kept one ends does not overlap it and is kept.
        if (!marked.empty() && place.start < marked.back().end)
            continue;
        marked.push_back(place);
    }
    return marked;
}

std::size_t rule_count(Language language) { return sources(language).size(); }

}
