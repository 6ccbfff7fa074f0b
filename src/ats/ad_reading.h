#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// How the analyses read the lines of a job ad: words in every language of the ad, the
// headings that divide it, and the words that make a part of it optional or required.
// Pure functions; nothing is kept between calls.
namespace merovant::ats {

// A word as the vocabulary compares it: folded, and its letters without accents.
[[nodiscard]] std::string word_key(std::string_view word);

// A set of keys that is searched with a view, without a copy.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
};
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// The keys of every entry of the lists.
[[nodiscard]] KeySet key_set(std::initializer_list<std::span<std::string_view const>> lists);

enum class Language {
    Unknown,
    German,
    French,
    Italian,
    English,
};

// A run of letters and digits of a line, with its byte range in the line.
struct LineRun {
    std::string key;
    std::size_t start;
    std::size_t end;
};

// The runs of a text: "Muss-Kriterien:" gives "muss" and "kriterien".
[[nodiscard]] std::vector<LineRun> runs_of(std::string_view text);

// Run indices of a phrase found in a line, the last one included.
struct RunSpan {
    std::size_t first;
    std::size_t last;
};

// The first place at or after `from` where the words of `phrase` stand as whole words.
// Its last word may also carry an ending: a plural "s" on a word of four letters or more,
// and a German ending ("anforderungen", "zwingende") on one of six letters or more.
[[nodiscard]] std::optional<RunSpan> find_phrase(
    std::span<LineRun const> runs, std::string_view phrase, std::size_t from = 0);

[[nodiscard]] bool holds_phrase(std::span<LineRun const> runs, std::span<std::string_view const> phrases);

// A search phrase found at `span` is the employer's: one joined by "und" ("… und suchen")
// searches only after a "wir" of its clause ("Wir sind ein Familienbetrieb und suchen …"), not
// after the candidate ("Sie sind kommunikativ und suchen eine neue Herausforderung").
[[nodiscard]] bool is_employer_search(std::span<LineRun const> runs, RunSpan span);

// A list of vocabulary phrases filed under the forms their first word may take, so that a
// line is read once for all of them rather than once for each: a pasted ad may be one line
// of a megabyte. Each phrase is found as `find_phrase` finds it.
class PhraseSet {
public:
    PhraseSet() = default;
    explicit PhraseSet(std::vector<std::vector<std::string_view>> phrases);
    // The entries of the lists split into their words ("von vorteil:" is "von" "vorteil"),
    // each phrase once.
    [[nodiscard]] static PhraseSet of(std::initializer_list<std::span<std::string_view const>> lists);

    [[nodiscard]] std::vector<std::vector<std::string_view>> const& phrases() const { return m_phrases; }
    // One of the phrases stands in the runs: `holds_phrase` for the whole list.
    [[nodiscard]] bool holds(std::span<LineRun const> runs) const;
    // The same with up to two function words between the words of a phrase, as in a
    // heading: "freuen wir uns auf" holds "freuen uns auf".
    [[nodiscard]] bool holds_spread(std::span<LineRun const> runs) const;

    // Calls `visit` with the number of every phrase that may start at a run with this key.
    template<typename Visit> void for_each_at(std::string_view key, Visit const& visit) const;
    // A phrase may start at a run with this key.
    [[nodiscard]] bool may_start_at(std::string_view key) const
    {
        return m_by_first_word.find(key) != m_by_first_word.end();
    }

    struct Match {
        std::size_t id;
        RunSpan span;
    };
    // The leftmost place at or after run `from` where one of the phrases stands, the longest
    // phrase there; none that starts after run `until`.
    [[nodiscard]] std::optional<Match> first_match(
        std::span<LineRun const> runs, std::size_t from = 0, std::size_t until = SIZE_MAX) const;

private:
    void file(std::string key, std::size_t id);

    std::vector<std::vector<std::string_view>> m_phrases;
    std::unordered_map<std::string, std::vector<std::size_t>, KeyHash, std::equal_to<>> m_by_first_word;
};

// The language whose frequent words the runs hold most; `fallback` when none or a tie.
[[nodiscard]] Language language_of(std::span<LineRun const> runs, Language fallback = Language::Unknown);

// A byte range of a line.
struct ByteRange {
    std::size_t begin;
    std::size_t end;
};

// One line of an ad.
class AdLine {
public:
    explicit AdLine(std::string_view text);

