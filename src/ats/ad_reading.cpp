#include "ats/ad_reading.h"

#include "ats/function_words.h"
#include "ats/part_words.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace merovant::ats {

namespace {

// The letters of Latin-script languages that carry an accent, mapped to their base letter;
// umlauts never reach here, because folding has spelled them out.
std::string_view base_letter(char32_t code_point)
{
    switch (code_point) {
    case U'à':
    case U'á':
    case U'â':
    case U'ã':
    case U'å':
        return "a";
    case U'ç':
    case U'č':
    case U'ć':
        return "c";
    case U'è':
    case U'é':
    case U'ê':
    case U'ë':
    case U'ě':
        return "e";
    case U'ì':
    case U'í':
    case U'î':
    case U'ï':
        return "i";
    case U'ñ':
        return "n";
    case U'ò':
    case U'ó':
    case U'ô':
    case U'õ':
    case U'ø':
        return "o";
    case U'ù':
    case U'ú':
    case U'û':
        return "u";
    case U'ý':
    case U'ÿ':
        return "y";
    case U'œ':
        return "oe";
    case U'æ':
        return "ae";
    case U'š':
        return "s";
    case U'ž':
        return "z";
    case U'ř':
        return "r";
    case U'ł':
        return "l";
    default:
        return {};
    }
}

bool is_entry_word_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

// The words of a vocabulary entry, which is written in keys: "von vorteil:" gives "von"
// and "vorteil", "nice-to-have" gives "nice", "to" and "have".
std::vector<std::string_view> entry_words(std::string_view entry)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= entry.size(); ++index) {
        if (index == entry.size() || !is_entry_word_byte(entry[index])) {
            if (index > start)
                words.push_back(entry.substr(start, index - start));
            start = index + 1;
        }
    }
    return words;
}

using Phrase = std::vector<std::string_view>;
using PhraseList = std::vector<Phrase>;

enum class Words {
    Any,
    One,
    Several,
};

PhraseList phrase_list(std::initializer_list<std::span<std::string_view const>> lists, Words which = Words::Any)
{
    PhraseList phrases;
    for (auto list : lists) {
        for (auto entry : list) {
            auto words = entry_words(entry);
            if ((which == Words::One && words.size() != 1) || (which == Words::Several && words.size() < 2))
                continue;
            if (!words.empty() && std::find(phrases.begin(), phrases.end(), words) == phrases.end())
                phrases.push_back(std::move(words));
        }
    }
    return phrases;
}

// The endings that a phrase's last word may carry: a plural "s" from four letters on, and
// the German endings from six ("Anforderungen", "zwingende").
constexpr std::size_t shortest_word_with_s = 4;
constexpr std::size_t shortest_word_with_german_ending = 6;
constexpr std::array<std::string_view, 6> german_endings { "e", "en", "er", "es", "em", "n" };

bool word_matches(std::string_view run, std::string_view word, bool last)
{
    if (run == word)
        return true;
    if (!last || !run.starts_with(word))
        return false;
    auto const ending = run.substr(word.size());
    if (ending == "s" && word.size() >= shortest_word_with_s)
        return true;
    return word.size() >= shortest_word_with_german_ending
        && std::find(german_endings.begin(), german_endings.end(), ending) != german_endings.end();
}

// The words of `words` stand one after the other from run `first` on.
std::optional<RunSpan> match_at(
    std::span<LineRun const> runs, std::span<std::string_view const> words, std::size_t first)
{
    if (words.empty() || first + words.size() > runs.size())
        return std::nullopt;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (!word_matches(runs[first + index].key, words[index], index + 1 == words.size()))
            return std::nullopt;
    }
    return RunSpan { first, first + words.size() - 1 };
}

std::optional<RunSpan> find_words(
    std::span<LineRun const> runs, std::span<std::string_view const> words, std::size_t from)
{
    for (std::size_t first = from; first + words.size() <= runs.size(); ++first) {
        if (auto span = match_at(runs, words, first))
            return span;
    }
    return std::nullopt;
}

// The words of a heading, in order, with up to two function words between them: "Was wir
// von dir erwarten" holds "wir erwarten", "Was wir Ihnen bieten" holds "wir bieten".
std::optional<RunSpan> spread_match_at(
    std::span<LineRun const> runs, Phrase const& words, std::size_t first, bool (*is_gap_word)(std::string_view))
{
    constexpr std::size_t maximum_gap = 2;
    if (words.empty() || first >= runs.size() || !word_matches(runs[first].key, words.front(), words.size() == 1))
        return std::nullopt;
    std::size_t last = first;
    for (std::size_t index = 1; index < words.size(); ++index) {
        bool matches = false;
        for (std::size_t next = last + 1; next < runs.size() && next <= last + 1 + maximum_gap; ++next) {
            if (word_matches(runs[next].key, words[index], index + 1 == words.size())) {
                last = next;
                matches = true;
                break;
            }
            if (!is_gap_word(runs[next].key))
                break;
        }
        if (!matches)
            return std::nullopt;
    }
    return RunSpan { first, last };
}

}

PhraseSet::PhraseSet(std::vector<std::vector<std::string_view>> phrases)
    : m_phrases(std::move(phrases))
{
    for (std::size_t id = 0; id < m_phrases.size(); ++id) {
        auto const word = m_phrases[id].front();
        file(std::string(word), id);
        // The endings that a phrase's last word may carry (see word_matches).
        if (m_phrases[id].size() != 1)
            continue;
        if (word.size() >= shortest_word_with_s)
            file(std::string(word) + "s", id);
        if (word.size() >= shortest_word_with_german_ending) {
            for (auto ending : german_endings)
                file(std::string(word) + std::string(ending), id);
        }
    }
}

