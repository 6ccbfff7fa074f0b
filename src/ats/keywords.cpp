#include "ats/keywords.h"

#include "ats/ad_employer.h"
#include "ats/ad_header.h"
#include "ats/ad_parts.h"
#include "ats/ad_reading.h"
#include "ats/diplomas.h"
#include "ats/function_words.h"
#include "ats/part_words.h"
#include "ats/skill_keywords.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace merovant::ats {

namespace {

using WordSet = std::unordered_set<std::string_view>;

WordSet set_of(std::span<std::string_view const> entries)
{
    WordSet set(entries.size() * 2);
    set.insert(entries.begin(), entries.end());
    return set;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_upper_case(char32_t code_point)
{
    if (code_point < 0x80)
        return code_point >= U'A' && code_point <= U'Z';
    return unicode::is_uppercase(code_point);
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

// The pieces of a word between "-" and "/", each with the separator before it ('\0' for
// the first).
struct Piece {
    std::string_view text;
    char separator;
};

std::vector<Piece> split_at_dash_and_slash(std::string_view text)
{
    std::vector<Piece> pieces;
    std::size_t start = 0;
    char separator = '\0';
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index == text.size() || text[index] == '-' || text[index] == '/') {
            pieces.push_back({ text.substr(start, index - start), separator });
            if (index < text.size())
                separator = text[index];
            start = index + 1;
        }
    }
    return pieces;
}

// A piece that is only part of a word: the end of a second form ("Fachfrau/-mann"), or a
// gender ending ("Mitarbeiter/innen", "Infirmier/ère").
bool is_partial_piece(std::vector<Piece> const& pieces, std::size_t index)
{
    if (index == 0)
        return false;
    if (pieces[index - 1].text.empty() && pieces[index - 1].separator == '/')
        return true;
    return pieces[index].separator == '/' && pieces[index - 1].text.size() >= 3
        && is_gender_ending(word_key(pieces[index].text));
}

// A piece of a phrase written as one word ("À-la-carte-Service", "Mise-en-place",
// "Hand-in-Hand"): a function word is joined to it by a dash. A skill stays a skill.
bool is_phrase_piece(std::vector<Piece> const& pieces, std::size_t index, SkillKeywordSet const& skills)
{
    auto is_function_piece = [&](std::size_t other) { return is_function_word(word_key(pieces[other].text)); };
    bool const after_function_word = index > 0 && pieces[index].separator == '-' && is_function_piece(index - 1);
    bool const before_function_word
        = index + 1 < pieces.size() && pieces[index + 1].separator == '-' && is_function_piece(index + 1);
    return (after_function_word || before_function_word) && !skills.contains(pieces[index].text);
}

bool has_lower_case(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        char32_t const code_point = unicode::decode_next(text, offset);
        if (unicode::is_alphabetic(code_point) && !unicode::is_uppercase(code_point))
            return true;
    }
    return false;
}

// The related terms of other languages that are phrases ("permis de conduire").
PhraseSet translated_phrases()
{
    std::vector<std::string_view> phrases;
    for (auto group : word_lists::translated_term_groups()) {
        for (auto term : group) {
            if (term.find(' ') != std::string_view::npos)
                phrases.push_back(term);
        }
    }
    return PhraseSet::of({ phrases });
}

// The words of the verbs that say what the candidate has, knows or brings (ad_parts.h):
// "hast", "avez", "sai", "know", "vertraut".
KeySet candidate_verb_words()
{
    KeySet words;
    for (auto table : { word_lists::german_candidate_verbs(), word_lists::french_candidate_verbs(),
             word_lists::italian_candidate_verbs(), word_lists::english_candidate_verbs() }) {
        for (auto const& verb : table) {
            for (auto const& run : runs_of(verb.verb)) {
                if (!is_filler(run.key))
                    words.insert(run.key);
            }
        }
    }
    return words;
}

// The words that name a part of the ad, one word each, and their plural in "s":
// "Entrée", "Condizioni", "Traitement", "Eintritt".
KeySet heading_kind_words()
{
    KeySet words;
    for (auto table : { word_lists::german_heading_kinds(), word_lists::french_heading_kinds(),
             word_lists::italian_heading_kinds(), word_lists::english_heading_kinds() }) {
        for (auto const& kind : table) {
            if (kind.phrase.find(' ') != std::string_view::npos)
                continue;
            std::string const word(kind.phrase);
            words.insert(word);
            words.insert(word + "s");
        }
    }
    return words;
}

// The word is the piece of a gender form, written onto the word before it: after "·" always
// ("employé·e", "créatif·ve"), after "/", ":", "*" or "_" when it is a gender ending.
bool is_gender_piece(
    std::string_view line, std::vector<text::PlacedWord> const& words, std::size_t index, std::string_view key)
{
    if (index == 0 || words[index - 1].end >= words[index].start)
        return false;
    auto const gap = line.substr(words[index - 1].end, words[index].start - words[index - 1].end);
    if (gap == "\u00B7" || gap == "\u00B7-")
        return true;
    bool const mark = gap == "/" || gap == "/-" || gap == ":" || gap == "*" || gap == "_";
    return mark && is_gender_ending(key);
}

// "1st", "2nd", "1er", "2e", "3ème", "1°": a figure with the ending of an ordinal.
bool is_ordinal(std::string_view key)
{
    std::size_t digits = 0;
    while (digits < key.size() && is_ascii_digit(key[digits]))
        ++digits;
    if (digits == 0 || digits > 3)
        return false;
    auto const ending = key.substr(digits);
    constexpr std::array<std::string_view, 13> endings { "st", "nd", "rd", "th", "er", "re", "ere", "e", "eme", "me",
        "o", "a", "\xC2\xB0" };
    return std::find(endings.begin(), endings.end(), ending) != endings.end();
}