    [[nodiscard]] std::string_view text() const { return m_text; }
    [[nodiscard]] std::string_view trimmed() const { return m_trimmed; }
    [[nodiscard]] std::vector<LineRun> const& runs() const { return m_runs; }
    // A list item: the line starts with a bullet, a dash or a number and a full stop.
    [[nodiscard]] bool is_list_item() const { return m_list_item; }
    // A short line, or one that starts with "#" or ends with ":", may be a heading.
    [[nodiscard]] bool is_heading_candidate() const;

private:
    std::string_view m_text;
    std::string_view m_trimmed;
    std::vector<LineRun> m_runs;
    bool m_list_item;
};

// The language of all the lines together.
[[nodiscard]] Language language_of(std::span<AdLine const> lines, Language fallback = Language::Unknown);

// The same, of texts counted one after the other.
class LanguageCounter {
public:
    void add(std::span<LineRun const> runs);
    [[nodiscard]] Language language(Language fallback = Language::Unknown) const;

private:
    std::array<std::size_t, 4> m_counts {};
};

// What a line says about the part of the ad that follows it.
enum class LineRole {
    Text,
    // Opens the must-haves ("Ihr Profil", "Votre profil", "Requisiti", "Muss-Kriterien").
    RequirementsHeading,
    // Opens another part ("Ihre Aufgaben", "Nous offrons", "Von Vorteil").
    OtherHeading,
    // Says only that what follows is optional ("Nicht zwingend, aber ideal", "Atouts").
    OptionalHeading,
};

[[nodiscard]] LineRole line_role(AdLine const& line);

// The heading lists that name the must-haves and the other parts, in every language.
[[nodiscard]] bool holds_requirement_heading(AdLine const& line);
[[nodiscard]] bool holds_other_heading(AdLine const& line);

// The line holds a must-have marker that no negation turns round ("zwingend", but not
// "nicht zwingend").
[[nodiscard]] bool holds_requirement_marker(AdLine const& line);

// The parts of a line that an optional marker governs: an adverb ("idealerweise", "de
// préférence") what follows it, any other marker ("von Vorteil", "est un atout",
// "gradito") the clause it ends, and any marker that opens its clause ("Von Vorteil: …")
// the rest of the sentence.
[[nodiscard]] std::vector<ByteRange> optional_ranges(AdLine const& line);

// The line ends on an adverb that rates what follows ("…, idealerweise mit"): a line that
// goes on with the item rates as optional too.
[[nodiscard]] bool leaves_optional_open(AdLine const& line);

// The three answers above of one line, its markers read once.
struct LineMarkers {
    bool required = false;
    std::vector<ByteRange> optional;
    bool leaves_open = false;
};
[[nodiscard]] LineMarkers read_markers(AdLine const& line);

// Byte ranges of a line, joined where they overlap, for the question whether an offset
// lies within one of them; each question is a binary search.
class ByteRanges {
public:
    ByteRanges() = default;
    explicit ByteRanges(std::vector<ByteRange> ranges);

    [[nodiscard]] bool contains(std::size_t offset) const;

private:
    // Sorted, not empty, and apart from each other.
    std::vector<ByteRange> m_ranges;
};

// The function words, stop words and negations of every language: words that say nothing
// of a job by themselves.
[[nodiscard]] bool is_filler(std::string_view key);

// The first letter is a capital (an ASCII capital, or any letter with the Uppercase property).
[[nodiscard]] bool starts_upper_case(std::string_view text);

// "MS", "HR": every letter of the word a capital, two at least; an abbreviation, not "Ms".
[[nodiscard]] bool is_capitals(std::string_view word);

// "in", "innen", "e", "a", "trice", "euse", "frau" …: the ending of a gender form after "/",
// ":", "*" or "·" ("Elektriker/in", "Assistant·e", "Fachmann/-frau"), in keys.
[[nodiscard]] bool is_gender_ending(std::string_view key);

// The byte ranges of the text's runs where one of the phrases stands.
[[nodiscard]] std::vector<ByteRange> phrase_ranges(
    std::span<LineRun const> runs, std::span<std::string_view const> phrases);

// The words of the optional and must-have markers ("zwingend", "atout", "gradito",
// "mandatory"): they rate a requirement and are none.
[[nodiscard]] KeySet marker_words();

// The articles, prepositions, conjunctions and pronouns of every language.
[[nodiscard]] bool is_function_word(std::string_view key);

// "Arbeitsort: Bern", "Lohn: nach GAV": a short label, a colon, a blank and a value; the
// colon of "Mitarbeiter:in" stands inside a word and ends no label. The label, or empty.
[[nodiscard]] std::string_view label_of(std::string_view trimmed);

// The sentences of a line; a full stop after an abbreviation ("inkl.", "z.B.", "s.v.p.") or
// a single letter ends none, one after a blank (where an address stood) ends one.
[[nodiscard]] std::vector<std::string_view> sentences_of(std::string_view line);

}