PhraseSet PhraseSet::of(std::initializer_list<std::span<std::string_view const>> lists)
{
    return PhraseSet(phrase_list(lists));
}

void PhraseSet::file(std::string key, std::size_t id)
{
    auto& ids = m_by_first_word[std::move(key)];
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

template<typename Visit> void PhraseSet::for_each_at(std::string_view key, Visit const& visit) const
{
    if (auto bucket = m_by_first_word.find(key); bucket != m_by_first_word.end()) {
        for (auto id : bucket->second)
            visit(id);
    }
}

std::optional<PhraseSet::Match> PhraseSet::first_match(
    std::span<LineRun const> runs, std::size_t from, std::size_t until) const
{
    for (std::size_t first = from; first < runs.size() && first <= until; ++first) {
        std::optional<Match> found;
        for_each_at(runs[first].key, [&](std::size_t id) {
            auto span = match_at(runs, m_phrases[id], first);
            if (span && (!found || span->last > found->span.last))
                found = Match { id, *span };
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

bool PhraseSet::holds(std::span<LineRun const> runs) const
{
    for (std::size_t first = 0; first < runs.size(); ++first) {
        bool found = false;
        for_each_at(runs[first].key, [&](std::size_t id) { found = found || match_at(runs, m_phrases[id], first); });
        if (found)
            return true;
    }
    return false;
}

bool PhraseSet::holds_spread(std::span<LineRun const> runs) const
{
    for (std::size_t first = 0; first < runs.size(); ++first) {
        bool found = false;
        for_each_at(runs[first].key,
            [&](std::size_t id) { found = found || spread_match_at(runs, m_phrases[id], first, is_filler); });
        if (found)
            return true;
    }
    return false;
}

namespace {

PhraseList joined(PhraseList first, PhraseList const& second)
{
    for (auto const& phrase : second) {
        if (std::find(first.begin(), first.end(), phrase) == first.end())
            first.push_back(phrase);
    }
    return first;
}

struct Vocabulary {
    // The further headings of one word ("requisiti", "kontakt") head a part only when they
    // are all the line says; within a longer line they are ordinary words.
    PhraseSet requirement_headings { joined(phrase_list({ word_lists::requirement_headings() }),
        phrase_list({ word_lists::further_requirement_headings() }, Words::Several)) };
    PhraseSet requirement_heading_words { phrase_list(
        { word_lists::requirement_heading_words(), word_lists::further_requirement_headings() }, Words::One) };
    PhraseSet other_headings { joined(phrase_list({ word_lists::other_section_headings() }),
        phrase_list({ word_lists::further_other_section_headings() }, Words::Several)) };
    PhraseSet other_heading_words { phrase_list({ word_lists::further_other_section_headings() }, Words::One) };
    PhraseSet forward_optional { phrase_list({ word_lists::forward_optional_markers() }) };
    PhraseSet backward_optional { phrase_list(
        { word_lists::optional_markers(), word_lists::backward_optional_markers() }) };
    PhraseSet requirement_markers { phrase_list(
        { word_lists::requirement_markers(), word_lists::further_requirement_markers() }) };
    // The must-have markers of one word, which head the must-haves alone ("Zwingend:") or
    // as the start of "Musskriterien".
    KeySet requirement_marker_words = [this] {
        KeySet set;
        for (auto const& phrase : requirement_markers.phrases()) {
            if (phrase.size() == 1)
                set.emplace(phrase.front());
        }
        return set;
    }();
    PhraseSet heading_topics { phrase_list({ word_lists::requirement_heading_topics() }) };
    KeySet heading_leads = key_set({ word_lists::requirement_heading_leads() });
    KeySet seeking_verbs = key_set({ word_lists::requirement_heading_seeking_verbs() });
    KeySet bringing_verbs = key_set({ word_lists::requirement_heading_bringing_verbs() });
    KeySet employer_subjects = key_set({ word_lists::employer_subjects() });
    KeySet negations = key_set({ word_lists::negation_words() });
    KeySet intensifiers = key_set({ word_lists::marker_intensifiers() });
    KeySet filler = key_set({ word_lists::stop_words(), word_lists::function_words(), word_lists::negation_words() });
    KeySet function_words = [] {
        KeySet set = key_set({ word_lists::function_words() });
        for (auto word : word_lists::stop_words()) {
            if (word.size() <= 3)
                set.insert(std::string(word));
        }
        set.insert({ "fuer", "ueber", "beim" });
        return set;
    }();
    std::array<KeySet, 4> cues { key_set({ word_lists::german_cues() }), key_set({ word_lists::french_cues() }),
        key_set({ word_lists::italian_cues() }), key_set({ word_lists::english_cues() }) };
};

// The vocabulary is constant data; it is split into words once.
Vocabulary const& vocabulary()
{
    static Vocabulary const instance;
    return instance;
}

// Every place where a phrase of the list stands, leftmost and longest first, not overlapping.
// With `gap`, up to two words for which it answers yes may stand inside a phrase.
std::vector<RunSpan> find_all(
    std::span<LineRun const> runs, PhraseSet const& index, bool (*gap)(std::string_view) = nullptr)
{
    std::vector<RunSpan> spans;
    for (std::size_t first = 0; first < runs.size();) {
        std::optional<std::size_t> last;
        index.for_each_at(runs[first].key, [&](std::size_t id) {
            auto span
                = gap ? spread_match_at(runs, index.phrases()[id], first, gap) : match_at(runs, index.phrases()[id], first);
            if (span && (!last || span->last > *last))
                last = span->last;
        });
        if (!last) {
            ++first;
            continue;
        }
        spans.push_back({ first, *last });
        first = *last + 1;
    }
    return spans;
}

struct MarkerOccurrence {
    RunSpan span;
    bool forward;
};

struct Markers {
    std::vector<MarkerOccurrence> optional;
    bool required = false;
    // For each run of the line, whether an optional marker takes it in.
    std::vector<bool> covered;
};

// The optional markers of a line, and whether it holds a must-have marker. A must-have
// marker after a negation ("nicht zwingend", "kein Muss", "not required") is an optional one.
Markers markers_of(std::span<LineRun const> runs)
{
    auto const& words = vocabulary();
    Markers markers;
    // Most lines hold no marker: one look-up of each run tells.
    if (std::none_of(runs.begin(), runs.end(), [&](LineRun const& run) {
            return words.forward_optional.may_start_at(run.key) || words.backward_optional.may_start_at(run.key)
                || words.requirement_markers.may_start_at(run.key);
        }))
        return markers;
    // "ein grosser Vorteil", "a real plus", "un grand avantage": a word of degree inside a marker.
    auto intensifies = [](std::string_view key) { return vocabulary().intensifiers.contains(key); };
    for (auto span : find_all(runs, words.forward_optional, intensifies))
        markers.optional.push_back({ span, true });
    for (auto span : find_all(runs, words.backward_optional, intensifies))
        markers.optional.push_back({ span, false });
    // "The ideal candidate has …", "le candidat idéal possède …": the word describes the
    // candidate sought, it makes nothing optional.
    static KeySet const candidate_nouns = key_set({ word_lists::candidate_nouns() });
    std::erase_if(markers.optional, [&](MarkerOccurrence const& marker) {
        bool const before_noun
            = marker.span.last + 1 < runs.size() && candidate_nouns.contains(runs[marker.span.last + 1].key);
        bool const after_noun = marker.span.first > 0 && candidate_nouns.contains(runs[marker.span.first - 1].key);
        return before_noun || after_noun;
    });
    // For each run, one past the furthest last run of an optional marker that starts at or
    // before it: a must-have marker lies inside an optional one when that reaches past it.
    // A must-have marker turned optional by its negation ends before the next must-have
    // marker starts, so it never holds one.
    std::vector<std::size_t> reach;
    if (!markers.optional.empty()) {
        reach.assign(runs.size(), 0);
        for (auto const& marker : markers.optional)
            reach[marker.span.first] = std::max(reach[marker.span.first], marker.span.last + 1);
        for (std::size_t index = 1; index < reach.size(); ++index)
            reach[index] = std::max(reach[index], reach[index - 1]);
    }
    // "vitto e alloggio su richiesta", "dietro richiesta": after a preposition the word is the
    // noun "request", which requires nothing.
    constexpr std::string_view request_prepositions[] { "su", "dietro", "previa" };
    for (auto span : find_all(runs, words.requirement_markers)) {
        if (span.first > 0
            && std::find(std::begin(request_prepositions), std::end(request_prepositions), runs[span.first - 1].key)
                != std::end(request_prepositions))
            continue;
        std::size_t negation = span.first;
        for (std::size_t back = 1; back <= 2 && back <= span.first; ++back) {
            if (words.negations.contains(runs[span.first - back].key))
                negation = span.first - back;
        }
        if (negation == span.first) {
            bool const inside_optional = !reach.empty() && reach[span.first] > span.last;
            markers.required = markers.required || !inside_optional;
        } else {
            markers.optional.push_back({ { negation, span.last }, false });
        }
    }
    std::sort(markers.optional.begin(), markers.optional.end(),
        [](MarkerOccurrence const& a, MarkerOccurrence const& b) { return a.span.first < b.span.first; });
    // Asked only of a line that holds an optional marker.
    if (!markers.optional.empty())
        markers.covered.assign(runs.size(), false);
    for (auto const& marker : markers.optional) {
        for (std::size_t index = marker.span.first; index <= marker.span.last; ++index)
            markers.covered[index] = true;
    }
    return markers;
}

std::size_t said_count(std::span<LineRun const> runs)
{
    return static_cast<std::size_t>(
        std::count_if(runs.begin(), runs.end(), [](LineRun const& run) { return !is_filler(run.key); }));
}

// Nothing but the runs of `span` says anything: the rest are function words. `said` is the
// number of runs of the line that say something.
bool says_only(std::span<LineRun const> runs, RunSpan span, std::size_t said)
{
    return said == said_count(runs.subspan(span.first, span.last - span.first + 1));
}

bool holds_heading(AdLine const& line, PhraseSet const& headings)
{
    auto const& runs = line.runs();
    // A list item is a heading only when the heading is all it says ("- Ihr Profil"); an
    // item such as "- Englisch von Vorteil" is a requirement of its own.
    bool const only_heading = line.is_list_item() && !line.trimmed().ends_with(':');
    std::optional<std::size_t> said;
    for (std::size_t first = 0; first < runs.size(); ++first) {
        bool found = false;
        headings.for_each_at(runs[first].key, [&](std::size_t id) {
            if (found)
                return;
            auto span = spread_match_at(runs, headings.phrases()[id], first, is_filler);
            if (!span || !only_heading) {
                found = span.has_value();
                return;
            }
            if (!said)
                said = said_count(runs);
            found = says_only(runs, *span, *said);
        });
        if (found)
            return true;
    }
    return false;
}

// A requirement marker standing for the heading of the must-haves: "Zwingend:", "Muss-Kriterien",
// "Must-haves", "Requis :". A short line that only ends with one ("Staplerschein zwingend")
// or gives a value after a colon ("Muss: Führerausweis B") is a requirement of its own.
bool is_requirement_marker_heading(AdLine const& line, Markers const& markers)
{
    if (!markers.optional.empty())
        return false;
    auto const& runs = line.runs();
    auto const trimmed = line.trimmed();
    auto const& words = vocabulary();
    auto is_marker_word = [&](std::string_view key) {
        constexpr std::string_view criteria = "kriterien";
        return words.requirement_marker_words.contains(key)
            || (key.ends_with(criteria)
                && words.requirement_marker_words.contains(key.substr(0, key.size() - criteria.size())));
    };
    if (trimmed.starts_with('#') || trimmed.ends_with(':')) {
        bool holds_phrase = false;
        for (std::size_t first = 0; first < runs.size() && !holds_phrase; ++first) {
            words.requirement_markers.for_each_at(runs[first].key, [&](std::size_t id) {
                auto const& phrase = words.requirement_markers.phrases()[id];
                holds_phrase = holds_phrase || (phrase.size() > 1 && match_at(runs, phrase, first));
            });
        }
        return holds_phrase
            || std::any_of(runs.begin(), runs.end(), [&](LineRun const& run) { return is_marker_word(run.key); });
    }
    return !trimmed.contains(':') && !runs.empty() && is_marker_word(runs.front().key);
}

bool is_bullet(char32_t code_point)
{
    constexpr std::u32string_view bullets = U"•◦‣▪▫■□●○◆◇►▸▹→➔➤✓✔✗·*–—";
    return bullets.find(code_point) != std::u32string_view::npos;
}

bool starts_list_item(std::string_view trimmed)
{
    if (trimmed.empty())
        return false;
    std::size_t offset = 0;
    char32_t const first = unicode::decode_next(trimmed, offset);
    if (is_bullet(first))
        return true;
    // "- Excel", but not "-10 %".
    if (first == U'-' || first == U'+' || first == U'>')
        return offset < trimmed.size() && unicode::is_white_space(static_cast<unsigned char>(trimmed[offset]));
    // "1. Excel", "2) SAP".
    std::size_t digits = 0;
    while (digits < trimmed.size() && trimmed[digits] >= '0' && trimmed[digits] <= '9')
        ++digits;
    return digits > 0 && digits < 3 && digits + 1 < trimmed.size() && (trimmed[digits] == '.' || trimmed[digits] == ')')
        && trimmed[digits + 1] == ' ';
}

// The byte offsets at which a line's clauses end: punctuation that ends a clause, a dash
// between blanks, and the end of the line. A parenthesis is an aside within its clause:
// "Schweisskurs (Autogen oder WIG) von Vorteil" rates the course.
std::vector<std::size_t> clause_ends(std::string_view text)
{
    constexpr std::u32string_view ends = U",;:|–—";
    std::vector<std::size_t> offsets;
    std::size_t offset = 0;
    char32_t previous = U' ';
    int depth = 0;
    while (offset < text.size()) {
        std::size_t const here = offset;
        char32_t const code_point = unicode::decode_next(text, offset);
        bool const next_is_blank = offset >= text.size() || text[offset] == ' ';
        if (code_point == U'(' || code_point == U'[')
            ++depth;
        else if ((code_point == U')' || code_point == U']') && depth > 0)
            --depth;
        if (depth > 0) {
            previous = code_point;
            continue;
        }
        if (ends.find(code_point) != std::u32string_view::npos
            || ((code_point == U'-' || code_point == U'·') && previous == U' ' && next_is_blank)
            || ((code_point == U'.' || code_point == U'!' || code_point == U'?') && next_is_blank))
            offsets.push_back(here);
        previous = code_point;
    }
    offsets.push_back(text.size());
    return offsets;
}

// The byte offsets at which a line's sentences end. A parenthesis is an aside within its
// sentence: "Patisseriekurs (z. B. bei der Hotelfachschule) ist ein Plus" rates the course.
std::vector<std::size_t> sentence_ends(std::string_view text)
{
    std::vector<std::size_t> offsets;
    int depth = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char const c = text[index];
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        bool const next_is_blank = index + 1 >= text.size() || text[index + 1] == ' ';
        if (depth == 0 && (c == ';' || ((c == '.' || c == '!' || c == '?') && next_is_blank)))
            offsets.push_back(index);
    }
    offsets.push_back(text.size());
    return offsets;
}

std::size_t first_end_after(std::span<std::size_t const> ends, std::size_t offset)
{
    auto const end = std::upper_bound(ends.begin(), ends.end(), offset);
    return end == ends.end() ? ends.back() : *end;
}

// Where the piece that holds `offset` begins: just after the last end before it.
std::size_t last_end_before(std::span<std::size_t const> ends, std::size_t offset)
{
    auto const end = std::lower_bound(ends.begin(), ends.end(), offset);
    return end == ends.begin() ? 0 : *(end - 1) + 1;
}

}

KeySet key_set(std::initializer_list<std::span<std::string_view const>> lists)
{
    KeySet set;
    for (auto list : lists) {
        for (auto entry : list)
            set.insert(word_key(entry));
    }
    return set;
}

bool is_filler(std::string_view key) { return vocabulary().filler.contains(key); }

bool is_function_word(std::string_view key) { return vocabulary().function_words.contains(key); }

bool starts_upper_case(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t offset = 0;
    char32_t const code_point = unicode::decode_next(text, offset);
    return code_point < 0x80 ? (code_point >= U'A' && code_point <= U'Z') : unicode::is_uppercase(code_point);
}

bool is_capitals(std::string_view word)
{
    std::size_t letters = 0;
    std::size_t offset = 0;
    while (offset < word.size()) {
        char32_t const code_point = unicode::decode_next(word, offset);
        if (!unicode::is_alphabetic(code_point))
            continue;
        if (!unicode::is_uppercase(code_point))
            return false;
        ++letters;
    }
    return letters >= 2;
}

bool is_gender_ending(std::string_view key)
{
    constexpr std::array<std::string_view, 17> endings { "in", "innen", "e", "es", "a", "ne", "nne", "ice", "trice",
        "rice", "euse", "ere", "frau", "mann", "o", "r", "ve" };
    return std::find(endings.begin(), endings.end(), key) != endings.end();
}

std::vector<ByteRange> phrase_ranges(std::span<LineRun const> runs, std::span<std::string_view const> phrases)
{
    std::vector<ByteRange> ranges;
    if (runs.empty())
        return ranges;
    for (auto phrase : phrases) {
        for (auto span = find_phrase(runs, phrase); span; span = find_phrase(runs, phrase, span->last + 1))
            ranges.push_back({ runs[span->first].start, runs[span->last].end });
    }
    return ranges;
}

KeySet marker_words()
{
    auto const& words = vocabulary();
    KeySet set;
    for (auto const* list : { &words.forward_optional, &words.backward_optional, &words.requirement_markers }) {
        for (auto const& phrase : list->phrases()) {
            for (auto word : phrase) {
                if (!is_filler(word))
                    set.insert(std::string(word));
            }
        }
    }
    return set;
}

std::string_view label_of(std::string_view trimmed)
{
    constexpr std::size_t maximum_label_length = 30;
    constexpr std::size_t maximum_label_words = 3;
    auto const colon = trimmed.find(':');
    if (colon == std::string_view::npos)
        return {};
    auto const label = unicode::trim(trimmed.substr(0, colon));
    auto const value = trimmed.substr(colon + 1);
    std::size_t offset = 0;
    if (value.empty() || !unicode::is_white_space(unicode::decode_next(value, offset)) || unicode::is_blank(value))
        return {};
    if (label.empty() || unicode::code_point_count(label) > maximum_label_length
        || text::split_at_white_space(label).size() > maximum_label_words)
        return {};
    return label;
}

std::string word_key(std::string_view word)
{
    // ASCII, most words of any text, folds to its lower case.
    if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string key(word);
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return key;
    }
    std::string const folded = text::fold_umlauts(word);
    bool const ascii
        = std::all_of(folded.begin(), folded.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return folded;
    std::string key;
    key.reserve(folded.size());
    std::size_t offset = 0;
    while (offset < folded.size()) {
        std::size_t const here = offset;
        char32_t const code_point = unicode::decode_next(folded, offset);
        auto const base = base_letter(code_point);
        if (base.empty())
            key.append(folded, here, offset - here);
        else
            key += base;
    }
    return key;
}

std::vector<LineRun> runs_of(std::string_view text)
{
    std::vector<LineRun> runs;
    // A run and the character after it take two bytes at least; most words are longer.
    constexpr std::size_t bytes_per_run = 6;
    if (text.size() >= bytes_per_run)
        runs.reserve(text.size() / bytes_per_run);
    std::size_t run_start = 0;
    std::size_t offset = 0;
    bool in_run = false;
    auto finish = [&](std::size_t end) {
        runs.push_back({ word_key(text.substr(run_start, end - run_start)), run_start, end });
        in_run = false;
    };
    while (offset < text.size()) {
        std::size_t const here = offset;
        bool const inside = unicode::is_alphanumeric(unicode::decode_next(text, offset));
        if (inside && !in_run) {
            run_start = here;
            in_run = true;
        } else if (!inside && in_run) {
            finish(here);
        }
    }
    if (in_run)
        finish(text.size());
    return runs;
}

std::optional<RunSpan> find_phrase(std::span<LineRun const> runs, std::string_view phrase, std::size_t from)
{
    if (from >= runs.size())
        return std::nullopt;
    // The words of the entry without a copy: the analyses look for many entries in every line.
    std::array<std::string_view, 12> words;
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= phrase.size(); ++index) {
        if (index < phrase.size() && is_entry_word_byte(phrase[index]))
            continue;
        if (index > start) {
            if (count == words.size())
                return find_words(runs, entry_words(phrase), from);
            words[count++] = phrase.substr(start, index - start);
        }
        start = index + 1;
    }
    if (count == 0)
        return std::nullopt;
    return find_words(runs, std::span<std::string_view const>(words.data(), count), from);
}

bool is_employer_search(std::span<LineRun const> runs, RunSpan span)
{
    if (runs[span.first].key != "und")
        return true;
    // The "wir" stands in the clause before, not a megabyte away.
    constexpr std::size_t clause_reach = 24;
    std::size_t const from = span.first > clause_reach ? span.first - clause_reach : 0;
    return std::any_of(runs.begin() + static_cast<std::ptrdiff_t>(from),
        runs.begin() + static_cast<std::ptrdiff_t>(span.first), [](LineRun const& run) { return run.key == "wir"; });
}

bool holds_phrase(std::span<LineRun const> runs, std::span<std::string_view const> phrases)
{
    return std::any_of(
        phrases.begin(), phrases.end(), [&](std::string_view phrase) { return find_phrase(runs, phrase).has_value(); });
}

namespace {

constexpr std::array<Language, 4> cue_languages { Language::German, Language::French, Language::Italian,
    Language::English };

using CueCounts = std::array<std::size_t, cue_languages.size()>;

void count_cues(std::span<LineRun const> runs, CueCounts& counts)
{
    auto const& cues = vocabulary().cues;
    for (auto const& run : runs) {
        for (std::size_t index = 0; index < cue_languages.size(); ++index) {
            if (cues[index].contains(run.key))
                ++counts[index];
        }
    }
}

Language language_of_counts(CueCounts const& counts, Language fallback)
{
    auto const best = std::max_element(counts.begin(), counts.end());
    if (*best == 0 || std::count(counts.begin(), counts.end(), *best) > 1)
        return fallback;
    return cue_languages[static_cast<std::size_t>(best - counts.begin())];
}

}

Language language_of(std::span<LineRun const> runs, Language fallback)
{
    CueCounts counts {};
    count_cues(runs, counts);
    return language_of_counts(counts, fallback);
}

void LanguageCounter::add(std::span<LineRun const> runs) { count_cues(runs, m_counts); }

Language LanguageCounter::language(Language fallback) const { return language_of_counts(m_counts, fallback); }

Language language_of(std::span<AdLine const> lines, Language fallback)
{
    CueCounts counts {};
    for (auto const& line : lines)
        count_cues(line.runs(), counts);
    return language_of_counts(counts, fallback);
}

AdLine::AdLine(std::string_view text)
    : m_text(text)
    , m_trimmed(unicode::trim(text))
    , m_runs(runs_of(text))
    , m_list_item(starts_list_item(m_trimmed))
{
}

bool AdLine::is_heading_candidate() const
{
    // Fewer than 46 characters; counted no further than that, whatever the line's length.
    constexpr std::size_t maximum_heading_length = 45;
    return m_trimmed.starts_with('#') || m_trimmed.ends_with(':')
        || unicode::prefix_code_points(m_trimmed, maximum_heading_length).size() == m_trimmed.size();
}

// "Profil:", "Requisiti", "Kontakt" as the whole line: the first place where one of the
// words stands is all the line says.
bool is_heading_word(AdLine const& line, PhraseSet const& headings)
{
    auto const& runs = line.runs();
    std::optional<std::size_t> said;
    // The phrases found already: only the first place of each counts.
    std::vector<std::size_t> seen;
    bool found = false;
    for (std::size_t first = 0; first < runs.size() && !found; ++first) {
        headings.for_each_at(runs[first].key, [&](std::size_t id) {
            if (found || std::find(seen.begin(), seen.end(), id) != seen.end())
                return;
            auto span = match_at(runs, headings.phrases()[id], first);
            if (!span)
                return;
            seen.push_back(id);
            if (!said)
                said = said_count(runs);
            found = says_only(runs, *span, *said);
        });
    }
    return found;
}

namespace {

// "Fachkenntnisse", "Berufserfahrung": a German compound that ends with a topic of such a
// heading.
bool is_compound_topic(std::string_view key)
{
    constexpr std::size_t shortest_head = 3;
    auto const endings = word_lists::requirement_heading_compound_topics();
    return std::any_of(endings.begin(), endings.end(),
        [&](std::string_view ending) { return key.size() >= ending.size() + shortest_head && key.ends_with(ending); });
}

// A heading of the must-haves that no list holds, known by its shape: a line of its own, no
// list item and no sentence, whose every word but its function words belongs to such a
// heading; it names a topic or a verb, and a lead with it or both: "Ihr Know-how",
// "Damit überzeugen Sie", "Il profilo che cerchiamo", "Cosa ti serve", "Votre expérience".
bool has_requirement_heading_shape(AdLine const& line)
{
    auto const trimmed = line.trimmed();
    if (line.is_list_item() || !line.is_heading_candidate() || trimmed.ends_with('.') || trimmed.ends_with('!'))
        return false;
    auto const& words = vocabulary();
    auto const& runs = line.runs();
    bool topic = false;
    bool lead = false;
    bool seeking = false;
    bool bringing = false;
    bool employer = false;
    for (std::size_t index = 0; index < runs.size();) {
        std::optional<RunSpan> span;
        words.heading_topics.for_each_at(runs[index].key, [&](std::size_t id) {
            if (!span)
                span = match_at(runs, words.heading_topics.phrases()[id], index);
        });
        if (span) {
            topic = true;
            index = span->last + 1;
            continue;
        }
        auto const& key = runs[index++].key;
        if (words.heading_leads.contains(key))
            lead = true;
        else if (words.seeking_verbs.contains(key))
            seeking = true;
        else if (words.bringing_verbs.contains(key))
            bringing = true;
        else if (is_compound_topic(key))
            topic = true;
        else if (words.employer_subjects.contains(key))
            employer = true;
        else if (!is_function_word(key))
            return false;
    }
    bool const verb = seeking || (bringing && !employer);
    return (topic || verb) && (lead || (topic && verb));
}

bool holds_listed_other_heading(AdLine const& line)
{
    auto const& words = vocabulary();
    return holds_heading(line, words.other_headings) || is_heading_word(line, words.other_heading_words);
}

}

bool holds_requirement_heading(AdLine const& line)
{
    auto const& words = vocabulary();
    return holds_heading(line, words.requirement_headings) || is_heading_word(line, words.requirement_heading_words)
        || (has_requirement_heading_shape(line) && !holds_listed_other_heading(line));
}

bool holds_other_heading(AdLine const& line) { return holds_listed_other_heading(line); }

LineRole line_role(AdLine const& line)
{
    if (!line.is_heading_candidate())
        return LineRole::Text;
    if (holds_requirement_heading(line))
        return LineRole::RequirementsHeading;
    if (holds_other_heading(line))
        return LineRole::OtherHeading;
    auto const markers = markers_of(line.runs());
    if (is_requirement_marker_heading(line, markers))
        return LineRole::RequirementsHeading;
    if (!markers.optional.empty()) {
        auto const& runs = line.runs();
        bool says_more = false;
        for (std::size_t index = 0; index < runs.size() && !says_more; ++index)
            says_more = !markers.covered[index] && !is_filler(runs[index].key);
        if (!says_more)
            return LineRole::OptionalHeading;
    }
    return LineRole::Text;
}

bool holds_requirement_marker(AdLine const& line) { return markers_of(line.runs()).required; }

namespace {

// The verb "to be" in the forms that lead from a marker to what it rates: "ein Plus sind …",
// "un atout serait …", "a plus is …".
bool is_copula(std::string_view key)
{
    constexpr std::string_view forms[] = { "ist", "sind", "waere", "waeren", "est", "sont", "serait", "seraient", "e",
        "sono", "sarebbe", "sarebbero", "is", "are", "would" };
    return std::find(std::begin(forms), std::end(forms), key) != std::end(forms);
}

// The persons of the candidate that start a clause of their own after "und", "et", "e",
// "and": "und Sie sprechen", "et vous maîtrisez", "and you speak", "e parli".
KeySet const& candidate_subjects()
{
    static KeySet const subjects = [] {
        KeySet keys;
        for (auto table : { word_lists::german_candidate_verbs(), word_lists::french_candidate_verbs(),
                 word_lists::italian_candidate_verbs(), word_lists::english_candidate_verbs() }) {
            for (auto const& verb : table) {
                if (!verb.subject.empty())
                    keys.insert(std::string(verb.subject));
                else if (!verb.named && verb.verb.find(' ') == std::string_view::npos)
                    keys.insert(std::string(verb.verb));
            }
        }
        return keys;
    }();
    return subjects;
}

// For each run, the first run at or after it that is a conjunction before a person of the
// candidate; runs.size() where there is none.
std::vector<std::size_t> next_own_clauses(AdLine const& line)
{
    auto const& runs = line.runs();
    static KeySet const conjunctions = key_set({ word_lists::clause_conjunctions() });
    auto const& subjects = candidate_subjects();
    std::vector<std::size_t> next(runs.size() + 1, runs.size());
    for (std::size_t index = runs.size(); index-- > 0;) {
        bool const opens = index + 1 < runs.size() && conjunctions.contains(runs[index].key)
            && subjects.contains(runs[index + 1].key)
            && (runs[index + 1].key != "sie"
                || starts_upper_case(line.text().substr(runs[index + 1].start, runs[index + 1].end - runs[index + 1].start)));
        next[index] = opens ? index : next[index + 1];
    }
    return next;
}

std::vector<ByteRange> optional_ranges_of(AdLine const& line, Markers const& markers)
{
    auto const& runs = line.runs();
    std::vector<ByteRange> ranges;
    if (markers.optional.empty())
        return ranges;
    auto const own_clauses = next_own_clauses(line);
    auto const clauses = clause_ends(line.text());
    auto const sentences = sentence_ends(line.text());
    // The runs that say something besides the markers, counted up to each run, and the last
    // of them up to each run, so that each question below is a look-up.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> said_before { 0 };
    std::vector<std::optional<std::size_t>> last_said;
    starts.reserve(runs.size());
    for (std::size_t index = 0; index < runs.size(); ++index) {
        bool const says = !markers.covered[index] && !is_filler(runs[index].key);
        starts.push_back(runs[index].start);
        said_before.push_back(said_before.back() + (says ? 1 : 0));
        last_said.push_back(says ? std::optional<std::size_t>(index) : index > 0 ? last_said.back() : std::nullopt);
    }
    auto first_run_at = [&](std::size_t offset) {
        return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin());
    };
    // A run that says something starts within [begin, end).
    auto says_something = [&](std::size_t begin, std::size_t end) {
        return begin < end && said_before[first_run_at(end)] > said_before[first_run_at(begin)];
    };
    for (auto const& marker : markers.optional) {
        std::size_t const start = runs[marker.span.first].start;
        std::size_t const end = runs[marker.span.last].end;
        std::size_t const clause_begin = last_end_before(clauses, start);
        std::size_t const sentence_begin = last_end_before(sentences, start);
        std::size_t const sentence_end = first_end_after(sentences, end > 0 ? end - 1 : 0);
        bool const opens_clause = !says_something(clause_begin, start);
        // "Allemand, un atout majeur pour nos clients": a marker after a comma that no verb
        // follows stands beside what it rates, the clause before it; "…, ein Plus sind
        // Französischkenntnisse" rates what its verb leads to.
        bool const apposition = !marker.forward && opens_clause && clause_begin > sentence_begin
            && line.text()[clause_begin - 1] == ',' && says_something(sentence_begin, clause_begin)
            && !(marker.span.last + 1 < runs.size() && is_copula(runs[marker.span.last + 1].key));
        if (apposition) {
            std::size_t const before = last_end_before(clauses, clause_begin - 1);
            std::size_t const clause_end = first_end_after(clauses, end > 0 ? end - 1 : 0);
            ranges.push_back({ std::max(before, sentence_begin), std::min(clause_end, sentence_end) });
            continue;
        }
        if ((marker.forward || opens_clause) && says_something(end, sentence_end)) {
            // A marker that opens an inserted clause (", idealerweise in der Verwaltung, und
            // bringen …") governs that clause only, up to the conjunction that goes on with the
            // sentence.
            std::size_t governed_end = sentence_end;
            if (opens_clause && clause_begin > sentence_begin) {
                static KeySet const conjunctions = key_set({ word_lists::clause_conjunctions() });
                std::size_t const clause_end = first_end_after(clauses, end > 0 ? end - 1 : 0);
                std::size_t const next = first_run_at(clause_end + 1);
                if (clause_end < sentence_end && next < runs.size() && conjunctions.contains(runs[next].key))
                    governed_end = clause_end;
            }
            // "Vous avez idéalement deux ans d'expérience et vous maîtrisez le français": the
            // clause the candidate is the subject of again is not rated.
            if (std::size_t const own = own_clauses[marker.span.last + 1]; own < runs.size())
                governed_end = std::min(governed_end, runs[own].start);
            ranges.push_back({ start, governed_end });
            continue;
        }
        // "…, idealerweise mit" at a line break: the adverb rates what the next line says.
        if (marker.forward && opens_clause) {
            ranges.push_back({ start, sentence_end });
            continue;
        }
        // ", un plus" after the thing it rates: the clause before it is what it governs, back
        // to the clause of the last word before it that says something, within the sentence.
        std::size_t begin = clause_begin;
        if (opens_clause) {
            std::size_t reach = sentence_begin;
            if (marker.span.first > 0) {
                if (auto said = last_said[marker.span.first - 1])
                    reach = std::max(reach, runs[*said].start);
            }
            begin = std::min(begin, last_end_before(clauses, reach));
        }
        ranges.push_back({ std::max(begin, sentence_begin), end });
    }
    return ranges;
}

bool leaves_open(AdLine const& line, Markers const& markers)
{
    auto const& runs = line.runs();
    if (markers.optional.empty())
        return false;
    auto const& last = markers.optional.back();
    if (!last.forward)
        return false;
    auto const clauses = clause_ends(line.text());
    std::size_t const start = runs[last.span.first].start;
    std::size_t const clause_begin = last_end_before(clauses, start);
    auto says = [&](std::size_t index) { return !markers.covered[index] && !is_filler(runs[index].key); };
    for (std::size_t index = 0; index < runs.size(); ++index) {
        bool const before_in_clause = runs[index].start >= clause_begin && runs[index].start < start;
        if ((before_in_clause || index > last.span.last) && says(index))
            return false;
    }
    auto const rest = unicode::trim(line.text().substr(runs[last.span.last].end));
    return rest.empty() || std::all_of(rest.begin(), rest.end(), [](char c) { return c != '.' && c != ';'; });
}

}

std::vector<ByteRange> optional_ranges(AdLine const& line) { return optional_ranges_of(line, markers_of(line.runs())); }

bool leaves_optional_open(AdLine const& line) { return leaves_open(line, markers_of(line.runs())); }

LineMarkers read_markers(AdLine const& line)
{
    auto const markers = markers_of(line.runs());
    return { markers.required, optional_ranges_of(line, markers), leaves_open(line, markers) };
}

ByteRanges::ByteRanges(std::vector<ByteRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](ByteRange a, ByteRange b) { return a.begin < b.begin; });
    for (auto range : ranges) {
        if (range.begin >= range.end)
            continue;
        if (!m_ranges.empty() && range.begin <= m_ranges.back().end)
            m_ranges.back().end = std::max(m_ranges.back().end, range.end);
        else
            m_ranges.push_back(range);
    }
}

