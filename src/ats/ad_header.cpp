#include "ats/ad_header.h"

#include "ats/ad_parts.h"
#include "ats/analysis.h"
#include "ats/function_words.h"
#include "ats/part_words.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/contact.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace merovant::ats {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// "80–100 %", "100%", "60-80 %".
std::optional<std::size_t> workload_start(std::string_view text)
{
    for (std::size_t percent = text.find('%'); percent != std::string_view::npos;
         percent = text.find('%', percent + 1)) {
        std::size_t index = percent;
        while (index > 0 && text[index - 1] == ' ')
            --index;
        if (index == 0 || !is_ascii_digit(text[index - 1]))
            continue;
        // Back over the figures and the dashes of a range.
        while (index > 0) {
            char const c = text[index - 1];
            if (is_ascii_digit(c) || c == '-' || c == '/' || c == ' ') {
                --index;
                continue;
            }
            if (index >= 3
                && (text.substr(index - 3, 3) == "\xE2\x80\x93" || text.substr(index - 3, 3) == "\xE2\x80\x94")) {
                index -= 3;
                continue;
            }
            break;
        }
        while (index < percent && !is_ascii_digit(text[index]))
            ++index;
        return index;
    }
    return std::nullopt;
}

// Lower case with the accents and umlauts taken off the letters, so that "Koch/Köchin"
// compares as "koch" and "kochin".
std::string plain_letters(std::string_view text)
{
    std::string plain;
    std::string const lower = unicode::to_lower(text);
    std::size_t offset = 0;
    while (offset < lower.size()) {
        std::size_t const here = offset;
        char32_t const code_point = unicode::decode_next(lower, offset);
        if (code_point < 0x80) {
            plain += static_cast<char>(code_point);
            continue;
        }
        switch (code_point) {
        case U'ä':
            plain += 'a';
            break;
        case U'ö':
            plain += 'o';
            break;
        case U'ü':
            plain += 'u';
            break;
        default:
            plain += word_key(lower.substr(here, offset - here));
        }
    }
    return plain;
}

// "(m/w/d)", "(w/m/d)", "(H/F)", "(m/f)", "(e)".
bool holds_gender_group(std::string_view text)
{
    std::size_t close = 0;
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        // The closing parenthesis after this one, looked for once for all the openings before it.
        if (close <= open)
            close = text.find(')', open);
        if (close == std::string_view::npos)
            break;
        if (close - open > 12)
            continue;
        auto const inside = plain_letters(text.substr(open + 1, close - open - 1));
        std::string letters;
        bool only_letters = !inside.empty();
        for (char c : inside) {
            if (c >= 'a' && c <= 'z')
                letters += c;
            else if (c == '/' || c == ',' || c == '|' || c == ' ' || c == '.')
                letters += ' ';
            else
                only_letters = false;
        }
        if (!only_letters)
            continue;
        auto const pieces = text::split_at_white_space(letters);
        bool const all_gender
            = !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
                  return piece == "m" || piece == "w" || piece == "d" || piece == "f" || piece == "h" || piece == "x"
                      || piece == "i" || piece == "a" || piece == "e" || piece == "in" || piece == "div"
                      || piece == "ne";
              });
        if (all_gender)
            return true;
    }
    return false;
}

// "Elektriker/in", "Analyst:in", "Mitarbeiter*innen", "Fachfrau/-mann", "Assistant·e",
// "employé/e", "Tecnico/a"; the letter before the mark is written in lower case, so "C/E"
// is no gender form.
bool holds_gender_suffix(std::string_view text)
{
    std::size_t offset = 0;
    char32_t previous = U' ';
    while (offset < text.size()) {
        char32_t const mark = unicode::decode_next(text, offset);
        bool const after_lower_letter = unicode::is_alphabetic(previous) && !unicode::is_uppercase(previous);
        previous = mark;
        if (!after_lower_letter || (mark != U'/' && mark != U':' && mark != U'*' && mark != U'_' && mark != U'\u00B7'))
            continue;
        std::size_t start = offset;
        if (start < text.size() && text[start] == '-')
            ++start;
        std::size_t end = start;
        while (end < text.size()) {
            std::size_t next = end;
            if (!unicode::is_alphabetic(unicode::decode_next(text, next)))
                break;
            end = next;
        }
        if (end > start && is_gender_ending(plain_letters(text.substr(start, end - start))))
            return true;
    }
    return false;
}

// "Kauffrau / Kaufmann", "Juristin / Jurist", "Koch/Köchin", "Lehrerin oder Lehrer".
bool holds_gender_pair(std::string_view text)
{
    auto const plain = plain_letters(text);
    auto const words = text::split_at_white_space(plain);
    auto pair_of = [](std::string_view a, std::string_view b) {
        std::size_t common = 0;
        while (common < a.size() && common < b.size() && a[common] == b[common])
            ++common;
        if (common < 3)
            return false;
        auto ends = [](std::string_view word, std::string_view ending) { return word.ends_with(ending); };
        return ends(a, "in") || ends(b, "in") || (ends(a, "frau") && ends(b, "mann"))
            || (ends(a, "mann") && ends(b, "frau")) || ends(a, "euse") || ends(b, "euse") || ends(a, "rice")
            || ends(b, "rice");
    };
    auto letters_of = [](std::string_view word) {
        std::size_t start = 0;
        while (start < word.size() && !(word[start] >= 'a' && word[start] <= 'z'))
            ++start;
        std::size_t end = start;
        while (end < word.size()
            && ((word[end] >= 'a' && word[end] <= 'z') || static_cast<unsigned char>(word[end]) >= 0x80))
            ++end;
        return word.substr(start, end - start);
    };
    for (std::size_t index = 0; index < words.size(); ++index) {
        auto const word = words[index];
        // "Koch/Köchin" in one word.
        if (auto slash = word.find('/'); slash != std::string_view::npos && slash > 0) {
            if (pair_of(letters_of(word.substr(0, slash)), letters_of(word.substr(slash + 1))))
                return true;
        }
        // "Heilpädagogin / Schulischer Heilpädagoge": the other form may follow an adjective.
        if (index + 2 < words.size()) {
            auto const joint = words[index + 1];
            bool const joins = joint == "/" || joint == "oder" || joint == "ou" || joint == "o" || joint == "or";
            for (std::size_t other = index + 2; joins && other < words.size() && other <= index + 3; ++other) {
                if (pair_of(letters_of(word), letters_of(words[other])))
                    return true;
            }
        }
    }
    return false;
}

