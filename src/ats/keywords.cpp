#include "ats/keywords.h"

#include "ats/function_words.h"
#include "ats/skill_keywords.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace merovant::ats {

namespace {

using WordSet = std::unordered_set<std::string_view>;

WordSet set_of(std::span<std::string_view const> entries)
{
    WordSet set(entries.size() * 2);
    set.insert(entries.begin(), entries.end());
    return set;
}

bool contains_any(std::string_view text, std::span<std::string_view const> needles)
{
    return std::any_of(
        needles.begin(), needles.end(), [text](std::string_view needle) { return text.contains(needle); });
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_upper_case(char32_t code_point)
{
    if (code_point < 0x80)
        return code_point >= U'A' && code_point <= U'Z';
    return unicode::is_uppercase(code_point);
}

bool starts_upper_case(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t offset = 0;
    return is_upper_case(unicode::decode_next(text, offset));
}

bool has_letter_or_digit(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (unicode::is_alphanumeric(unicode::decode_next(text, offset)))
            return true;
    }
    return false;
}

// Two to six bytes with at least one letter, every letter a capital: "EFZ", "HR", "SAP".
bool is_short_capitalised(std::string_view term)
{
    if (term.size() < 2 || term.size() > 6)
        return false;
    bool has_letter = false;
    std::size_t offset = 0;
    while (offset < term.size()) {
        char32_t code_point = unicode::decode_next(term, offset);
        bool const letter
            = code_point < 0x80 ? is_ascii_letter(static_cast<char>(code_point)) : unicode::is_alphabetic(code_point);
        if (!letter)
            continue;
        has_letter = true;
        if (!is_upper_case(code_point))
            return false;
    }
    return has_letter;
}

// Job numbers such as "ref123abc" or "2024job": a letter somewhere after a digit.
bool looks_like_reference_code(std::string_view folded)
{
    if (folded.size() < 6)
        return false;
    std::size_t digits = 0;
    std::size_t letters = 0;
    bool seen_digit = false;
    bool letter_after_digit = false;
    for (char c : folded) {
        if (is_ascii_digit(c)) {
            ++digits;
            seen_digit = true;
        } else if (is_ascii_letter(c)) {
            ++letters;
            if (seen_digit)
                letter_after_digit = true;
        }
    }
    return digits >= 2 && letters >= 2 && letter_after_digit;
}

// Dates, phone numbers and figures such as "10.03.2025", "+41", "5+" or "1/2": digits with
// nothing but the punctuation that words keep.
bool is_number(std::string_view folded)
{
    bool const only_number_characters = std::all_of(folded.begin(), folded.end(),
        [](char c) { return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == '/'; });
    return only_number_characters && std::any_of(folded.begin(), folded.end(), is_ascii_digit);
}

std::vector<std::string_view> split_at_dash_and_slash(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index == text.size() || text[index] == '-' || text[index] == '/') {
            pieces.push_back(text.substr(start, index - start));
            start = index + 1;
        }
    }
    return pieces;
}

// A requirement marker as a word of its own ("zwingend", "musskriterien"), not inside
// another word as "must" stands in "Muster".
bool is_marker_word(std::string_view word)
{
    auto const markers = word_lists::requirement_markers();
    return std::any_of(markers.begin(), markers.end(), [word](std::string_view marker) {
        return !marker.contains(' ')
            && (word == marker || (word.starts_with(marker) && word.substr(marker.size()) == "kriterien"));
    });
}