// "17h00", "7h", "6h30", "14:00h": a time of day.
bool is_time(std::string_view key)
{
    std::size_t index = 0;
    while (index < key.size() && is_ascii_digit(key[index]))
        ++index;
    if (index == 0 || index > 2 || index == key.size())
        return false;
    if (key[index] != 'h' && key[index] != ':' && key[index] != '.')
        return false;
    std::size_t minutes = index + 1;
    std::size_t end = minutes;
    while (end < key.size() && is_ascii_digit(key[end]))
        ++end;
    auto const rest = key.substr(end);
    return (end - minutes == 0 || end - minutes == 2) && (rest.empty() || rest == "h" || rest == "uhr")
        && (key[index] == 'h' || end - minutes == 2);
}

// "jobs.firma.ch", "firma.ch/stellen": an address without "www." or a scheme.
bool is_web_address(std::string_view folded)
{
    auto const host = folded.substr(0, folded.find('/'));
    auto const dot = host.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    constexpr std::array<std::string_view, 14> domains { "ch", "com", "li", "de", "fr", "it", "org", "net", "io",
        "swiss", "info", "eu", "at", "jobs" };
    auto const domain = host.substr(dot + 1);
    return std::find(domains.begin(), domains.end(), domain) != domains.end()
        && std::any_of(host.begin(), host.begin() + static_cast<std::ptrdiff_t>(dot), is_ascii_letter);
}

// A line that goes on with the item above it: indented, or starting with a small letter.
bool continues_item(AdLine const& line)
{
    auto const text = line.text();
    if (line.trimmed().empty() || line.is_list_item())
        return false;
    return unicode::is_white_space(static_cast<unsigned char>(text.front())) || !starts_upper_case(line.trimmed());
}

// Skills whose names are everyday words in English, French and Italian.
constexpr std::array<std::string_view, 19> everyday_skill_words { "office", "rest", "express", "spring", "go", "swift",
    "word", "excel", "fusion", "sketch", "inventor", "premiere", "blender", "flask", "oracle", "exchange", "rendering",
    "transport", "entra" };

bool in_list(std::span<std::string_view const> list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool has_ascii_digit(std::string_view text) { return std::any_of(text.begin(), text.end(), is_ascii_digit); }

// The word ends in one of the endings and keeps at least three letters before it.
bool ends_with_any(std::string_view word, std::span<std::string_view const> endings)
{
    return std::any_of(endings.begin(), endings.end(),
        [word](std::string_view ending) { return word.size() > ending.size() + 2 && word.ends_with(ending); });
}

bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings)
{
    return ends_with_any(word, std::span(endings.begin(), endings.size()));
}

bool has_adjective_ending(std::string_view key) { return ends_with_any(key, { "e", "en", "er", "es", "em" }); }

bool has_upper_case(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (is_upper_case(unicode::decode_next(text, offset)))
            return true;
    }
    return false;
}

// "stilsicher", "sprachgewandt", "zweijährig": compounds that end as a qualifier does.
bool ends_with_qualifier(std::string_view key, std::span<std::string_view const> suffixes)
{
    for (auto suffix : suffixes) {
        for (std::string_view ending : { "", "e", "en", "er", "es", "em" }) {
            if (key.size() > suffix.size() + ending.size() && key.ends_with(ending)
                && key.substr(0, key.size() - ending.size()).ends_with(suffix))
                return true;
        }
    }
    return false;
}

// The stem of a capitalised word is an adjective's ("Fundierte", "Gültiger", "Sicheres",
// "Ausgewiesene"), not a noun's ("Elektriker", "Lehre", "Mitarbeiter").
bool has_adjective_stem(std::string_view key)
{
    for (std::string_view ending : { "em", "en", "er", "es", "e" }) {
        if (key.size() <= ending.size() + 3 || !key.ends_with(ending))
            continue;
        auto const stem = key.substr(0, key.size() - ending.size());
        auto stem_ends_with_any = [stem](std::initializer_list<std::string_view> suffixes) {
            return std::any_of(
                suffixes.begin(), suffixes.end(), [stem](std::string_view suffix) { return stem.ends_with(suffix); });
        };
        if (stem_ends_with_any({ "ig", "lich", "isch", "tsch", "bar", "sam", "haft", "los", "voll", "iert", "ell", "al",
                "iv", "ant", "ent", "end", "akt", "ekt", "frei", "sicher", "fest", "reich", "stark", "gerecht",
                "faehig", "bewusst", "affin", "freudig", "gewandt", "kundig", "erprobt", "bewaehrt", "geprueft" }))
            return true;
        // A participle: "ausgeprägt", "abgeschlossen", "gelernt".
        if (stem.contains("ge") && (stem.ends_with('t') || stem.ends_with("en")))
            return true;
    }
    return false;
}

bool joins_adjectives(std::string_view key) { return key == "und" || key == "oder" || key == "sowie" || key == "bzw"; }

// The words of one ad line as the grammar rules see them. What a rule asks of the whole line
// or of its neighbours is worked out once per line, so a line without breaks costs no more
// than the same words on many lines.
struct LineWords {
    std::string_view line;
    std::vector<text::PlacedWord> const& words;
    std::vector<std::string> keys;

    LineWords(std::string_view line_text, std::vector<text::PlacedWord> const& line_words)
        : line(line_text)
        , words(line_words)
        , m_initial(sentence_starts(line_text, line_words))
    {
    }

    bool adjacent(std::size_t a, std::size_t b) const
    {
        return unicode::is_blank(line.substr(words[a].end, words[b].start - words[a].end));
    }
    std::string_view key_before(std::size_t index) const
    {
        return index > 0 && adjacent(index - 1, index) ? std::string_view(keys[index - 1]) : std::string_view {};
    }
    std::string_view key_after(std::size_t index) const
    {
        return index + 1 < words.size() && adjacent(index, index + 1) ? std::string_view(keys[index + 1])
                                                                      : std::string_view {};
    }
    bool is_lower(std::size_t index) const { return !starts_upper_case(words[index].surface); }
    std::string_view folded_surface(std::size_t index) const { return words[index].folded; }
    std::string_view gap_before(std::size_t index) const
    {
        return line.substr(words[index - 1].end, words[index].start - words[index - 1].end);
    }