bool in_list(std::span<std::string_view const> list, std::string_view key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

using EntrySet = std::unordered_set<std::string_view>;

// The entries of the lists as they are written, for the questions every word of an ad asks.
EntrySet entry_set(std::initializer_list<std::span<std::string_view const>> lists)
{
    EntrySet set;
    for (auto list : lists)
        set.insert(list.begin(), list.end());
    return set;
}

bool is_legal_form(std::string_view key)
{
    static EntrySet const forms = entry_set({ word_lists::company_forms(), word_lists::legal_forms() });
    return forms.contains(key);
}

// "Gemeinde", "Alterszentrum", "Primarschule", "Finanzdepartement": a kind of employer,
// alone or as the end of a word.
bool names_organisation(std::string_view key)
{
    // The words of four letters or more filed under their last four, the ends they can be.
    constexpr std::size_t filed_end = 4;
    static EntrySet const words = entry_set({ word_lists::organisation_words() });
    static auto const by_end = [] {
        static EntrySet const whole = entry_set({ word_lists::whole_organisation_words() });
        std::unordered_map<std::string_view, std::vector<std::string_view>> map;
        for (auto word : word_lists::organisation_words()) {
            if (word.size() >= filed_end && !whole.contains(word))
                map[word.substr(word.size() - filed_end)].push_back(word);
        }
        return map;
    }();
    if (words.contains(key))
        return true;
    if (key.size() < filed_end)
        return false;
    auto const filed = by_end.find(key.substr(key.size() - filed_end));
    return filed != by_end.end()
        && std::any_of(filed->second.begin(), filed->second.end(),
            [key](std::string_view word) { return key.size() > word.size() + 2 && key.ends_with(word); });
}

// "Lehrperson", "Pflegefachfrau", "Gruppenleitung": a word that names a position.
bool names_role(std::string_view key)
{
    constexpr std::array<std::string_view, 12> endings { "person", "kraft", "fachmann", "fachfrau", "kauffrau",
        "kaufmann", "leiter", "leiterin", "leitung", "assistent", "assistentin", "mitarbeiterin" };
    return std::any_of(
        endings.begin(), endings.end(), [key](std::string_view ending) { return key.ends_with(ending); });
}

// A word in the form of a person's role: "Koch", "Malerin", "Rezeptionist", "Coiffeuse",
// "Engineer", "Assistente", "Barista", or a trade the vocabulary knows.
bool names_role_by_form(std::string_view title)
{
    static KeySet const trades = [] {
        KeySet set = key_set({ word_lists::skill_keywords() });
        for (auto group : word_lists::related_term_groups())
            set.merge(key_set({ group }));
        return set;
    }();
    constexpr std::array<std::string_view, 32> endings { "er", "erin", "in", "eur", "euse", "ist", "istin", "iste",
        "ista", "ent", "entin", "ente", "ant", "antin", "ante", "or", "ore", "ice", "rice", "person", "kraft", "mann",
        "frau", "leiter", "leitung", "assistenz", "helfer", "meister", "chef", "ier", "iere", "aire" };
    auto const runs = runs_of(title);
    return std::any_of(runs.begin(), runs.end(), [&](LineRun const& run) {
        if (is_filler(run.key) || run.key.size() < 4)
            return false;
        return trades.contains(run.key) || names_role(run.key)
            || std::any_of(endings.begin(), endings.end(), [&](std::string_view ending) {
                   return run.key.size() > ending.size() + 2 && run.key.ends_with(ending);
               });
    });
}

bool is_place(std::string_view key)
{
    static EntrySet const places = entry_set({ word_lists::place_names(), word_lists::swiss_places() });
    return places.contains(key);
}

// The employer's name: a legal form, or a kind of employer and no position.
bool is_employer_line(AdLine const& line)
{
    auto const& runs = line.runs();
    bool employer = std::any_of(runs.begin(), runs.end(),
        [](LineRun const& run) { return is_legal_form(run.key) || names_organisation(run.key); });
    for (std::size_t index = 0; index < runs.size() && !employer; ++index)
        employer = is_partnership_form(line, index);
    if (!employer || names_position(line.trimmed()))
        return false;
    return std::none_of(runs.begin(), runs.end(), [](LineRun const& run) { return names_role(run.key); });
}

bool is_place_line(AdLine const& line)
{
    auto const& runs = line.runs();
    bool any_place = false;
    for (auto const& run : runs) {
        if (is_place(run.key))
            any_place = true;
        else if (!is_filler(run.key))
            return false;
    }
    return any_place;
}

// Removes code points out of `set` from the start (or the end) of the text.
std::string_view strip_start(std::string_view text, std::u32string_view set)
{
    while (!text.empty()) {
        std::size_t offset = 0;
        char32_t code_point = unicode::decode_next(text, offset);
        if (set.find(code_point) == std::u32string_view::npos)
            break;
        text.remove_prefix(offset);
    }
    return text;
}

std::string_view strip_end(std::string_view text, std::u32string_view set)
{
    while (!text.empty()) {
        // Step back to the start of the last code point.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4)
            --start;
        std::size_t offset = start;
        char32_t code_point = unicode::decode_next(text, offset);
        if (offset != text.size())
            code_point = U'\uFFFD';
        if (set.find(code_point) == std::u32string_view::npos)
            break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::string_view cut_at(std::string_view text, std::string_view mark)
{
    auto const position = text.find(mark);
    return position == std::string_view::npos ? text : text.substr(0, position);
}

// The part of a line that names the position: without its gender note, its tagline
// (" – Quereinsteigende willkommen", " | Pensum 60–80 %") and its workload.
std::string_view without_additions(std::string_view title)
{
    title = cut_at(title, "(");
    for (std::string_view tagline :
        { " \xE2\x80\x93 ", " \xE2\x80\x94 ", " | ", " \xC2\xB7 ", " - ", " \xE2\x80\xA2 " })
        title = cut_at(title, tagline);
    if (auto workload = workload_start(title))
        title = title.substr(0, *workload);
    return unicode::trim(title);
}

// The marks after the position ("Koch –", "Koch |") and a workload written without its
// "%" ("Koch 80-100"). A figure that belongs to the name stays: one written onto a letter
// ("Kat. C1") or one that is no share of a full-time post ("Microsoft 365").
std::string_view without_trailing_marks(std::string_view title)
{
    auto const stripped = strip_end(title, U" %0123456789\u2013-|,:\u00B7");
    auto const tail = title.substr(stripped.size());
    auto const first_digit = std::find_if(tail.begin(), tail.end(), is_ascii_digit);
    if (first_digit == tail.end())
        return stripped;
    bool const onto_letter = first_digit == tail.begin() && !stripped.empty();
    bool share = true;
    for (auto const& run : runs_of(tail))
        share = share && run.key.size() <= 3 && std::stoi(run.key) <= 100;
    if (share && !onto_letter)
        return stripped;
    return strip_end(title, U" %\u2013-|,:\u00B7");
}

std::string_view position_part(std::string_view title)
{
    title = strip_start(without_additions(title), U" #*-\u2022");
    // The number of an item of a list of positions: "1. Koch/Köchin", "2) Servicemitarbeiter/in".
    auto const digits = title.find_first_not_of("0123456789");
    if (digits > 0 && digits <= 2 && digits + 1 < title.size() && (title[digits] == '.' || title[digits] == ')')
        && title[digits + 1] == ' ')
        title = unicode::trim(title.substr(digits + 1));
    title = without_trailing_marks(title);
    // A word that only led to the workload ("à 80 %", "al 100 %", "zu 100 %"): a function
    // word written small. A capital is a part of the name ("Kat. C").
    while (true) {
        title = unicode::trim(title);
        auto const blank = title.find_last_of(' ');
        if (blank == std::string_view::npos)
            break;
        auto const last = title.substr(blank + 1);
        if (starts_upper_case(last) || !is_function_word(word_key(last)))
            break;
        title = title.substr(0, blank);
    }
    return unicode::trim(title);
}

// After "suchen wir per sofort eine/n", "nous recherchons un·e": the words that come
// before the position are dates, articles and adjectives, none of them written as a noun.
std::optional<std::string_view> after_search_phrase(AdLine const& line)
{
    auto const& runs = line.runs();
    std::optional<RunSpan> found;
    for (auto phrase : word_lists::search_phrases()) {
        auto span = find_phrase(runs, phrase);
        if (span && is_employer_search(runs, *span) && (!found || span->last > found->last))
            found = span;
    }
    if (!found)
        return std::nullopt;
    auto const text = line.text();
    for (std::size_t index = found->last + 1; index < runs.size(); ++index) {
        auto const surface = text.substr(runs[index].start, runs[index].end - runs[index].start);
        bool const leads_in = is_filler(runs[index].key) || !starts_upper_case(surface)
            || unicode::code_point_count(surface) < 2 || in_list(word_lists::date_and_amount_words(), runs[index].key);
        if (!leads_in)
            return text.substr(runs[index].start);
    }
    return std::string_view {};
}

// "Koch/Köchin gesucht", "Servicefachangestellte per sofort gesucht": the passive search
// follows the position it names.
std::optional<std::string_view> before_postposed_search(AdLine const& line)
{
    auto const& runs = line.runs();
    if (runs.size() < 2 || runs.back().key != "gesucht")
        return std::nullopt;
    std::size_t end = runs.size() - 1;
    while (end > 0 && (is_filler(runs[end - 1].key) || in_list(word_lists::date_and_amount_words(), runs[end - 1].key)))
        --end;
    if (end == 0)
        return std::nullopt;
    return unicode::trim(line.text().substr(0, runs[end - 1].end));
}

// The line says nothing but a heading that introduces the employer or the job.
// A header may name it twice, in two languages: "Offerta di lavoro / Stellenangebot".
bool is_introduction_heading(AdLine const& line)
{
    auto const& runs = line.runs();
    auto const headings = word_lists::introduction_headings();
    std::size_t at = 0;
    while (at < runs.size()) {
        std::size_t longest = 0;
        for (auto heading : headings) {
            auto const words = runs_of(heading);
            if (words.size() <= longest || at + words.size() > runs.size())
                continue;
            bool const same = std::equal(words.begin(), words.end(), runs.begin() + static_cast<std::ptrdiff_t>(at),
                [](LineRun const& a, LineRun const& b) { return a.key == b.key; });
            if (same)
                longest = words.size();
        }
        if (longest == 0)
            return false;
        at += longest;
    }
    return !runs.empty();
}

// The title stands in the head of the ad, which ends at the first heading of one of its
// parts: the tasks, the profile, the offer, the contact. A heading that introduces the
// employer or the job ("Über uns", "Die Stelle"), the line that leads to the title ("We
// are looking for a") and a sentence ("Wir freuen uns auf Sie.") do not end it.
bool ends_head(AdLine const& line)
{
    if (line.trimmed().empty() || line_role(line) == LineRole::Text || after_search_phrase(line).has_value())
        return false;
    char const last = line.trimmed().back();
    if (last == '.' || last == '!' || last == '?')
        return false;
    return !holds_phrase(line.runs(), word_lists::introduction_headings());
}

bool says_something(std::string_view title)
{
    auto const runs = runs_of(title);
    return std::any_of(runs.begin(), runs.end(), [](LineRun const& run) {
        return !is_filler(run.key) && !std::all_of(run.key.begin(), run.key.end(), is_ascii_digit);
    });
}

// The position that a sentence names after its search: "Für die Filiale Grüze suchen wir eine
// Detailhandelsfachfrau oder einen Detailhandelsfachmann EFZ für 80 %.", "Join us as Claims
// Handler Motor at 80–100 % in our Nyon office.", "… met au concours, pour le 1er mars, un poste
// de secrétaire communal·e", "cerchiamo un magazziniere a tempo pieno". It starts after the
// first indefinite article near the search (and after "poste de"), or else at the first word
// that is no function word, date or figure, and ends before a mark, a figure or a small word
// that does not stand inside a position's name ("für", "à", "at", "a tempo"); the article
// after "oder" falls away. None unless the words name a role or a position by their form.
std::optional<std::string> title_in_sentence(std::string_view sentence)
{
    static PhraseSet const search_set = PhraseSet::of({ word_lists::search_phrases() });
    static KeySet const articles = key_set({ word_lists::indefinite_articles() });
    static KeySet const position_nouns = key_set({ word_lists::position_words() });
    static KeySet const joints = key_set({ word_lists::title_joints() });
    static KeySet const or_words = key_set({ std::initializer_list<std::string_view> { "oder", "ou", "o", "or" } });
    constexpr std::size_t furthest_article = 14;
    constexpr std::size_t most_title_words = 8;

    AdLine const line(sentence);
    auto const& runs = line.runs();
    auto found = search_set.first_match(runs);
    while (found && !is_employer_search(runs, found->span))
        found = search_set.first_match(runs, found->span.first + 1);
    if (!found)
        return std::nullopt;
    auto const text = line.text();
    auto surface
        = [&](std::size_t index) { return text.substr(runs[index].start, runs[index].end - runs[index].start); };
    auto gap_before
        = [&](std::size_t index) { return text.substr(runs[index - 1].end, runs[index].start - runs[index - 1].end); };
    // The run is written onto the one before it: the "e" of "communal·e", the "in" of "Koch/in".
    auto attached = [&](std::size_t index) {
        auto const gap = gap_before(index);
        return !gap.empty() && gap.find_first_of(" \t") == std::string_view::npos
            && gap.find_first_of(",.;!?") == std::string_view::npos;
    };
    auto is_date = [&](std::size_t index) {
        auto const& key = runs[index].key;
        return in_list(word_lists::date_and_amount_words(), key) || is_ascii_digit(key.front());
    };
    // The point of a date ("per 1. April") or an abbreviation ends no clause.
    auto ends_clause_before = [&](std::size_t index) {
        auto const gap = gap_before(index);
        if (gap.find_first_of(";:!?") != std::string_view::npos)
            return true;
        auto const& before = runs[index - 1].key;
        return gap.find('.') != std::string_view::npos && !is_ascii_digit(before.front())
            && !in_list(word_lists::abbreviations(), before);
    };
    // "met au concours, pour le 1er mars 2027 ou une date à convenir, un poste de …": the
    // clause between commas after the search is its date.
    std::size_t after_search = found->span.last + 1;
    if (after_search < runs.size() && gap_before(after_search).find(',') != std::string_view::npos) {
        for (std::size_t index = after_search + 1; index < runs.size(); ++index) {
            if (gap_before(index).find(',') != std::string_view::npos) {
                after_search = index;
                break;
            }
        }
    }
    std::optional<std::size_t> begin;
    bool article = false;
    for (std::size_t index = after_search; index < runs.size() && index < after_search + furthest_article; ++index) {
        if (index > after_search && ends_clause_before(index))
            break;
        // The article as written: "à" is no "a".
        if (articles.contains(runs[index].key) && surface(index) == runs[index].key && !attached(index)) {
            begin = index + 1;
            article = true;
            break;
        }
    }
    if (!begin) {
        std::size_t index = after_search;
        while (
            index < runs.size() && (is_function_word(runs[index].key) || is_date(index) || surface(index).size() < 2))
            ++index;
        begin = index;
    }
    std::size_t first = *begin;
    // "eine/n", "un·e": the ending of the article; "un poste de", "a role as".
    while (first < runs.size() && attached(first))
        ++first;
    if (first + 1 < runs.size() && position_nouns.contains(runs[first].key)
        && (joints.contains(runs[first + 1].key) || runs[first + 1].key == "as" || runs[first + 1].key == "als")) {
        first += 2;
        article = true;
    }
    // "a motivated Warehouse Operative": an English adjective before the capitalised name;
    // a German one is part of it ("kaufmännische Angestellte").
    if (language_of(runs) == Language::English) {
        std::size_t capital = first;
        while (capital < runs.size() && capital < first + 3 && !starts_upper_case(surface(capital)))
            ++capital;
        if (capital < runs.size() && capital < first + 3 && starts_upper_case(surface(capital)))
            first = capital;
    }
    if (first >= runs.size() || ends_clause_before(first)
        || (!starts_upper_case(surface(first)) && is_function_word(runs[first].key)))
        return std::nullopt;

    std::size_t end = first;
    std::size_t words = 0;
    std::vector<std::size_t> dropped;
    // The small words that a joint leads over ("la" of "de la").
    std::size_t led_until = first;
    for (std::size_t index = first; index < runs.size(); ++index) {
        if (index > first && attached(index)) {
            end = index + 1;
            continue;
        }
        if (index > first && gap_before(index).find_first_of(",.;:!?()") != std::string_view::npos)
            break;
        auto const& key = runs[index].key;
        if (is_date(index))
            break;
        bool const small
            = (is_function_word(key) || articles.contains(key) || joints.contains(key)) && !is_capitals(surface(index));
        if (small && articles.contains(key) && index > first && or_words.contains(runs[index - 1].key)) {
            dropped.push_back(index);
            continue;
        }
        if (small && index < led_until) {
            end = index + 1;
            continue;
        }
        if (small) {
            // A joint goes on to a word of the name, over the articles after it: "de
            // l'enfance", "oder einen Detailhandelsfachmann"; not to a date ("de suite").
            std::size_t next = index + 1;
            while (next < runs.size() && next < index + 3
                && (is_function_word(runs[next].key) || articles.contains(runs[next].key)))
                ++next;
            bool const next_names = next < runs.size() && !is_date(next)
                && gap_before(next).find_first_of(",.;:!?()") == std::string_view::npos;
            if (!joints.contains(key) || !next_names)
                break;
            led_until = next;
        }
        if (++words > most_title_words)
            return std::nullopt;
        end = index + 1;
    }
    if (end == first)
        return std::nullopt;
    // Small words at the end name nothing: "Koch und".
    while (end > first + 1 && is_function_word(runs[end - 1].key) && !attached(end - 1))
        --end;
    std::string title;
    std::size_t at = runs[first].start;
    for (auto index : dropped) {
        if (index >= end)
            break;
        title += text.substr(at, runs[index].start - at);
        at = index + 1 < runs.size() ? runs[index + 1].start : runs[index].end;
    }
    title += text.substr(at, runs[end - 1].end - at);
    auto const position = position_part(title);
    // After an article the search names its position whatever its words; without one they
    // name a role or a position by their form.
    if (unicode::code_point_count(position) < 3 || !says_something(position)
        || !(article || names_role_by_form(position) || names_position(position)))
        return std::nullopt;
    return unicode::repair_utf8(position);
}

// "Domaine des Moilles, Salquenen – employé·e viticole (100 %)": the employer's line before a
// dash, and the position after it.
std::optional<std::string_view> after_employer(std::string_view trimmed)
{
    for (std::string_view dash : { " \xE2\x80\x93 ", " \xE2\x80\x94 ", " - ", " | " }) {
        auto const at = trimmed.find(dash);
        if (at == std::string_view::npos)
            continue;
        AdLine const before(trimmed.substr(0, at));
        auto const after = unicode::trim(trimmed.substr(at + dash.size()));
        if (!after.empty() && !names_position(before.trimmed()) && (is_employer_line(before) || is_place_line(before)))
            return after;
    }
    return std::nullopt;
}

// "Il Municipio di Bellinzona apre il concorso per l'assunzione di un/a", "Wir suchen dich
// als eine/n": a line that ends with an indefinite article leads to the position on the next
// line and names none itself.
bool ends_with_article(AdLine const& line)
{
    static KeySet const articles = key_set({ word_lists::indefinite_articles() });
    auto const& runs = line.runs();
    auto const text = line.text();
    std::size_t last = runs.size();
    while (last > 1) {
        auto const gap = text.substr(runs[last - 2].end, runs[last - 1].start - runs[last - 2].end);
        // The ending of a gender form written onto the article: "un/a", "eine/n", "un·e".
        if (gap.empty() || gap.find_first_of(" \t,;:.") != std::string_view::npos)
            break;
        --last;
    }
    if (last == 0 || !articles.contains(runs[last - 1].key) || (last == 1 && runs.size() == 1))
        return false;
    auto const after = unicode::trim(text.substr(runs.back().end));
    return after.empty() || after == ":" || after == ")";
}

std::optional<std::string> title_of(AdLine const& line, bool position_line)
{
    if (ends_with_article(line))
        return std::nullopt;
    if (auto const position = after_employer(line.trimmed())) {
        AdLine const rest(*position);
        return title_of(rest, position_line && names_position(rest.trimmed()));
    }
    constexpr std::size_t maximum_plain_title = 56;
    auto const trimmed = line.trimmed();
    if (trimmed.empty())
        return std::nullopt;
    char const last = trimmed.back();
    if (last == '.' || last == '!' || last == '?')
        return std::nullopt;
    std::string const folded = text::fold_umlauts(trimmed);
    auto const rest = after_search_phrase(line);
    // The search names its position on its own line after a colon ("Wir suchen: Chauffeur
    // Kat. C") or by its form ("Wir suchen eine/n Koch/Köchin"); otherwise it leads to the
    // next line.
    bool const searches = rest && !rest->empty();
    bool const names_sought = searches && (position_line || !label_of(trimmed).empty());
    auto const skip_prefixes = word_lists::job_title_skip_prefixes();
    if (!names_sought && std::any_of(skip_prefixes.begin(), skip_prefixes.end(), [&](std::string_view prefix) {
            return std::string_view(folded).starts_with(prefix);
        }))
        return std::nullopt;
    // A label leads to its value: "Per sofort gesucht: Elektroinstallateur EFZ" is the search,
    // "Lehrstelle 2027: Lernende/r Logistiker/in EFZ" names the position by its form; any
    // other label ("Arbeitsort: Bern") names no position.
    std::optional<std::string_view> labelled;
    if (auto const label = label_of(trimmed); !label.empty()) {
        if (!searches) {
            auto const value = unicode::trim(trimmed.substr(trimmed.find(':') + 1));
            if (!names_position(value))
                return std::nullopt;
            labelled = value;
        }
    }
    // A heading that introduces the job ("Offene Stelle", "Stellenangebot") names none.
    if (!position_line && is_introduction_heading(line))
        return std::nullopt;

    std::string_view title = trimmed;
    if (labelled) {
        title = *labelled;
    } else if (auto const before = before_postposed_search(line)) {
        title = *before;
    } else if (rest) {
        // "Wir suchen per sofort oder nach Vereinbarung dich als" leads to the next line.
        if (!names_sought)
            return std::nullopt;
        title = *rest;
    } else if (!position_line && (line_role(line) != LineRole::Text || is_employer_line(line) || is_place_line(line))) {
        return std::nullopt;
    }
    // A long line that names no position by its form is a sentence, whatever it lacks.
    if (!position_line && unicode::code_point_count(without_additions(title)) >= maximum_plain_title)
        return std::nullopt;
    auto const position = position_part(title);
    // The title is shown as it stands in the ad; bytes that are no UTF-8 become U+FFFD so
    // that the report is always valid text.
    if (unicode::code_point_count(position) < 3 || !says_something(position))
        return std::nullopt;
    return unicode::repair_utf8(position);
}

// "8050 Zürich", "CH-6900 Lugano", "Schaffhauserstrasse 310, 8050 Zürich": four figures
// before a place; a year before a capitalised word ("2026 Führung …") is none. `street`
// tells whether the line names a street.
bool is_postal_code(AdLine const& line, std::size_t index, bool street)
{
    auto const& runs = line.runs();
    auto const& key = runs[index].key;
    if (key.size() != 4 || key[0] == '0' || !std::all_of(key.begin(), key.end(), is_ascii_digit)
        || index + 1 >= runs.size())
        return false;
    if (!starts_upper_case(line.text().substr(runs[index + 1].start)))
        return false;
    bool const swiss_prefix = index > 0 && runs[index - 1].key == "ch";
    return street || swiss_prefix || runs.size() <= 6 || is_place(runs[index + 1].key);
}

// The run is a word of its own, not the end of "Fachmann/-frau".
bool stands_alone(AdLine const& line, std::size_t index)
{
    auto const start = line.runs()[index].start;
    if (start == 0)
        return true;
    char const before = line.text()[start - 1];
    return before != '-' && before != '/' && before != '*' && before != ':' && before != '_';
}

// "Dorfstrasse 12", "Bahnhofplatz 3": a street of an address, before its number.
bool is_street(AdLine const& line, std::size_t index)
{
    auto const& runs = line.runs();
    return text::names_street(runs[index].key) && index + 1 < runs.size()
        && is_ascii_digit(runs[index + 1].key.front());
}

bool label_names_place(std::string_view label)
{
    constexpr std::array<std::string_view, 16> place_labels { "arbeitsort", "standort", "ort", "einsatzort",
        "dienstort", "arbeitsplatz", "lieu de travail", "lieu", "luogo di lavoro", "luogo", "sede", "location",
        "workplace", "place of work", "work location", "region" };
    auto const key = word_key(label);
    return std::find(place_labels.begin(), place_labels.end(), key) != place_labels.end();
}

}

namespace {

bool place_order(AdNames::Place const& a, AdNames::Place const& b)
{
    return a.line < b.line || (a.line == b.line && a.start < b.start);
}

}

bool AdNames::names_person_at(std::size_t line, std::size_t start) const
{
    return std::binary_search(persons.begin(), persons.end(), Place { line, start }, place_order);
}

bool AdNames::names_person_in(std::size_t line) const
{
    auto const first = std::lower_bound(persons.begin(), persons.end(), Place { line, 0 }, place_order);
    return first != persons.end() && first->line == line;
}

bool AdNames::names_person_within(std::size_t line, std::size_t begin, std::size_t end) const
{
    auto const first = std::lower_bound(persons.begin(), persons.end(), Place { line, begin }, place_order);
    return first != persons.end() && first->line == line && first->start < end;
}

bool AdNames::is_name_line(std::size_t line) const
{
    return std::find(name_lines.begin(), name_lines.end(), line) != name_lines.end();
}

bool names_position(std::string_view line)
{
    return workload_start(line).has_value() || holds_gender_group(line) || holds_gender_suffix(line)
        || holds_gender_pair(line);
}

JobTitle read_job_title(AdText const& ad)
{
    // The head of the ad: its lines up to the first heading of one of its parts, within its
    // first lines.
    constexpr std::size_t furthest_head_line = 30;
    std::vector<AdLine> head;
    std::size_t text_lines = 0;
    for (std::size_t index = 0; index < ad.line_count(); ++index) {
        if (!ad.is_blank(index) && ++text_lines > furthest_head_line)
            break;
        // A title stands at the start of its line: a line of a megabyte is read no further.
        constexpr std::size_t longest_title_line = 2000;
        head.emplace_back(unicode::prefix_code_points(ad.line(index), longest_title_line));
        // The heading of the first of several positions names it: "Stelle 1: Koch/Köchin".
        if (ad.is_heading(index) && ad.part(index) == AdPart::Position)
            break;
        bool const part_heading = ad.is_heading(index) && ad.part(index) != AdPart::Introduction
            && ad.part(index) != AdPart::About && !after_search_phrase(head.back()).has_value();
        if (part_heading || ends_head(head.back())) {
            head.pop_back();
            break;
        }
    }
    // An item of a list says what the job asks or gives ("- 3 Jahre Erfahrung als Koch"); a
    // single bulleted line may be the title ("• Koch EFZ – 100 %").
    auto next_is_item = [&](std::size_t index, bool forward) {
        while (forward ? index + 1 < head.size() : index > 0) {
            index = forward ? index + 1 : index - 1;
            if (!head[index].trimmed().empty())
                return head[index].is_list_item();
        }
        return false;
    };
    auto previous_line_leads_to_title = [&](std::size_t index) {
        while (index > 0) {
            --index;
            if (!head[index].trimmed().empty())
                return after_search_phrase(head[index]).has_value();
        }
        return false;
    };
    // A list right after "Wir suchen:" names the positions sought; its first item is the title.
    auto item_of_a_list = [&](std::size_t index) {
        if (!head[index].is_list_item())
            return false;
        bool const item_before = next_is_item(index, false);
        if (!item_before && previous_line_leads_to_title(index))
            return false;
        return item_before || next_is_item(index, true);
    };
    // A line that names a position by its workload or gender form wins over a plain line
    // above it (the employer's name, a place).
    for (std::size_t index = 0; index < head.size(); ++index) {
        if (item_of_a_list(index) || !names_position(head[index].trimmed()))
            continue;
        if (auto title = title_of(head[index], true))
            return { std::move(*title), index };
    }
    // Among the plain lines, one that names a role ("Koch", "Rezeptionist", "Engineer") wins
    // over a name before it ("Café Frieden", "Weingut Schlossberg").
    std::optional<std::string> first;
    for (std::size_t index = 0; index < head.size(); ++index) {
        if (item_of_a_list(index))
            continue;
        auto title = title_of(head[index], false);
        if (!title)
            continue;
        if (names_role_by_form(*title))
            return { std::move(*title), std::nullopt };
        if (!first)
            first = std::move(title);
    }
    // The first sentence of the head that names the position after its search, among its
    // first sentences.
    constexpr std::size_t furthest_sentence = 12;
    std::size_t sentences = 0;
    for (std::size_t index = 0; index < head.size() && sentences < furthest_sentence; ++index) {
        auto const& line = head[index];
        if (line.is_list_item() || line.trimmed().empty())
            continue;
        for (auto sentence : sentences_of(line.text())) {
            if (++sentences > furthest_sentence)
                break;
            if (auto title = title_in_sentence(sentence))
                return { std::move(*title), std::nullopt };
        }
    }
    return { first.value_or(std::string {}), std::nullopt };
}

std::string detect_job_title(std::string_view job) { return AdText(job).title(); }

AdNames names_in_ad(AdText const& ad)
{
    AdNames names;
    std::vector<std::string_view> lines;
    lines.reserve(ad.line_count());
    for (std::size_t index = 0; index < ad.line_count(); ++index)
        lines.push_back(ad.line(index));
    auto const& title = ad.title();
    auto const first_names = key_set({ word_lists::first_names(), word_lists::more_first_names() });
    auto const salutations = key_set({ word_lists::salutations() });
    // Words after which a place is named: "Region Thun", "Kanton Basel-Stadt", "Città di Locarno".
    constexpr std::array<std::string_view, 12> region_list { "region", "raum", "kanton", "bezirk", "stadt", "gemeinde",
        "canton", "ville", "cantone", "citta", "comune", "commune" };
    auto const region_words = key_set({ region_list });

    auto add_place = [&](std::string const& key) {
        names.names.insert(key);
        names.places.insert(key);
    };
    // The capitalised runs of a text from run `from` on, at most `count`, stopping at the
    // first one that is not capitalised (function words such as "di" may stand between).
    auto capitalised_runs_from = [](AdLine const& line, std::size_t from, std::size_t count) {
        std::vector<LineRun> found;
        auto const& runs = line.runs();
        for (std::size_t index = from; index < runs.size() && found.size() < count; ++index) {
            auto const surface = line.text().substr(runs[index].start, runs[index].end - runs[index].start);
            auto const gap = line.text().substr(runs[index - 1].end, runs[index].start - runs[index - 1].end);
            if (!found.empty() && !unicode::is_blank(gap) && gap != "-")
                break;
            if (starts_upper_case(surface))
                found.push_back(runs[index]);
            else if (!is_filler(runs[index].key) || !found.empty())
                break;
        }
        return found;
    };
    auto capitalised_from = [&](AdLine const& line, std::size_t from, std::size_t count) {
        std::vector<std::string> keys;
        for (auto const& run : capitalised_runs_from(line, from, count))
            keys.push_back(run.key);
        return keys;
    };

    names.title_line = ad.title_line();

    // The head of the ad: the lines around the title before the first heading.
    std::size_t non_blank = 0;
    bool title_seen = false;
    std::size_t after_title = 0;
    for (std::size_t line_index = 0; line_index < lines.size(); ++line_index) {
        auto const line = lines[line_index];
        AdLine const ad_line(line);
        if (ad_line.trimmed().empty())
            continue;
        if (++non_blank > 8 || line_role(ad_line) != LineRole::Text)
            break;
        bool const is_title_line
            = !title.empty() && !title_seen && ad_line.trimmed().find(title) != std::string_view::npos;
        if (is_title_line) {
            title_seen = true;
            continue;
        }
        if (title_seen && ++after_title > 2)
            break;
        if (!label_of(ad_line.trimmed()).empty() || ad_line.is_list_item())
            continue;
        auto const& runs = ad_line.runs();
        std::size_t content = 0;
        bool all_capitalised = true;
        for (auto const& run : runs) {
            if (is_filler(run.key) || std::all_of(run.key.begin(), run.key.end(), is_ascii_digit)
                || in_list(word_lists::work_arrangement_words(), run.key))
                continue;
            ++content;
            all_capitalised = all_capitalised && starts_upper_case(line.substr(run.start, run.end - run.start));
        }
        // The employer's name, or a short line of names beside the title ("Thun", "Spital
        // Zimmerberg | Horgen"); a sentence is neither.
        std::size_t const filler = runs.size() - content;
        bool const employer = runs.size() <= 8 && filler <= 3 && is_employer_line(ad_line);
        bool const names_line = employer || (content > 0 && content <= 5 && filler <= 2 && all_capitalised);
        if (!names_line || ad_line.trimmed().ends_with('.'))
            continue;
        if (employer)
            names.name_lines.push_back(line_index);
        for (auto const& run : runs) {
            auto const surface = line.substr(run.start, run.end - run.start);
            if (!starts_upper_case(surface) || is_filler(run.key) || is_legal_form(run.key)
                || in_list(word_lists::organisation_words(), run.key)
                || (!employer && in_list(word_lists::skill_keywords(), run.key)))
                continue;
            if (is_place(run.key))
                add_place(run.key);
            else
                names.names.insert(run.key);
        }
    }

    for (std::size_t line_index = 0; line_index < lines.size(); ++line_index) {
        auto const line = lines[line_index];
        AdLine const ad_line(line);
        auto const& runs = ad_line.runs();
        auto add_persons = [&](std::size_t from, std::size_t count) {
            for (auto const& run : capitalised_runs_from(ad_line, from, count))
                names.persons.push_back({ line_index, run.start });
        };
        if (auto label = label_of(ad_line.trimmed()); !label.empty() && label_names_place(label)) {
            auto const colon = line.find(':');
            for (auto const& run : runs) {
                if (run.start > colon && starts_upper_case(line.substr(run.start, run.end - run.start))
                    && !is_filler(run.key))
                    add_place(run.key);
            }
        }
        bool const street
            = std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return text::names_street(run.key); });
        for (std::size_t index = 0; index < runs.size(); ++index) {
            auto const& key = runs[index].key;
            if ((is_postal_code(ad_line, index, street)) || region_words.contains(key)) {
                for (auto const& place : capitalised_from(ad_line, index + 1, 2))
                    add_place(place);
            } else if (is_street(ad_line, index)) {
                names.names.insert(key);
            } else if (salutations.contains(key) && stands_alone(ad_line, index)
                && !is_capitals(line.substr(runs[index].start, runs[index].end - runs[index].start))) {
                add_persons(index + 1, 3);
            } else if (first_names.contains(key)) {
                add_persons(index + 1, 1);
            }
        }
    }
    // In the order of the text, for the look-ups by place.
    std::sort(names.persons.begin(), names.persons.end(), place_order);
    return names;
}