// "Muss-Kriterien", "Zwingend:" or "Must-haves": a heading that names the must-haves by a
// requirement marker. A short line that only ends with one ("Staplerschein zwingend") or
// gives a value after a colon ("Muss: Führerausweis B") is a requirement of its own and
// keeps its words; "Nicht zwingend, aber ideal:" heads optional ones.
bool is_requirement_marker_heading(std::string_view trimmed, std::string_view folded_line)
{
    if (contains_any(folded_line, word_lists::optional_markers()))
        return false;
    auto const words = text::letter_runs(folded_line);
    if (trimmed.starts_with('#') || trimmed.ends_with(':')) {
        auto const markers = word_lists::requirement_markers();
        bool const holds_phrase = std::any_of(markers.begin(), markers.end(),
            [&](std::string_view marker) { return marker.contains(' ') && folded_line.contains(marker); });
        return holds_phrase || std::any_of(words.begin(), words.end(), is_marker_word);
    }
    return !trimmed.contains(':') && !words.empty() && is_marker_word(words.front());
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b)
{
    return a > std::numeric_limits<std::uint32_t>::max() - b ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The counting state of one ad.
class Counter {
public:
    void count(std::string_view folded, std::string_view display, bool required)
    {
        auto [entry, inserted] = m_index.try_emplace(std::string(folded), m_entries.size());
        if (inserted)
            m_entries.push_back(Entry { std::string(folded), std::string(display), 0, false });
        auto& counted = m_entries[entry->second];
        counted.count = saturating_add(counted.count, 1);
        counted.required = counted.required || required;
    }

    struct Entry {
        std::string folded;
        std::string display;
        std::uint32_t count;
        bool required;
    };
    std::vector<Entry>& entries() { return m_entries; }

private:
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<Entry> m_entries;
};

struct RankedHit {
    KeywordHit hit;
    std::string lower_term;
};

bool ranks_before(KeywordHit const& a, std::string_view a_lower, KeywordHit const& b, std::string_view b_lower)
{
    if (a.required != b.required)
        return a.required;
    if (a.weight > b.weight)
        return true;
    if (b.weight > a.weight)
        return false;
    if (a.count != b.count)
        return a.count > b.count;
    return a_lower < b_lower;
}

std::size_t common_prefix_length(std::string_view a, std::string_view b)
{
    std::size_t length = 0;
    while (length < a.size() && length < b.size() && a[length] == b[length])
        ++length;
    return length;
}

bool are_near_duplicates(std::string_view kept, std::string_view candidate)
{
    if (kept == candidate)
        return true;
    std::size_t const common = common_prefix_length(kept, candidate);
    std::size_t const longer = std::max(kept.size(), candidate.size());
    if (common >= 6 && common * 100 / longer >= 80)
        return true;
    auto const kept_stem = text::stem_word(kept);
    return kept_stem.size() >= 5 && kept_stem == text::stem_word(candidate);
}

}

Json to_json(KeywordHit const& hit)
{
    Json object = Json::object();
    object["term"] = hit.term;
    object["norm"] = hit.norm;
    if (std::isfinite(hit.weight))
        object["weight"] = hit.weight;
    else
        object["weight"] = nullptr;
    object["required"] = hit.required;
    object["category"] = hit.category;
    object["count"] = hit.count;
    return object;
}

Json to_json(std::vector<KeywordHit> const& hits)
{
    Json array = Json::array();
    for (auto const& hit : hits)
        array.push_back(to_json(hit));
    return array;
}

bool keyword_hit_order(KeywordHit const& a, KeywordHit const& b)
{
    return ranks_before(a, unicode::to_lower(a.term), b, unicode::to_lower(b.term));
}