    // Punctuation or the end of the line follows the word.
    bool ends_clause(std::size_t index) const
    {
        auto const rest = unicode::trim_start(line.substr(words[index].end));
        return rest.empty() || rest.front() == ',' || rest.front() == '.' || rest.front() == ';' || rest.front() == '!'
            || rest.front() == '?' || rest.front() == ')';
    }
    // The clause of the word begins with "wenn", "dass", "weil", "ob", "damit" or the like.
    // Only a word that ends its clause asks, so the walks back cover each clause once.
    bool clause_starts_with_subordinator(std::size_t index) const
    {
        constexpr std::array<std::string_view, 12> subordinators { "wenn", "dass", "weil", "ob", "damit", "sobald",
            "falls", "waehrend", "obwohl", "bevor", "nachdem", "sodass" };
        // A relative clause too: ", das es im Alltag braucht".
        constexpr std::array<std::string_view, 10> relatives { "der", "die", "das", "den", "dem", "deren", "dessen",
            "denen", "was", "wo" };
        for (std::size_t word = index; word-- > 0;) {
            auto const gap = line.substr(words[word].end, words[word + 1].start - words[word].end);
            if (gap.find_first_of(",;:.!?()") != std::string_view::npos)
                return gap.find(',') != std::string_view::npos && word + 1 < index
                    && std::find(relatives.begin(), relatives.end(), keys[word + 1]) != relatives.end();
            if (std::find(subordinators.begin(), subordinators.end(), keys[word]) != subordinators.end())
                return true;
        }
        return false;
    }

    // The word starts a sentence, an item or a line, where German writes every word capitalised.
    bool starts_sentence(std::size_t index) const { return m_initial[index]; }

    // The line holds the pronoun; when `capitalised`, written with a capital ("Sie").
    bool says(std::string_view pronoun, bool capitalised) const
    {
        if (!m_pronouns) {
            m_pronouns.emplace();
            for (std::size_t word = 0; word < words.size(); ++word) {
                m_pronouns->any.insert(keys[word]);
                if (!is_lower(word))
                    m_pronouns->capitalised.insert(keys[word]);
            }
        }
        return (capitalised ? m_pronouns->capitalised : m_pronouns->any).contains(pronoun);
    }

    // The words after `index` go on, as small adjectives and the conjunctions between them,
    // to a capitalised noun: "freundliche und kompetente Persönlichkeit".
    bool leads_to_noun(std::size_t index) const
    {
        if (m_leads_to_noun.empty()) {
            // From the end of the line back, each word's answer follows from the next one's.
            m_leads_to_noun.assign(words.size() + 1, false);
            for (std::size_t next = words.size(); next-- > 1;) {
                auto const gap = gap_before(next);
                bool leads = false;
                if (gap.find_first_of(".;:!?()") != std::string_view::npos)
                    leads = false;
                // "freundliche, kompetente Persönlichkeit" goes on after a comma; "anleiten,
                // Excel" names the next thing.
                else if (!is_lower(next))
                    leads = gap.find(',') == std::string_view::npos;
                else if (!joins_adjectives(keys[next]) && !has_adjective_ending(keys[next]))
                    leads = false;
                else
                    leads = m_leads_to_noun[next + 1];
                m_leads_to_noun[next] = leads;
            }
        }
        return m_leads_to_noun[index + 1];
    }

private:
    // Whether each word starts a sentence: no letter stands before it in the line, or the
    // last character before it that is no white space ends a sentence or a label.
    static std::vector<bool> sentence_starts(std::string_view line, std::vector<text::PlacedWord> const& words)
    {
        std::vector<bool> initial;
        initial.reserve(words.size());
        bool letter_seen = false;
        std::size_t last_visible_end = 0;
        std::size_t offset = 0;
        for (auto const& word : words) {
            while (offset < word.start) {
                std::size_t next = offset;
                char32_t const code_point = unicode::decode_next(line, next);
                // Bytes that are no UTF-8 and run into the word: something visible stands there.
                if (next > word.start) {
                    last_visible_end = word.start;
                    break;
                }
                if (unicode::is_alphanumeric(code_point) && !(code_point >= U'0' && code_point <= U'9'))
                    letter_seen = true;
                if (!unicode::is_white_space(code_point))
                    last_visible_end = next;
                offset = next;
            }
            if (!letter_seen) {
                initial.push_back(true);
                continue;
            }
            char const last = line[last_visible_end - 1];
            initial.push_back(last == '.' || last == '!' || last == '?' || last == ':');
        }
        return initial;
    }

    struct Pronouns {
        KeySet any;
        KeySet capitalised;
    };
    std::vector<bool> m_initial;
    mutable std::optional<Pronouns> m_pronouns;
    mutable std::vector<bool> m_leads_to_noun;
};

bool in_set(KeySet const& set, std::string_view key) { return set.contains(key); }

struct Grammar {
    KeySet german_pronouns = key_set({ word_lists::german_pronouns() });
    KeySet french_pronouns = key_set({ word_lists::french_pronouns() });
    KeySet english_pronouns = key_set({ word_lists::english_pronouns() });
    KeySet english_modals = key_set({ word_lists::english_modals() });
    KeySet infinitive_triggers = key_set({ word_lists::english_infinitive_triggers() });
    KeySet adverbial_prepositions = key_set({ word_lists::adverbial_prepositions() });
    KeySet italian_modals = key_set({ word_lists::italian_modals() });
    KeySet french_modals = key_set({ word_lists::french_modals() });
    KeySet italian_auxiliaries = key_set({ word_lists::italian_auxiliaries() });
    // Words written as nouns somewhere in the ad: capitalised where no sentence starts.
    KeySet nouns;
};