bool names_employer(AdLine const& line) { return is_employer_line(line); }

bool names_address(AdLine const& line)
{
    auto const& runs = line.runs();
    bool const street
        = std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return text::names_street(run.key); });
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (is_street(line, index))
            return true;
        // A postal code of an address: beside a street, after "CH-" or before a known place.
        bool const known_place = index + 1 < runs.size() && is_place(runs[index + 1].key);
        bool const swiss_prefix = index > 0 && runs[index - 1].key == "ch";
        if ((street || known_place || swiss_prefix) && is_postal_code(line, index, street))
            return true;
    }
    return false;
}

bool is_partnership_form(AdLine const& line, std::size_t index)
{
    auto const& runs = line.runs();
    if (index == 0 || index >= runs.size() || (runs[index].key != "co" && runs[index].key != "cie"))
        return false;
    auto const& run = runs[index];
    auto const& before = runs[index - 1];
    return starts_upper_case(line.text().substr(run.start, run.end - run.start))
        && unicode::trim(line.text().substr(before.end, run.start - before.end)) == "&";
}

bool is_company_form(std::string_view key) { return is_legal_form(key); }

bool is_kind_of_employer(std::string_view key) { return names_organisation(key); }

bool is_place_name(std::string_view key) { return is_place(key); }

bool names_only_places(AdLine const& line) { return is_place_line(line); }

}