bool ByteRanges::contains(std::size_t offset) const
{
    auto const after = std::upper_bound(m_ranges.begin(), m_ranges.end(), offset,
        [](std::size_t value, ByteRange range) { return value < range.begin; });
    return after != m_ranges.begin() && offset < (after - 1)->end;
}

std::vector<std::string_view> sentences_of(std::string_view line)
{
    std::vector<std::string_view> sentences;
    std::size_t start = 0;
    auto const abbreviations = word_lists::abbreviations();
    for (std::size_t index = 0; index < line.size(); ++index) {
        char const c = line[index];
        bool const ends = (c == '.' || c == '!' || c == '?') && (index + 1 == line.size() || line[index + 1] == ' ');
        if (!ends)
            continue;
        if (c == '.') {
            std::size_t word_start = index;
            while (word_start > start && line[word_start - 1] != ' ' && line[word_start - 1] != '(')
                --word_start;
            auto const piece = line.substr(word_start, index - word_start);
            auto const word = word_key(piece);
            auto const letters = std::count_if(word.begin(), word.end(), [](char l) { return l >= 'a' && l <= 'z'; });
            // "à 60 %.", "en 2027.": a mark or a year ends the sentence; the day of "per 1. Mai"
            // and a single letter do not.
            constexpr std::size_t longest_day = 3;
            bool const figure_or_mark = letters == 0
                && (piece.size() > longest_day
                    || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }));
            if (word_start < index && !figure_or_mark
                && (letters <= 1 || std::find(abbreviations.begin(), abbreviations.end(), word) != abbreviations.end()))
                continue;
        }
        sentences.push_back(line.substr(start, index + 1 - start));
        start = index + 1;
    }
    if (start < line.size())
        sentences.push_back(line.substr(start));
    return sentences;
}

}