// A German past participle: "gelernt", "ausgebildet", "geschlossen", "abgeschlossen"; "ge",
// after a prefix that may stand before it, a stem and "t", or a stem with the ending of a
// participle in "-en", which an infinitive such as "gestalten" does not share.
bool is_german_participle(std::string_view key)
{
    auto const strong_endings = word_lists::german_strong_participle_endings();
    auto participle = [&](std::string_view rest, bool prefixed) {
        if (!rest.starts_with("ge"))
            return false;
        auto const stem = rest.substr(2);
        constexpr std::size_t shortest_stem = 4;
        if (stem.size() >= shortest_stem && stem.ends_with('t'))
            return true;
        if (prefixed && stem.size() >= shortest_stem + 2 && stem.ends_with("en"))
            return true;
        return std::any_of(strong_endings.begin(), strong_endings.end(),
            [stem](std::string_view ending) { return stem.size() > ending.size() && stem.ends_with(ending); });
    };
    if (participle(key, false))
        return true;
    auto const prefixes = word_lists::german_separable_prefixes();
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
        return key.size() > prefix.size() && key.starts_with(prefix) && participle(key.substr(prefix.size()), true);
    });
}

// An English past participle: "completed", "certified"; not "speed".
bool is_english_participle(std::string_view key)
{
    constexpr std::size_t shortest = 6;
    return key.size() >= shortest && key.ends_with("ed") && !key.ends_with("eed");
}

// A German word in an adjective's form before a noun ("fundierte Kenntnisse", "Sicheres
// Auftreten", "eine freundliche und kompetente Persönlichkeit").
bool is_attributive(LineWords const& line, std::size_t index)
{
    return has_adjective_ending(line.keys[index]) && line.leads_to_noun(index);
}

// A word written small right after a word of the line that says something, as an adjective
// follows its noun: "formation hôtelière", "cucina alberghiera".
bool follows_its_noun(LineWords const& line, std::size_t index)
{
    auto const before = line.key_before(index);
    return line.is_lower(index) && !before.empty() && !is_filler(before);
}

// An adjective after its noun by its ending, or after "and" or "or" and such an adjective:
// "formazione alberghiera o commerciale".
bool is_adjective_after_noun(LineWords const& line, std::size_t index, std::span<std::string_view const> endings)
{
    constexpr std::array<std::string_view, 8> conjunctions { "e", "ed", "o", "od", "et", "ou", "and", "or" };
    if (!line.is_lower(index) || !ends_with_any(line.keys[index], endings))
        return false;
    if (follows_its_noun(line, index))
        return true;
    auto const before = line.key_before(index);
    return index >= 2 && std::find(conjunctions.begin(), conjunctions.end(), before) != conjunctions.end()
        && !line.key_before(index - 1).empty() && follows_its_noun(line, index - 2)
        && ends_with_any(line.keys[index - 2], endings);
}

// An adjective after a preposition, with no noun written small after it: "en particulier",
// "in particolare", "in particular HACCP", but not "in general management".
bool is_adverbial_adjective(LineWords const& line, std::size_t index, Grammar const& grammar)
{
    auto const after = line.key_after(index);
    return line.is_lower(index) && in_set(grammar.adverbial_prepositions, line.key_before(index))
        && ends_with_any(line.keys[index], word_lists::adverbial_adjective_endings())
        && (after.empty() || is_filler(after) || !line.is_lower(index + 1));
}