std::vector<KeywordHit> extract_keywords(std::string_view job)
{
    // Preparation: contact data is never a keyword.
    std::string const prepared = text::contact_patterns(job);
    auto const skills = build_skill_keyword_set();
    auto const stop_words = set_of(word_lists::stop_words());
    auto const place_names = set_of(word_lists::place_names());
    auto const first_names = set_of(word_lists::first_names());
    auto const company_forms = set_of(word_lists::company_forms());
    auto const function_words = set_of(word_lists::function_words());
    auto const date_and_amount_words = set_of(word_lists::date_and_amount_words());
    auto const phrases = word_lists::phrase_table();

    Counter counter;
    bool in_requirements_section = false;

    for (auto line : split_lines(prepared)) {
        std::string const folded_line = text::fold_umlauts(line);
        auto const trimmed = unicode::trim(line);

        // Headings: short lines, or lines marked as such, open or close the requirements.
        bool const heading_candidate
            = trimmed.starts_with('#') || trimmed.ends_with(':') || unicode::code_point_count(trimmed) < 46;
        if (heading_candidate) {
            if (contains_any(folded_line, word_lists::requirement_headings())) {
                in_requirements_section = true;
                continue;
            }
            if (contains_any(folded_line, word_lists::other_section_headings())) {
                in_requirements_section = false;
                continue;
            }
            if (is_requirement_marker_heading(trimmed, folded_line)) {
                in_requirements_section = true;
                continue;
            }
        }

        // An optional marker always wins, also inside the requirements section.
        bool const required = !contains_any(folded_line, word_lists::optional_markers())
            && (in_requirements_section || contains_any(folded_line, word_lists::requirement_markers()));

        for (auto const& phrase : phrases) {
            if (folded_line.contains(phrase.folded))
                counter.count(phrase.folded, phrase.display, required);
        }

        auto const words = text::tokenize_words(line);
        for (std::size_t index = 0; index < words.size(); ++index) {
            auto const& surface = words[index].surface;
            auto const& folded = words[index].folded;
            bool const is_skill = skills.contains(folded);

            // Words beside a legal form belong to a company name.
            auto is_company_form_at = [&](std::size_t position) {
                return position < words.size() && company_forms.contains(words[position].folded);
            };
            bool const company_context = (index > 0 && is_company_form_at(index - 1)) || is_company_form_at(index + 1)
                || is_company_form_at(index + 2);
            if (company_context && !is_skill)
                continue;

            // A capitalised word before a place name is most likely part of a name ("Spital Baden").
            bool const place_context = !folded.contains('-') && !folded.contains('/') && index + 1 < words.size()
                && place_names.contains(words[index + 1].folded) && starts_upper_case(surface);
            if (place_context && !is_skill)
                continue;

            std::vector<std::pair<std::string_view, std::string_view>> candidates;
            bool const is_driving_category = canonical_driving_category(folded).has_value();
            if (is_skill || folded.contains('+') || folded.contains('#') || is_driving_category) {
                candidates.emplace_back(surface, folded);
            } else if (folded.contains('-') || folded.contains('/')) {
                auto const folded_pieces = split_at_dash_and_slash(folded);
                auto const surface_pieces = split_at_dash_and_slash(surface);
                for (std::size_t piece = 0; piece < folded_pieces.size(); ++piece) {
                    if (folded_pieces[piece].size() < 2)
                        continue;
                    auto const shown = piece < surface_pieces.size() ? surface_pieces[piece] : folded_pieces[piece];
                    candidates.emplace_back(shown, folded_pieces[piece]);
                }
            } else {
                candidates.emplace_back(surface, folded);
            }

            for (auto const& [shown, candidate] : candidates) {
                if (candidate.size() < 2 || is_number(candidate) || !has_letter_or_digit(candidate))
                    continue;
                if (stop_words.contains(candidate))
                    continue;
                bool const candidate_is_skill = skills.contains(candidate);
                // "IT" or "US" written in capitals is an abbreviation, not the pronoun.
                if (function_words.contains(candidate) && !candidate_is_skill && !is_short_capitalised(shown))
                    continue;
                if (date_and_amount_words.contains(candidate) && !candidate_is_skill)
                    continue;
                if ((place_names.contains(candidate) || first_names.contains(candidate)) && !candidate_is_skill)
                    continue;
                if (looks_like_reference_code(candidate) && !candidate_is_skill
                    && !canonical_driving_category(candidate).has_value())
                    continue;
                counter.count(candidate, shown, required);
            }
        }
    }

    WordSet phrase_norms;
    for (auto const& phrase : phrases)
        phrase_norms.insert(phrase.folded);

    std::vector<RankedHit> ranked;
    for (auto& entry : counter.entries()) {
        std::string category;
        float base_weight = 1.0f;
        std::string_view const folded = entry.folded;
        bool const has_tool_character = std::any_of(
            folded.begin(), folded.end(), [](char c) { return c == '+' || c == '#' || is_ascii_digit(c); });
        if (phrase_norms.contains(folded) || skills.contains(folded)) {
            category = "skill";
            base_weight = 2.0f;
        } else if (folded.size() < 15 && has_tool_character) {
            category = "tool";
            base_weight = 1.6f;
        } else if (is_short_capitalised(entry.display)) {
            category = "term";
            base_weight = 1.5f;
        } else if (starts_upper_case(entry.display) && folded.size() >= 4) {
            category = "term";
            base_weight = 1.1f;
        } else {
            category = "term";
            base_weight = 1.0f;
        }
        // A plain term seen once on an optional line says little about the job.
        if (category == "term" && base_weight != 1.5f && !entry.required && entry.count == 1)
            continue;
        float const weight = entry.required ? base_weight * 1.5f : base_weight;
        std::string lower_term = unicode::to_lower(entry.display);
        ranked.push_back(RankedHit { KeywordHit { std::move(entry.display), std::move(entry.folded), weight,
                                         entry.required, std::move(category), entry.count },
            std::move(lower_term) });
    }

    std::stable_sort(ranked.begin(), ranked.end(),
        [](RankedHit const& a, RankedHit const& b) { return ranks_before(a.hit, a.lower_term, b.hit, b.lower_term); });

    std::vector<KeywordHit> result;
    for (auto& candidate : ranked) {
        auto kept = std::find_if(result.begin(), result.end(),
            [&](KeywordHit const& entry) { return are_near_duplicates(entry.norm, candidate.hit.norm); });
        if (kept == result.end()) {
            result.push_back(std::move(candidate.hit));
            continue;
        }
        kept->count = saturating_add(kept->count, candidate.hit.count);
        kept->required = kept->required || candidate.hit.required;
    }
    if (result.size() > maximum_keywords)
        result.resize(maximum_keywords);
    return result;
}

}
