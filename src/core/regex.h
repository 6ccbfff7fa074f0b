#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Regular expressions over PCRE2 in UTF mode with Unicode properties. Patterns are written
// in the common Perl-like syntax and keep their Unicode meaning: `\w` is a letter
// (Alphabetic), a mark, a decimal digit, a connector punctuation or a joiner; `\s` is
// White_Space; `\b` is the boundary between those word characters and the rest; `\d` is
// any decimal digit; `\u{2013}` names a code point. Offsets are byte offsets into the
// subject. A subject may hold ill-formed UTF-8: no match covers or crosses an ill-formed
// sequence, and a lookbehind or `\b` sees one as the start or the end of the text.
namespace merovant::regex {

enum class Options : unsigned {
    None = 0,
    CaseInsensitive = 1u << 0,
    Multiline = 1u << 1,
    DotMatchesNewline = 1u << 2,
    // Skips the JIT compilation. A pattern that is compiled anew for every call and then
    // searched once costs far less without it: the JIT maps and unmaps executable memory.
    Interpreted = 1u << 3,
};

constexpr Options operator|(Options a, Options b) { return Options(unsigned(a) | unsigned(b)); }
constexpr bool has(Options set, Options option) { return (unsigned(set) & unsigned(option)) != 0; }

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
};

// A text ready to be searched: checked for well-formed UTF-8 once, so that every search of it
// skips that check. A loop of searches over one text builds one Subject; the text must
// outlive it and every match found in it.
class Subject {
public:
    explicit Subject(std::string_view text);

    std::string_view text() const { return m_text; }

private:
    friend class Regex;
    std::string_view m_text;
    // The stretches of well-formed UTF-8 between the ill-formed sequences, in text order,
    // empty ones included; one stretch for a well-formed text.
    std::vector<Span> m_valid;
};

class Match {
public:
    Match(std::string_view subject, std::vector<std::optional<Span>> groups)
        : m_subject(subject)
        , m_groups(std::move(groups))
    {
    }

    std::size_t start() const { return m_groups[0]->start; }
    std::size_t end() const { return m_groups[0]->end; }
    std::string_view text() const { return group(0); }
    // The text of a group, or "" when it did not take part in the match.
    std::string_view group(std::size_t index) const;
    bool matched(std::size_t index) const { return index < m_groups.size() && m_groups[index].has_value(); }
    std::optional<Span> span(std::size_t index) const { return index < m_groups.size() ? m_groups[index] : std::nullopt; }
    std::size_t group_count() const { return m_groups.size(); }

private:
    std::string_view m_subject;
    std::vector<std::optional<Span>> m_groups;
};

class Regex {
public:
    // Fails with PCRE2's description and the offset when the pattern does not compile.
    [[nodiscard]] static std::expected<Regex, std::string> compile(std::string_view pattern, Options = Options::None);

    // Whether the pattern matches anywhere in the subject.
    bool is_match(std::string_view subject) const;
    // The leftmost match that starts at or after `from`.
    std::optional<Match> find(Subject const& subject, std::size_t from = 0) const;
    std::optional<Match> find(std::string_view subject, std::size_t from = 0) const;
    // All non-overlapping matches from left to right; after an empty match the search
    // moves on by one character.
    std::vector<Match> find_all(Subject const& subject) const;
    std::vector<Match> find_all(std::string_view subject) const;
    // Replaces every match. In `replacement`, $1 or ${1} stands for a group and $$ for "$".
    std::string replace_all(std::string_view subject, std::string_view replacement) const;
    std::string replace_all(std::string_view subject, std::function<std::string(Match const&)> const& replacer) const;
    // Pieces of the subject between the matches.
    std::vector<std::string_view> split(std::string_view subject) const;

    std::string const& pattern() const { return m_pattern; }

private:
    struct Code;
    Regex(std::shared_ptr<Code const> code, std::string pattern)
        : m_code(std::move(code))
        , m_pattern(std::move(pattern))
    {
    }
    std::shared_ptr<Code const> m_code;
    std::string m_pattern;
};

// The pattern as PCRE2 reads it with the meanings above; exposed for tests.
[[nodiscard]] std::string translate(std::string_view pattern);

// Escapes every character that has a meaning in a pattern.
[[nodiscard]] std::string escape(std::string_view text);

}