// A verb or a word that only qualifies another: "du arbeitest", "Arbeiten Sie", "zu
// erledigen", "fundierte", "you will explain", "vous maîtrisez", "capacità di lavorare",
// "formazione commerciale", "Completed", "fluently", "en particulier".
bool is_grammar_word(LineWords const& line, std::size_t index, Language language, Grammar const& grammar)
{
    auto const key = std::string_view(line.keys[index]);
    bool const lower = line.is_lower(index);
    bool const initial = line.starts_sentence(index);
    auto const before = line.key_before(index);
    auto const after = line.key_after(index);
    switch (language) {
    case Language::German: {
        if ((lower || initial) && in_set(grammar.german_pronouns, after))
            return true;
        if (lower && in_set(grammar.german_pronouns, before))
            return true;
        if (lower && before == "zu" && ends_with_any(key, { "en", "ern", "eln" }))
            return true;
        // The du-form ("Du bist belastbar und arbeitest gerne im Team") and the Sie- and
        // wir-form ("Sie arbeiten exakt und behalten den Überblick").
        auto says = [&](std::string_view pronoun, bool capitalised) { return line.says(pronoun, capitalised); };
        if (lower && key.ends_with("st") && !ends_with_any(key, { "bewusst", "fest", "robust" }) && says("du", false))
            return true;
        if (lower && key.ends_with("en") && !is_attributive(line, index) && (says("sie", true) || says("wir", false)))
            return true;
        // The verb at the end of a subordinate clause: "wenn der Service losgeht".
        if (lower && line.ends_clause(index) && line.clause_starts_with_subordinator(index))
            return true;
        // A participle or an adverb: "Lehre abgeschlossen", "teilweise".
        if (lower && !grammar.nouns.contains(key)
            && (is_german_participle(key) || ends_with_any(key, word_lists::german_adverb_endings())))
            return true;
        if (lower)
            return is_attributive(line, index);
        return initial && !grammar.nouns.contains(key) && has_adjective_stem(key) && is_attributive(line, index);
    }
    case Language::English:
        if (lower && (in_set(grammar.english_modals, before) || in_set(grammar.english_pronouns, before)))
            return true;
        if (lower && before == "to" && index >= 2 && in_set(grammar.infinitive_triggers, line.key_before(index - 1)))
            return true;
        // "Completed apprenticeship", "fluently", "in particular".
        if ((lower || initial)
            && (is_english_participle(key) || ends_with_any(key, word_lists::english_adverb_endings())))
            return true;
        if (is_adverbial_adjective(line, index, grammar))
            return true;
        return lower && ends_with_any(key, { "ical", "able", "ible", "ous", "ful" }) && !after.empty()
            && !is_filler(after);
    case Language::French:
        if (lower && in_set(grammar.french_pronouns, before))
            return true;
        // The vous-form: "et parlez couramment", "maîtrisez".
        if (lower && key.size() >= 5 && key.ends_with("ez"))
            return true;
        if (lower && (before == "a" || before == "pour" || before == "sans")
            && ends_with_any(key, { "er", "ir", "re" }))
            return true;
        // The infinitive after a verb: "vous savez conduire", "vous aimez cuisiner".
        if (lower && (in_set(grammar.french_modals, before) || (before.size() >= 5 && before.ends_with("ez")))
            && ends_with_any(key, { "er", "ir", "re" }))
            return true;
        // "autorisation de pratiquer"; "formation de cuisinier" names a trade.
        if (lower && (before == "de" || before == "d") && key.ends_with("er") && !key.ends_with("ier"))
            return true;
        // A participle after its noun: "formation jugée équivalente", "diplômé·e".
        if (lower && ends_with_any(line.folded_surface(index), { "é", "ée", "és", "ées" })
            && !ends_with_any(line.folded_surface(index), { "ité", "ités" }))
            return true;
        // An adverb: "notamment", "particulièrement"; "en particulier".
        if ((lower || initial) && ends_with_any(key, word_lists::french_adverb_endings()))
            return true;
        if (is_adverbial_adjective(line, index, grammar))
            return true;
        // An adjective after its noun: "thérapie manuelle", "capacités rédactionnelles",
        // "formation hôtelière".
        return lower
            && (ends_with_any(key, { "elle", "elles" })
                || is_adjective_after_noun(line, index, word_lists::french_adjective_endings()));
    case Language::Italian:
        if (lower && (before == "di" || before == "a" || before == "da" || before == "per")
            && ends_with_any(key, { "are", "ere", "ire", "urre", "orre" }))
            return true;
        // "sai guidare", "hai svolto", the future "aiuterà" and the noi-form "offriamo".
        if (lower && in_set(grammar.italian_modals, before) && ends_with_any(key, { "are", "ere", "ire" }))
            return true;
        // "hai svolto", and over an adverb: "hai già lavorato".
        if (lower
            && (in_set(grammar.italian_auxiliaries, before)
                || (index >= 2 && is_function_word(before)
                    && in_set(grammar.italian_auxiliaries, line.key_before(index - 1))))
            && ends_with_any(key, { "to", "ta", "ti", "te" }))
            return true;
        if (lower
            && (ends_with_any(line.folded_surface(index), { "er\u00E0", "ir\u00E0", "ar\u00E0" })
                || ends_with_any(key, { "iamo" })))
            return true;
        // An adverb: "preferibilmente"; "in particolare"; an adjective or a participle after
        // its noun: "cucina alberghiera", "esperienza maturata".
        if ((lower || initial) && ends_with_any(key, word_lists::italian_adverb_endings()))
            return true;
        if (is_adverbial_adjective(line, index, grammar))
            return true;
        if (is_adjective_after_noun(line, index, word_lists::italian_adjective_endings()))
            return true;
        // "Possiedi un attestato", "Parli l'italiano", "Lavori volentieri": the tu-form before
        // its object or an adverb.
        return initial && key.ends_with('i') && !after.empty() && is_function_word(after);
    case Language::Unknown:
        return false;
    }
    return false;
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b)
{
    return a > std::numeric_limits<std::uint32_t>::max() - b ? std::numeric_limits<std::uint32_t>::max() : a + b;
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

// Counts each diploma that the line names with its trade as one keyword ("Koch EFZ", "CFC de
// cuisinier·ère") and answers where the diplomas stand, levels without a trade included: a bare
// "EFZ" or "CFC" says nothing of the trade and is no keyword.
template<typename RequiredAt, typename SilentAt>
std::vector<ByteRange> count_diplomas(std::string_view text, std::span<LineRun const> runs, Counter& counter,
    std::unordered_map<std::string, std::string>& norms, RequiredAt const& required_at, SilentAt const& silent_at)
{
    std::vector<ByteRange> ranges;
    for (auto const& mention : diplomas_in(text, runs)) {
        auto const start = runs[mention.first].start;
        ranges.push_back({ start, runs[mention.last].end });
        if (mention.trade.empty() || silent_at(start))
            continue;
        auto term = diploma_term(text, runs, mention);
        counter.count(term.norm, term.display, required_at(start));
        norms.emplace(std::move(term.norm), diploma_identity(mention));
    }
    return ranges;
}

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

std::vector<KeywordHit> extract_keywords(std::string_view job) { return extract_keywords(AdText(job)); }

std::vector<KeywordHit> extract_keywords(AdText const& ad)
{
    // Contact data is never a keyword: the ad's text holds none.
    auto const skills = build_skill_keyword_set();
    auto const stop_words = set_of(word_lists::stop_words());
    auto const place_names = set_of(word_lists::place_names());
    auto const first_names = set_of(word_lists::first_names());
    auto const phrases = word_lists::phrase_table();
    auto const legal_forms = key_set({ word_lists::company_forms(), word_lists::legal_forms() });
    auto const function_words = key_set({ word_lists::function_words() });
    auto const date_and_amount_words = key_set({ word_lists::date_and_amount_words() });
    auto const more_names = key_set({ word_lists::swiss_places(), word_lists::more_first_names() });
    // A language is written small in French ("italien"); with a capital the same word is
    // the German name of the country ("Italien").
    KeySet languages;
    for (auto row : word_lists::same_term_groups())
        languages.merge(key_set({ row }));
    auto names_place = [&](std::string_view key, std::string_view surface) {
        return more_names.contains(key) && (starts_upper_case(surface) || !languages.contains(key));
    };
    // Words that never say what a job needs: numbers, qualifiers ("fundierte", "fluent"),
    // legal forms, document names, abbreviations ("dipl"), where the work is done and what
    // it pays ("GAV", "13e salaire").
    auto const no_skills = key_set({ word_lists::number_words(), word_lists::qualifier_words(),
        word_lists::company_forms(), word_lists::legal_forms(), word_lists::document_words(),
        word_lists::abbreviations(), word_lists::work_arrangement_words(), word_lists::pay_and_benefit_words() });
    auto const qualifier_suffixes = word_lists::qualifier_suffixes();
    auto const markers = marker_words();
    auto const salutations = key_set({ word_lists::salutations() });
    auto const ad_names = names_in_ad(ad);
    auto const pay_words = key_set({ word_lists::pay_and_benefit_words() });
    auto const workplaces = key_set({ word_lists::workplace_skill_words() });
    auto const software_words = key_set({ word_lists::software_words() });
    auto const reason_words = key_set({ word_lists::reason_conjunctions() });
    auto const verb_words = candidate_verb_words();
    auto const heading_words = heading_kind_words();
    static PhraseSet const translated = translated_phrases();
    static PhraseSet const set_phrase_set
        = PhraseSet::of({ word_lists::work_arrangement_phrases(), word_lists::idiom_phrases() });

    // The employer's name without its place: "Hotel Adler" of "Hotel Adler, Grindelwald"; a
    // name of one word may be a word of the ad too.
    // The client a staffing agency names is a name as well: "Gebrüder Huber Transporte AG".
    std::string const client = read_client(ad);
    std::vector<std::string_view> firm_names;
    for (std::string_view name : { std::string_view(ad.employer()), std::string_view(client) }) {
        name = unicode::trim(name.substr(0, name.find(',')));
        if (runs_of(name).size() >= 2)
            firm_names.push_back(name);
    }

    // The language of the whole ad and the words it writes as nouns, read line by line; no
    // line's words are kept, so a megabyte of them costs no more memory than one line's.
    Language ad_language = Language::Unknown;
    Grammar grammar;
    {
        LanguageCounter cues;
        for (std::size_t index = 0; index < ad.line_count(); ++index) {
            if (ad.is_blank(index))
                continue;
            auto const text = ad.line(index);
            cues.add(runs_of(text));
            auto const placed = text::tokenize_placed_words(text);
            LineWords const view(text, placed);
            for (std::size_t word = 0; word < placed.size(); ++word) {
                if (starts_upper_case(placed[word].surface) && !view.starts_sentence(word))
                    grammar.nouns.insert(word_key(placed[word].folded));
            }
        }
        ad_language = cues.language();
    }

    Counter counter;
    // The diplomas' norms and what each names, so that two wordings of one diploma ("Gärtner/in
    // EFZ", "Gärtner EFZ") make one keyword.
    std::unordered_map<std::string, std::string> diploma_norms;
    bool optional_runs_on = false;

    for (std::size_t line_index = 0; line_index < ad.line_count(); ++line_index) {
        bool const open_before = std::exchange(optional_runs_on, false);
        // A heading names its part and nothing the job needs.
        if (ad.is_blank(line_index) || ad.is_heading(line_index))
            continue;
        // The line's runs are let go before its words are read: a line may be a megabyte.
        std::string_view const line_text = ad.line(line_index);
        // A sentence that names a person ("Auskunft erteilt Frau Lea Keller") is the contact;
        // the other sentences of its paragraph say what they say.
        std::vector<ByteRange> person_ranges;
        if (ad_names.names_person_in(line_index)) {
            std::size_t sentence_begin = 0;
            for (auto sentence : sentences_of(line_text)) {
                std::size_t const sentence_end = sentence_begin + sentence.size();
                if (ad_names.names_person_within(line_index, sentence_begin, sentence_end))
                    person_ranges.push_back({ sentence_begin, sentence_end });
                sentence_begin = sentence_end;
            }
        }
        ByteRanges const person_sentences(std::move(person_ranges));
        std::optional<AdLine> held(std::in_place, line_text);
        AdLine const& line = *held;
        std::string const folded_line = text::fold_umlauts(line.text());

        // What the ad requires: its requirements part, and what a must-have marker rates
        // outside the parts where the employer speaks of itself or of the application. An
        // optional marker wins over both, for the part of the line that it governs. The line
        // that names the title requires nothing.
        bool const title_line = ad_names.title_line == line_index;
        auto line_markers = read_markers(line);
        std::vector<ByteRange> marked;
        if (!title_line && line_markers.required) {
            std::size_t sentence_begin = 0;
            for (auto sentence : sentences_of(line.text())) {
                if (holds_requirement_marker(AdLine(sentence)))
                    marked.push_back({ sentence_begin, sentence_begin + sentence.size() });
                sentence_begin += sentence.size();
            }
        }
        ByteRanges const marked_sentences(std::move(marked));
        auto optional_parts = std::move(line_markers.optional);
        // A label's own words name its part: the "souhaité" of "Profil souhaité : …" rates nothing.
        std::erase_if(optional_parts, [&](ByteRange range) { return ad.in_label(line_index, range.begin); });
        // The second line of an item that the line before left open to an optional marker.
        if (open_before && continues_item(line))
            optional_parts.push_back({ 0, line.text().size() });
        ByteRanges const optional(std::move(optional_parts));
        optional_runs_on = line_markers.leaves_open;
        auto required_at = [&](std::size_t offset) {
            if (title_line || optional.contains(offset))
                return false;
            return ad.is_requirement(line_index, offset)
                || (marked_sentences.contains(offset) && ad.takes_markers(line_index, offset));
        };
        // The employer about itself, the application and the contact name no keyword.
        auto silent_at
            = [&](std::size_t offset) { return ad.is_silent(line_index, offset) || person_sentences.contains(offset); };
        std::vector<ByteRange> name_ranges;
        for (auto name : firm_names) {
            for (auto at = line.text().find(name); at != std::string_view::npos;
                 at = line.text().find(name, at + name.size()))
                name_ranges.push_back({ at, at + name.size() });
        }
        ByteRanges const employer_names(std::move(name_ranges));

        for (auto const& phrase : phrases) {
            auto const offset = folded_line.find(phrase.folded);
            if (offset == std::string::npos)
                continue;
            auto const at = std::min(offset, line.text().size());
            if (!silent_at(at))
                counter.count(phrase.folded, phrase.display, required_at(at));
        }

        // "permis de conduire", "carrello elevatore", "driving licence": a related term of
        // another language counts as one keyword, its words as none.
        std::vector<ByteRange> translated_ranges;
        auto const& runs = line.runs();
        for (auto match = translated.first_match(runs); match;
             match = translated.first_match(runs, match->span.last + 1)) {
            auto const start = runs[match->span.first].start;
            auto const end = runs[match->span.last].end;
            translated_ranges.push_back({ start, end });
            if (silent_at(start))
                continue;
            std::string norm;
            for (auto word : translated.phrases()[match->id])
                norm += (norm.empty() ? "" : " ") + std::string(word);
            counter.count(norm, unicode::repair_utf8(line.text().substr(start, end - start)), required_at(start));
        }

        // "Home-Office", "home office", "télétravail": where the work is done; "Hand in Hand",
        // "à votre disposition": idioms.
        auto set_phrases = std::move(translated_ranges);
        for (auto match = set_phrase_set.first_match(runs); match;
             match = set_phrase_set.first_match(runs, match->span.last + 1))
            set_phrases.push_back({ runs[match->span.first].start, runs[match->span.last].end });
        ByteRanges const arrangements(std::move(set_phrases));
        ByteRanges const diplomas(
            count_diplomas(line.text(), line.runs(), counter, diploma_norms, required_at, silent_at));
        Language const language = language_of(line.runs(), ad_language);
        bool const names_software = std::any_of(line.runs().begin(), line.runs().end(),
            [&](LineRun const& run) { return software_words.contains(run.key); });
        held.reset();

        auto const words = text::tokenize_placed_words(line_text);
        LineWords view(line_text, words);
        view.keys.reserve(words.size());
        for (auto const& word : words)
            view.keys.push_back(word_key(word.folded));
        // A clause that gives a reason ("da der Hof abgelegen ist", "because the site is
        // remote") says why, not what the job needs: from its conjunction to its end.
        std::vector<ByteRange> reasons;
        for (std::size_t index = 0; index < words.size(); ++index) {
            auto const& key = view.keys[index];
            if (!reason_words.contains(key) || (key == "da" && language != Language::German))
                continue;
            auto const start = words[index].start;
            auto const end = line_text.find_first_of(",;.!?)", words[index].end);
            reasons.push_back({ start, end == std::string_view::npos ? line_text.size() : end });
        }
        ByteRanges const reason_clauses(std::move(reasons));

        for (std::size_t index = 0; index < words.size(); ++index) {
            auto const& surface = words[index].surface;
            auto const& folded = words[index].folded;
            auto const& key = view.keys[index];
            // Most words of a text are stop words and function words: a plain word of them is
            // passed over at once, as the rules below would pass it over.
            if (has_lower_case(surface) && folded.find_first_of("-/+#") == std::string::npos
                && (stop_words.contains(folded) || stop_words.contains(key)
                    || (function_words.contains(key) && !is_short_capitalised(surface)))
                && !skills.contains(folded))
                continue;
            // A skill that is also an everyday word ("office", "rest", "spring", "excel")
            // written small in a line of another language than German is that word; one that
            // also names a workplace ("Office with a view of the lake", "our offices") is the
            // software only beside a word of software ("MS", "suite", "Excel", "skills").
            bool const everyday_word = language != Language::German && in_list(everyday_skill_words, folded)
                && (!has_upper_case(surface) || (workplaces.contains(key) && !names_software));
            // Nor is a skill: the "Ce" of "Ce que vous ferez" is no category CE.
            bool const small_category = has_lower_case(surface) && function_words.contains(key)
                && canonical_driving_category(folded).has_value();
            bool const is_skill = skills.contains(folded) && !everyday_word;
            if (everyday_word || small_category || silent_at(words[index].start)
                || reason_clauses.contains(words[index].start))
                continue;
            // The piece of a gender form: the "e" of "employé·e", the "trice" of
            // "collaborateur·trice", the "in" of "Koch/in".
            if (is_gender_piece(line_text, words, index, key))
                continue;
            // A verb that says what the candidate has or knows ("Du hast", "vous avez", "sai",
            // "you know") and a word that names a part of the ad ("Entrée", "Condizioni").
            if (!is_skill
                && ((verb_words.contains(key) && (view.is_lower(index) || view.starts_sentence(index)))
                    || heading_words.contains(key)))
                continue;
            bool const required = required_at(words[index].start);
            // "Früh-, Spät- und Wochenendeinsätze", "Neu- und Umbauten": the first part of a
            // compound whose end stands in the last word.
            if (!is_skill && words[index].end < line_text.size() && line_text[words[index].end] == '-')
                continue;

            // Words beside a legal form belong to a company name.
            auto is_company_form_at = [&](std::size_t position) {
                return position < words.size() && legal_forms.contains(view.keys[position]);
            };
            bool const company_context = (index > 0 && is_company_form_at(index - 1)) || is_company_form_at(index + 1)
                || is_company_form_at(index + 2);
            if (company_context && !is_skill)
                continue;

            // A capitalised word before a place name is most likely part of a name ("Spital Baden").
            auto is_place_at = [&](std::size_t position) {
                return position < words.size()
                    && (place_names.contains(words[position].folded)
                        || names_place(view.keys[position], words[position].surface)
                        || ad_names.places.contains(view.keys[position]));
            };
            bool const place_context = !folded.contains('-') && !folded.contains('/') && is_place_at(index + 1)
                && starts_upper_case(surface);
            if (place_context && !is_skill)
                continue;
            // In French and Italian only names are capitalised within a sentence; two of them
            // side by side are one: "Croce Rossa Svizzera", "Conseil d'Etat".
            auto capitalised_within = [&](std::size_t position) {
                return position < words.size() && !view.is_lower(position) && !view.starts_sentence(position)
                    && !is_capitals(words[position].surface) && !skills.contains(words[position].folded);
            };
            bool const romance = language == Language::French || language == Language::Italian;
            if (romance && !is_skill && capitalised_within(index)
                && ((index > 0 && view.adjacent(index - 1, index) && capitalised_within(index - 1))
                    || (index + 1 < words.size() && view.adjacent(index, index + 1) && capitalised_within(index + 1))))
                continue;

            // The employer, the places and the people the ad names; a web address; where the
            // work is done; a verb or a qualifier.
            // A driving category is written in capitals: "CE", not the "Ce" of "Ce que".
            bool const driving_category = canonical_driving_category(folded).has_value() && !has_lower_case(surface);
            if (arrangements.contains(words[index].start) || diplomas.contains(words[index].start)
                || ad_names.names_person_at(line_index, words[index].start))
                continue;
            // In the employer's name even a skill is a name ("Gerber & Söhne AG", "Hotel
            // Adler"), wherever it stands; only an abbreviation in capitals keeps its meaning
            // ("SAP Schweiz AG").
            bool const in_name = employer_names.contains(words[index].start)
                || (ad_names.is_name_line(line_index) && ad_names.names.contains(key));
            if (in_name && !is_capitals(surface))
                continue;
            if (!is_skill && !driving_category) {
                if (ad_names.names.contains(key) || is_web_address(folded) || no_skills.contains(key)
                    || date_and_amount_words.contains(key) || (salutations.contains(key) && !is_capitals(surface)))
                    continue;
                if (!has_ascii_digit(folded) && is_grammar_word(view, index, language, grammar))
                    continue;
            }

            std::vector<std::pair<std::string_view, std::string_view>> candidates;
            if (is_skill || folded.contains('+') || folded.contains('#') || driving_category) {
                candidates.emplace_back(surface, folded);
            } else if (folded.contains('-') || folded.contains('/')) {
                auto const folded_pieces = split_at_dash_and_slash(folded);
                auto const surface_pieces = split_at_dash_and_slash(surface);
                // "CCT-Santé", "GAV-Lohn", "Reka-Checks": the name of what the employer pays.
                bool const names_pay = std::any_of(folded_pieces.begin(), folded_pieces.end(),
                    [&](Piece const& piece) { return pay_words.contains(word_key(piece.text)); });
                for (std::size_t piece = 0; piece < folded_pieces.size(); ++piece) {
                    if (folded_pieces[piece].text.size() < 2 || is_partial_piece(folded_pieces, piece)
                        || is_phrase_piece(folded_pieces, piece, skills)
                        || (names_pay && !skills.contains(folded_pieces[piece].text)))
                        continue;
                    auto const shown
                        = piece < surface_pieces.size() ? surface_pieces[piece].text : folded_pieces[piece].text;
                    candidates.emplace_back(shown, folded_pieces[piece].text);
                }
            } else {
                candidates.emplace_back(surface, folded);
            }

            for (auto const& [shown, candidate] : candidates) {
                if (candidate.size() < 2 || unicode::code_point_count(candidate) < 2 || is_number(candidate)
                    || !has_letter_or_digit(candidate))
                    continue;
                auto const candidate_key = word_key(candidate);
                // "dès" is the stop word "des" with its accent.
                if (stop_words.contains(candidate) || stop_words.contains(candidate_key))
                    continue;
                bool const candidate_is_skill = skills.contains(candidate);
                // "IT" or "US" written in capitals is an abbreviation, not the pronoun; the
                // Italian "ai" written small is "to the", not the skill.
                if (function_words.contains(candidate_key) && !is_short_capitalised(shown)
                    && (!candidate_is_skill || !has_upper_case(shown)))
                    continue;
                if (candidate_is_skill
                    || (canonical_driving_category(candidate).has_value() && !has_lower_case(shown))) {
                    counter.count(candidate, shown, required);
                    continue;
                }
                if (date_and_amount_words.contains(candidate_key) || is_ordinal(candidate_key)
                    || is_time(candidate_key))
                    continue;
                if (place_names.contains(candidate) || first_names.contains(candidate)
                    || names_place(candidate_key, shown) || ad_names.names.contains(candidate_key))
                    continue;
                if (no_skills.contains(candidate_key) || markers.contains(candidate_key)
                    || ends_with_qualifier(candidate_key, qualifier_suffixes))
                    continue;
                if (looks_like_reference_code(candidate))
                    continue;
                counter.count(candidate, shown, required);
            }
        }
    }

    WordSet phrase_norms;
    for (auto const& phrase : phrases)
        phrase_norms.insert(phrase.folded);
    for (auto group : word_lists::translated_term_groups()) {
        for (auto term : group) {
            if (term.find(' ') != std::string_view::npos)
                phrase_norms.insert(term);
        }
    }

    std::vector<RankedHit> ranked;
    for (auto& entry : counter.entries()) {
        std::string category;
        float base_weight = 1.0f;
        std::string_view const folded = entry.folded;
        bool const has_tool_character = std::any_of(
            folded.begin(), folded.end(), [](char c) { return c == '+' || c == '#' || is_ascii_digit(c); });
        if (phrase_norms.contains(folded) || skills.contains(folded) || diploma_norms.contains(entry.folded)) {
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
        // Once the list is full, a hit that joins none of its entries would only be appended
        // to be cut away: the list never grows past its size, so many distinct words cost no
        // more than a few.
        auto const diploma = diploma_norms.find(candidate.hit.norm);
        auto kept = std::find_if(result.begin(), result.end(), [&](KeywordHit const& entry) {
            if (diploma != diploma_norms.end()) {
                auto const other = diploma_norms.find(entry.norm);
                if (other != diploma_norms.end())
                    return other->second == diploma->second;
            }
            return are_near_duplicates(entry.norm, candidate.hit.norm);
        });
        if (kept == result.end()) {
            if (result.size() < maximum_keywords)
                result.push_back(std::move(candidate.hit));
            continue;
        }
        kept->count = saturating_add(kept->count, candidate.hit.count);
        kept->required = kept->required || candidate.hit.required;
    }
    return result;
}

}
