#include "ats/ad_parts.h"

#include "ats/ad_employer.h"
#include "ats/ad_header.h"
#include "ats/function_words.h"
#include "ats/part_words.h"
#include "ats/requested_documents.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>

namespace merovant::ats {

namespace {

struct PartWords {
    // Each kind of phrase of the four languages in one set, so that a line is read once for
    // all of them; the part of each phrase by its number.
    PhraseSet heading_kinds;
    std::vector<AdPart> heading_parts;
    PhraseSet openings;
    std::vector<AdPart> opening_parts;
    struct Verb {
        std::string subject;
        bool capitalised;
        bool named;
    };
    PhraseSet verbs;
    std::vector<Verb> verb_subjects;
    KeySet continuation;
    // Months, weekdays and seasons: "15. Januar" after a line break is a date, no item.
    KeySet dates;
    KeySet leads;
    KeySet positions;
    PhraseSet offer_words;
    PhraseSet search_phrases;
    PhraseSet optional_markers;
    std::vector<std::vector<std::string>> contact_phrases;
};

std::vector<std::string_view> words_of(std::string_view phrase)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < phrase.size();) {
        auto const blank = std::min(phrase.find(' ', start), phrase.size());
        if (blank > start)
            words.push_back(phrase.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

PartWords make_part_words()
{
    PartWords words;
    std::vector<std::vector<std::string_view>> phrases;
    for (auto table : { word_lists::german_heading_kinds(), word_lists::french_heading_kinds(),
             word_lists::italian_heading_kinds(), word_lists::english_heading_kinds() }) {
        for (auto const& row : table) {
            phrases.push_back(words_of(row.phrase));
            words.heading_parts.push_back(row.part);
        }
    }
    words.heading_kinds = PhraseSet(std::move(phrases));
    phrases = {};
    for (auto table : { word_lists::german_paragraph_openings(), word_lists::french_paragraph_openings(),
             word_lists::italian_paragraph_openings(), word_lists::english_paragraph_openings() }) {
        for (auto const& row : table) {
            phrases.push_back(words_of(row.phrase));
            words.opening_parts.push_back(row.part);
        }
    }
    words.openings = PhraseSet(std::move(phrases));
    phrases = {};
    for (auto table : { word_lists::german_candidate_verbs(), word_lists::french_candidate_verbs(),
             word_lists::italian_candidate_verbs(), word_lists::english_candidate_verbs() }) {
        for (auto const& row : table) {
            phrases.push_back(words_of(row.verb));
            words.verb_subjects.push_back({ std::string(row.subject), row.capitalised, row.named });
        }
    }
    words.verbs = PhraseSet(std::move(phrases));
    words.continuation = key_set({ word_lists::german_continuation_words(), word_lists::french_continuation_words(),
        word_lists::italian_continuation_words(), word_lists::english_continuation_words() });
    words.dates = key_set({ word_lists::date_and_amount_words() });
    words.leads = key_set({ word_lists::requirement_heading_leads(), word_lists::heading_interrogatives() });
    words.positions = key_set({ word_lists::position_words() });
    words.offer_words = PhraseSet::of({ word_lists::german_offer_words(), word_lists::french_offer_words(),
        word_lists::italian_offer_words(), word_lists::english_offer_words() });
    words.search_phrases = PhraseSet::of({ word_lists::search_phrases() });
    words.optional_markers = PhraseSet::of({ word_lists::optional_markers(), word_lists::forward_optional_markers(),
        word_lists::backward_optional_markers() });
    for (auto phrase : word_lists::contact_phrases()) {
        auto& contact = words.contact_phrases.emplace_back();
        for (auto& run : runs_of(phrase))
            contact.push_back(std::move(run.key));
    }
    return words;
}

PartWords const& part_words()
{
    static PartWords const instance = make_part_words();
    return instance;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digits(std::string_view key) { return !key.empty() && std::all_of(key.begin(), key.end(), is_ascii_digit); }

// The line starts with a day and its month ("15. Januar 2027"), which looks like an item of a
// numbered list and is not one.
bool starts_with_date(AdLine const& line, KeySet const& dates)
{
    auto const& runs = line.runs();
    return runs.size() >= 2 && is_digits(runs[0].key) && dates.contains(runs[1].key);
}

// The trimmed line ends a sentence or a label: ".", "!", "?", ":" or ";", but not the point of
// an abbreviation ("inkl.", "Kat.", "mind.") or of a single letter.
bool ends_sentence(std::string_view trimmed)
{
    if (trimmed.empty())
        return true;
    char const last = trimmed.back();
    if (last == '!' || last == '?' || last == ':' || last == ';')
        return true;
    if (last != '.')
        return false;
    auto const blank = trimmed.find_last_of(" (");
    auto const piece = trimmed.substr(blank == std::string_view::npos ? 0 : blank + 1);
    auto const word = word_key(piece);
    auto const letters = std::count_if(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // "80 %.", "2027.": a figure or a mark ends the sentence; "per 1." leads to its month.
    constexpr std::size_t longest_day = 3;
    if (letters == 0)
        return piece.size() > longest_day || !std::all_of(piece.begin(), piece.end() - 1, is_ascii_digit);
    auto const abbreviations = word_lists::abbreviations();
    std::string_view const bare = std::string_view(word).substr(0, word.size() - 1);
    return letters > 1 && std::find(abbreviations.begin(), abbreviations.end(), bare) == abbreviations.end();
}

// The last word of a line, or the first of the next: whether it is written small or in
// capitals, and whether it is a word of its own (the "in" of "Mitarbeiter/in" is none).
struct Edge {
    std::string key;
    bool lower = false;
    bool capitals = false;
    bool whole = false;
};

Edge edge_word(std::string_view piece, std::span<LineRun const> runs, std::size_t index)
{
    auto const& run = runs[index];
    auto const surface = piece.substr(run.start, run.end - run.start);
    std::size_t offset = 0;
    char32_t const first = unicode::decode_next(surface, offset);
    Edge edge;
    edge.key = run.key;
    edge.lower = unicode::is_alphabetic(first) && !unicode::is_uppercase(first);
    edge.capitals = is_capitals(surface);
    auto const before
        = index > 0 ? piece.substr(runs[index - 1].end, run.start - runs[index - 1].end) : piece.substr(0, run.start);
    auto const after
        = index + 1 < runs.size() ? piece.substr(run.end, runs[index + 1].start - run.end) : piece.substr(run.end);
    auto separates = [](std::string_view gap, bool at_edge) {
        if (gap.empty())
            return at_edge;
        char const c = gap.front();
        return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '(' || c == ')' || c == '"' || at_edge;
    };
    // An elided article or preposition stands before a whole word: "d'août", "l’équipe".
    bool const elided = before.ends_with('\'') || before.ends_with("\xE2\x80\x99");
    edge.whole
        = (elided
              || (index == 0 ? unicode::trim(before).empty() || separates(before.substr(before.size() - 1), false)
                             : separates(before.substr(before.size() ? before.size() - 1 : 0), false)))
        && (index + 1 == runs.size() ? true : separates(after, false));
    return edge;
}

Edge last_word(std::string_view piece)
{
    // The tail after the last blank is enough: the piece may be a megabyte long.
    auto const blank = piece.find_last_of(' ');
    auto const tail = blank == std::string_view::npos ? piece : piece.substr(blank);
    auto const runs = runs_of(tail);
    return runs.empty() ? Edge {} : edge_word(tail, runs, runs.size() - 1);
}

Edge first_word(std::string_view piece)
{
    auto const blank = piece.find(' ');
    auto const head = blank == std::string_view::npos ? piece : piece.substr(0, blank + 1);
    auto const runs = runs_of(head);
    return runs.empty() ? Edge {} : edge_word(head, runs, 0);
}

bool starts_lower_letter(std::string_view trimmed)
{
    if (trimmed.empty())
        return false;
    std::size_t offset = 0;
    char32_t const first = unicode::decode_next(trimmed, offset);
    return unicode::is_alphabetic(first) && !unicode::is_uppercase(first);
}

// "Zufrieden-": a word broken at the line's end.
bool ends_with_hyphen(std::string_view trimmed)
{
    if (trimmed.size() < 2 || trimmed.back() != '-')
        return false;
    auto const before = trimmed.substr(0, trimmed.size() - 1);
    std::size_t start = before.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(before[start]) & 0xC0) == 0x80)
        --start;
    std::size_t offset = start;
    return unicode::is_alphabetic(unicode::decode_next(before, offset));
}

// A short line that the heading lists know: it heads what follows, so nothing joins it.
bool is_listed_heading(AdLine const& line)
{
    return line.is_heading_candidate() && !line.trimmed().ends_with('.') && line_role(line) != LineRole::Text;
}

// The width at which the ad's text was set, as a PDF sets it in a column: its longest line,
// if several lines reach near it and it is no wider than a column can be. A web page's text,
// whose paragraphs are lines, has none.
constexpr std::size_t widest_set_line = 130;
constexpr std::size_t narrowest_column = 50;
constexpr std::size_t fewest_full_lines = 5;
// A paragraph joins its lines up to this many bytes: no sentence is longer, and a longer run of
// lines that each go on (a list of words written small, one a line) stays in lines of this size.
constexpr std::size_t longest_joined_line = 4000;

std::size_t code_points_up_to_column(std::string_view text)
{
    return unicode::code_point_count(unicode::prefix_code_points(text, widest_set_line + 1));
}

// The line reaches near the width: three quarters of it at least.
bool is_full(std::size_t code_points, std::size_t width) { return width > 0 && code_points * 4 >= width * 3; }

// The width of the column, and whether enough lines reach it to tell that a PDF set them.
struct ColumnWidth {
    std::size_t longest = 0;
    bool set = false;
};

ColumnWidth column_width(std::string_view text)
{
    std::vector<std::size_t> lengths;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        auto const trimmed = unicode::trim(text.substr(start, end - start));
        if (!trimmed.empty())
            lengths.push_back(code_points_up_to_column(trimmed));
        start = end + 1;
    }
    std::size_t const width = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
    if (width < narrowest_column || width > widest_set_line)
        return {};
    auto const full
        = std::count_if(lengths.begin(), lengths.end(), [&](std::size_t length) { return is_full(length, width); });
    return { width, static_cast<std::size_t>(full) >= fewest_full_lines };
}

// The line offers the reader someone's help: the words of a contact phrase stand in their
// order, at most a few other words between two of them ("steht Ihnen unser HR-Team gerne zur
// Verfügung", "à votre entière disposition").
bool offers_help(std::span<LineRun const> runs, std::vector<std::vector<std::string>> const& phrases)
{
    constexpr std::size_t maximum_gap = 4;
    // The runs where a phrase may start, found once for all the phrases.
    static KeySet const first_words = [&] {
        KeySet words;
        for (auto const& phrase : phrases)
            words.insert(phrase.front());
        return words;
    }();
    std::vector<std::size_t> starts;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (first_words.contains(runs[index].key))
            starts.push_back(index);
    }
    if (starts.empty())
        return false;
    auto holds = [&](std::vector<std::string> const& words) {
        for (auto first : starts) {
            if (runs[first].key != words.front())
                continue;
            std::size_t at = first;
            std::size_t matched = 1;
            for (std::size_t index = first + 1; index < runs.size() && matched < words.size(); ++index) {
                if (runs[index].key == words[matched]) {
                    ++matched;
                    at = index;
                } else if (index - at > maximum_gap) {
                    break;
                }
            }
            if (matched == words.size())
                return true;
        }
        return false;
    };
    return std::any_of(phrases.begin(), phrases.end(), holds);
}

// The kind that a heading's words name: "Was bieten wir dir?" the offer, "Postulation" the
// application, "Entrée en fonction" the start.
std::optional<AdPart> kind_by_words(std::span<LineRun const> runs)
{
    auto const& words = part_words();
    if (auto match = words.heading_kinds.first_match(runs))
        return words.heading_parts[match->id];
    return std::nullopt;
}

bool is_about_candidate(std::string_view sentence, std::span<LineRun const> runs);

// The kind of a heading: the part its words name, or the requirements where it says what the
// candidate has ("You have", "Vous avez :").
std::optional<AdPart> heading_kind(AdLine const& line)
{
    if (auto kind = kind_by_words(line.runs()))
        return kind;
    if (is_about_candidate(line.text(), line.runs()))
        return AdPart::Requirements;
    return std::nullopt;
}

// "Stelle 2: Servicemitarbeiter/in", "Poste 1 – Cuisinier": a heading of one of the ad's
// positions, which may name it after a colon or a dash.
bool heads_position(AdLine const& line)
{
    auto const& runs = line.runs();
    if (runs.size() < 2 || !part_words().positions.contains(runs[0].key) || !is_digits(runs[1].key)
        || runs[1].key.size() > 2)
        return false;
    auto const text = line.text();
    auto const gap = unicode::trim(text.substr(runs[0].end, runs[1].start - runs[0].end));
    auto const after = unicode::trim(text.substr(runs[1].end));
    bool const ends_number = after.empty() || after.starts_with(':') || after.starts_with("\xE2\x80\x93")
        || after.starts_with("\xE2\x80\x94") || after.starts_with('-') || after.starts_with('|');
    return (gap.empty() || gap == "nr." || gap == "Nr." || gap == "n." || gap == "#") && ends_number
        && starts_upper_case(line.trimmed());
}

// The first sentence of the line names the position sought ("Wir suchen", "nous cherchons").
bool searches(std::span<LineRun const> runs)
{
    auto const& phrases = part_words().search_phrases;
    for (auto match = phrases.first_match(runs); match; match = phrases.first_match(runs, match->span.first + 1)) {
        if (is_employer_search(runs, match->span))
            return true;
    }
    return false;
}

// "Die Banque Alpine du Valais SA ist eine Regionalbank": the line opens with the employer's
// name and the verb that says what it is.
bool opens_with_employer(AdLine const& line)
{
    constexpr std::array<std::string_view, 8> being { "ist", "sind", "est", "sont", "e", "sono", "is", "are" };
    constexpr std::array<std::string_view, 12> articles { "die", "der", "das", "la", "le", "les", "l", "il", "lo",
        "the", "unsere", "notre" };
    constexpr std::size_t furthest_verb = 10;
    auto const& runs = line.runs();
    bool named = false;
    for (std::size_t index = 0; index < runs.size() && index < furthest_verb; ++index) {
        auto const& key = runs[index].key;
        auto const surface = line.text().substr(runs[index].start, runs[index].end - runs[index].start);
        if (index > 0 && std::find(being.begin(), being.end(), key) != being.end())
            return named;
        if ((is_company_form(key) && starts_upper_case(surface) && unicode::code_point_count(surface) > 1)
            || (is_kind_of_employer(key) && starts_upper_case(surface)))
            named = true;
        else if (index == 0 && std::find(articles.begin(), articles.end(), key) != articles.end())
            continue;
        // The words of a name are capitalised, the small words between them joints: "Banque
        // Cantonale du Valais SA", not "Lehrgang in Bauverwaltung".
        else if (!starts_upper_case(surface) && !(index > 0 && is_name_joint(key)))
            return false;
    }
    return false;
}

// The kind that a line of text has of its own: a paragraph that opens with the words of the
// offer, the application or the employer about itself; a request for documents; an offer of
// help; an address. A paragraph of several sentences is of the kind its first sentence says;
// each later sentence may open a kind of its own (`sentence_part`).
std::optional<AdPart> own_part(AdLine const& line)
{
    auto const sentences = sentences_of(line.text());
    if (sentences.size() > 1 && line.runs().size() > 1) {
        AdLine const first(sentences.front());
        if (!first.runs().empty())
            return own_part(first);
    }
    auto const& words = part_words();
    auto const& runs = line.runs();
    constexpr std::size_t furthest_opening = 4;
    if (auto match = words.openings.first_match(runs, 0, furthest_opening)) {
        auto const part = words.opening_parts[match->id];
        // "Wir sind auf der Suche nach …", "We are looking for …" is the search, not the employer.
        auto const first_sentence = sentences_of(line.text());
        bool const about_search
            = part == AdPart::About && !first_sentence.empty() && searches(runs_of(first_sentence.front()));
        if (!about_search)
            return part;
    }
    if (opens_with_employer(line))
        return AdPart::About;
    // A request names a document and asks for it: two words at least.
    if (runs.size() >= 2 && asks_for_documents(line))
        return AdPart::Application;
    if (offers_help(runs, words.contact_phrases))
        return AdPart::Contact;
    constexpr std::size_t longest_address_line = 12;
    if (runs.size() <= longest_address_line && names_address(line))
        return AdPart::Contact;
    return std::nullopt;
}

// The kind that a sentence after the first of its paragraph opens: "Wir bieten Ihnen …" the
// offer, "Ihre Bewerbung senden Sie …" the application, and, after the employer's words about
// itself, "We are seeking …" the search, which ends them. A paragraph pasted as one line holds
// every part of an ad.
std::optional<AdPart> sentence_part(std::string_view sentence, AdPart current)
{
    AdLine const line(sentence);
    if (line.runs().empty())
        return std::nullopt;
    // A call or a person to ask within the application is the application's still: "Appelle
    // Claude au 024 … ou écris-nous un mot avec ton CV."
    if (auto own = own_part(line); own && !(*own == AdPart::Contact && current == AdPart::Application))
        return own;
    if ((current == AdPart::About || current == AdPart::Introduction) && searches(line.runs()))
        return AdPart::Other;
    return std::nullopt;
}

constexpr std::size_t most_heading_words = 8;

// What a line must be to head a part by its shape, asked before anything about the lines
// around it: a short line of its own, no item, no sentence, no label, no position, no search.
bool may_head_by_shape(AdLine const& line)
{
    auto const trimmed = line.trimmed();
    if (line.is_list_item() || !line.is_heading_candidate() || trimmed.empty())
        return false;
    char const last = trimmed.back();
    if (last == '.' || last == ',' || last == ';' || !label_of(trimmed).empty())
        return false;
    auto const& runs = line.runs();
    return !runs.empty() && runs.size() <= most_heading_words && !names_position(trimmed) && !searches(runs);
}

// The line heads the part that follows by its shape, though no list names it: a short line of
// its own, no item, no sentence, no label with a value and no position, that is marked as a
// heading ("#", a colon, a question) or stands between two blocks and is led by a possessive
// or a question word or names a part ("Ihre Perspektiven", "So einfach geht's", "Nos
// conditions"). In the head, where the employer and the title stand, a heading must be marked
// or name its part.
bool has_heading_shape(AdLine const& line, bool in_head, bool block_before, bool after_item, AdLine const* next,
    std::optional<AdPart> kind)
{
    if (!may_head_by_shape(line))
        return false;
    auto const trimmed = line.trimmed();
    char const last = trimmed.back();
    auto const& runs = line.runs();
    bool const led = part_words().leads.contains(runs.front().key);
    bool const marked = trimmed.starts_with('#') || last == ':';
    bool const asks = last == '?' || last == '!';
    // In the head, where the employer and the title stand ("# Koch EFZ"), a heading names its
    // part or is led as a heading is.
    if (in_head && !kind && !led)
        return false;
    if (marked)
        return true;
    if (!block_before || !next)
        return false;
    bool const heads_block = next->is_list_item() || !next->is_heading_candidate() || ends_sentence(next->trimmed());
    if (!heads_block)
        return false;
    if (in_head)
        return kind.has_value() && (led || asks || runs.size() <= 3);
    constexpr std::size_t shortest_question_heading = 4;
    // A line of its own between two lists heads the second ("Nice to know", "Benefit"), unless
    // it may be the rest of the item before it, cut where a PDF's column ended.
    bool const between_lists = after_item && next->is_list_item() && starts_upper_case(trimmed);
    return kind.has_value() || led || (asks && runs.size() <= shortest_question_heading) || between_lists;
}

// The sentence says what the candidate has, knows, brings, speaks or masters, and is no offer
// and no question to the reader.
bool is_about_candidate(std::string_view sentence, std::span<LineRun const> runs)
{
    auto const trimmed = unicode::trim(sentence);
    if (trimmed.empty() || trimmed.ends_with('?'))
        return false;
    auto const& words = part_words();
    if (words.offer_words.first_match(runs))
        return false;
    constexpr std::size_t subject_reach = 3;
    constexpr std::size_t joined_subject_reach = 24;
    // "Il/la candidato/a ideale ha": the word for the candidate stands before its verb, beyond
    // articles, gender pieces and an adjective.
    constexpr std::size_t named_subject_reach = 5;
    static KeySet const conjunctions = key_set({ word_lists::clause_conjunctions() });
    static KeySet const candidate_nouns = key_set({ word_lists::candidate_nouns() });
    for (auto match = words.verbs.first_match(runs); match;
         match = words.verbs.first_match(runs, match->span.first + 1)) {
        auto const& subject = words.verb_subjects[match->id];
        if (subject.named) {
            std::size_t const first = match->span.first;
            std::size_t const from = first > named_subject_reach ? first - named_subject_reach : 0;
            for (std::size_t index = from; index < first; ++index) {
                if (candidate_nouns.contains(runs[index].key))
                    return true;
            }
        }
        if (subject.subject.empty()) {
            if (subject.named)
                continue;
            return true;
        }
        // "Du arbeitest gerne im Team und sprichst gut Deutsch": a verb joined by "und" has the
        // subject of the clause before it, within the reach of a clause.
        bool const joined = match->span.first > 0 && conjunctions.contains(runs[match->span.first - 1].key);
        std::size_t const reach = joined ? joined_subject_reach : subject_reach;
        std::size_t const from = match->span.first > reach ? match->span.first - reach : 0;
        std::size_t const to = std::min(runs.size(), match->span.last + 1 + subject_reach);
        for (std::size_t index = from; index < to; ++index) {
            if (index >= match->span.first && index <= match->span.last)
                continue;
            if (runs[index].key != subject.subject)
                continue;
            auto const surface = sentence.substr(runs[index].start, runs[index].end - runs[index].start);
            if (!subject.capitalised || starts_upper_case(surface))
                return true;
        }
    }
    return false;
}

bool is_about_candidate(std::string_view sentence) { return is_about_candidate(sentence, runs_of(sentence)); }

// A label that heads what follows it on the line: "Ihr Profil: …", "Qui sommes-nous ? …",
// "Wir bieten: …"; the label's end (after its mark), the part it names, and whether that part
// goes on over the lines after it, as under a heading: a marker ("Muss: Führerausweis B",
// "Von Vorteil: Französisch") rates its own line only.
struct Label {
    std::size_t begin;
    std::size_t end;
    AdPart part;
    bool goes_on;
};

struct LabelKind {
    AdPart part;
    bool goes_on;
};

std::optional<LabelKind> label_part(std::string_view label)
{
    AdLine const heading(label);
    if (heading.runs().empty())
        return std::nullopt;
    switch (line_role(heading)) {
    case LineRole::RequirementsHeading:
        return LabelKind { AdPart::Requirements, holds_requirement_heading(heading) };
    case LineRole::OptionalHeading:
        return LabelKind { AdPart::Optional, false };
    case LineRole::OtherHeading:
        return LabelKind { kind_by_words(heading.runs()).value_or(AdPart::Other), true };
    case LineRole::Text:
        break;
    }
    if (heads_position(heading))
        return LabelKind { AdPart::Position, true };
    // A label of one of the parts that no heading list names ("Entrée en fonction :").
    constexpr std::size_t most_label_words = 4;
    if (heading.runs().size() <= most_label_words) {
        if (auto kind = kind_by_words(heading.runs()))
            return LabelKind { *kind, true };
    }
    return std::nullopt;
}

std::vector<Label> labels_of(std::string_view text)
{
    constexpr std::size_t longest_label = 40;
    std::vector<Label> labels;
    if (text.find_first_of(":?") == std::string_view::npos)
        return labels;
    std::size_t sentence_start = 0;
    for (auto sentence : sentences_of(text)) {
        std::size_t const begin = sentence_start;
        sentence_start += sentence.size();
        auto const lead = sentence.size() - unicode::trim_start(sentence).size();
        auto const body = sentence.substr(lead);
        auto const window = unicode::prefix_code_points(body, longest_label + 1);
        auto const mark = window.find_first_of(":?");
        if (mark == std::string_view::npos || mark == 0)
            continue;
        // A value follows the mark after a blank: "Profil: Sie …", not "Mitarbeiter:in".
        if (mark + 1 >= body.size() || body[mark + 1] != ' ')
            continue;
        if (unicode::is_blank(body.substr(mark + 1)))
            continue;
        auto const label = unicode::trim(body.substr(0, mark));
        if (auto kind = label_part(label))
            labels.push_back({ begin + lead, begin + lead + mark + 1, kind->part, kind->goes_on });
    }
    return labels;
}

// Which parts a sentence about the candidate is a requirement in: where nothing says the
// part is another.
bool reads_candidates(AdPart part)
{
    return part == AdPart::Head || part == AdPart::Introduction || part == AdPart::Other || part == AdPart::Position;
}

// A part that a paragraph of another kind ends when it follows it: the must-haves and the tasks.
bool ends_with_paragraph(AdPart part)
{
    return part == AdPart::Requirements || part == AdPart::Optional || part == AdPart::Tasks;
}

}

namespace {

// The domains of the e-mail addresses in the text: what stands after an "@" that a local part
// leads, up to the first character no domain holds, with a dot and two letters at its end.
std::vector<std::string> mail_domains_of(std::string_view text)
{
    constexpr std::size_t most_domains = 8;
    auto is_local = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '%' || c == '+' || c == '-';
    };
    auto is_domain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    };
    std::vector<std::string> domains;
    for (auto at = text.find('@'); at != std::string_view::npos && domains.size() < most_domains;
         at = text.find('@', at + 1)) {
        if (at == 0 || !is_local(text[at - 1]))
            continue;
        std::size_t end = at + 1;
        while (end < text.size() && is_domain(text[end]))
            ++end;
        auto domain = text.substr(at + 1, end - at - 1);
        while (!domain.empty() && (domain.back() == '.' || domain.back() == '-'))
            domain.remove_suffix(1);
        auto const dot = domain.rfind('.');
        if (dot == std::string_view::npos || domain.size() - dot - 1 < 2)
            continue;
        std::string folded;
        for (char c : domain)
            folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        domains.push_back(std::move(folded));
    }
    return domains;
}

}

AdText::AdText(std::string_view job)
    : m_mail_domains(mail_domains_of(job))
{
    join_lines(text::contact_patterns(job, text::AddressEnd::Kept));
    read_parts();
}

std::string_view AdText::line(std::size_t index) const
{
    auto const& entry = m_lines[index];
    return std::string_view(m_text).substr(entry.begin, entry.length);
}

// Lines that a line break cut in the middle of a sentence are joined: the line ends no sentence
// and is no heading, and the next line is no item and no heading and goes on with it. It goes
// on when it starts with a small letter, when the line ends with a comma, an open parenthesis
// or a word after which a sentence always goes on ("und", "de", "the"), when a word was broken
// at its hyphen, or when the line was set to the full width of a column and its last word is
// written small (or the next starts with an abbreviation in capitals: "les outils" and "MS
// Office").
void AdText::join_lines(std::string_view prepared)
{
    auto const& words = part_words();
    auto const column = column_width(prepared);
    auto const width = column.set ? std::optional<std::size_t>(column.longest) : std::nullopt;
    m_text.reserve(prepared.size() + 1);

    // Of the logical line being built: whether a next line may go on with it, its last piece
    // with that piece's length, and the parentheses it leaves open.
    bool joinable = false;
    std::string_view last_piece;
    std::size_t last_piece_code_points = 0;
    std::size_t open_parentheses = 0;

    auto start_line = [&](std::string_view text, bool blank) {
        if (!m_lines.empty())
            m_text += '\n';
        m_lines.push_back({ m_text.size(), text.size(), AdPart::Head, false, blank });
        m_text += text;
    };

    for (std::size_t start = 0; start < prepared.size();) {
        auto end = prepared.find('\n', start);
        if (end == std::string_view::npos)
            end = prepared.size();
        auto physical = prepared.substr(start, end - start);
        start = end + 1;
        if (physical.ends_with('\r'))
            physical.remove_suffix(1);
        auto const trimmed = unicode::trim(physical);
        if (trimmed.empty()) {
            if (m_lines.empty() || !m_lines.back().blank)
                start_line({}, true);
            joinable = false;
            continue;
        }
        AdLine const next(physical);
        // A line written small after one that ends no sentence goes on with it, whatever the
        // lists say: "la conoscenza del tedesco⏎costituisce un vantaggio" is no heading.
        bool const next_heading = is_listed_heading(next) && !(joinable && starts_lower_letter(trimmed));
        bool joins = false;
        bool hyphenated = false;
        bool const room = !m_lines.empty() && m_lines.back().length + trimmed.size() < longest_joined_line;
        if (joinable && room && (!next.is_list_item() || starts_with_date(next, words.dates)) && !next_heading) {
            auto const last = last_word(last_piece);
            auto const first = first_word(trimmed);
            hyphenated = ends_with_hyphen(last_piece) && !first.key.empty() && first.whole;
            bool const full = width && is_full(last_piece_code_points, *width);
            // A capital after the break starts a noun only in German; in the other languages it
            // starts a sentence, unless it is an abbreviation.
            bool const german_noun = last.lower && last.whole
                && (!starts_upper_case(trimmed) || language_of(runs_of(last_piece)) == Language::German);
            // A German noun ends a line as it stands inside one: a full line that ends with one
            // goes on where the next is no heading and is led by another noun, not by a word that
            // opens a sentence ("EFZ Fachrichtung⏎Garten- und Landschaftsbau (100 %).").
            bool const german_capital = full && last.whole && !last.lower && !last.capitals && !first.key.empty()
                && !is_function_word(first.key) && (ends_sentence(trimmed) || !next.is_heading_candidate())
                && language_of(runs_of(last_piece)) == Language::German;
            bool const wrapped = full && (german_noun || german_capital || first.capitals);
            // A word of one letter ("o", "e", "à") goes on only in a line set to the full width.
            bool const continues
                = last.whole && last.lower && words.continuation.contains(last.key) && (last.key.size() > 1 || full);
            joins = hyphenated || starts_lower_letter(trimmed) || last_piece.ends_with(',') || last_piece.ends_with('(')
                || open_parentheses > 0 || continues || wrapped;
        }
        if (joins) {
            auto& entry = m_lines.back();
            if (hyphenated) {
                // "Zufrieden-⏎heit" is one word; "Früh-⏎und Spätdienst" and "Excel-⏎Kenntnisse" keep
                // their hyphen.
                auto const first = first_word(trimmed);
                if (first.lower && !words.continuation.contains(first.key)) {
                    m_text.pop_back();
                    --entry.length;
                }
            } else {
                m_text += ' ';
                ++entry.length;
            }
            m_text += trimmed;
            entry.length += trimmed.size();
        } else {
            start_line(physical, false);
            open_parentheses = 0;
        }
        last_piece = trimmed;
        last_piece_code_points = code_points_up_to_column(trimmed);
        // Whether a line may have been cut is asked of every text short enough to be a column.
        m_lines.back().ends_full = is_full(last_piece_code_points, column.longest);
        for (char c : trimmed) {
            if (c == '(')
                ++open_parentheses;
            else if (c == ')' && open_parentheses > 0)
                --open_parentheses;
        }
        // A heading heads what follows; a line that starts with "#" is one.
        bool const heading = !joins && (next_heading || trimmed.starts_with('#'));
        joinable = !heading && !ends_sentence(trimmed) && !unicode::trim(line(m_lines.size() - 1)).starts_with('#');
    }
}

void AdText::read_parts()
{
    AdPart section = AdPart::Head;
    // The section was opened by a heading; one that a label or a paragraph opened lasts to the
    // next blank line.
    bool section_from_heading = true;
    std::optional<AdPart> paragraph;
    bool head_open = true;
    m_head_end = m_lines.size();
    m_position_lines.push_back(0);

    auto next_text_line = [&](std::size_t index) -> std::optional<std::size_t> {
        for (std::size_t next = index + 1; next < m_lines.size(); ++next) {
            if (!m_lines[next].blank)
                return next;
        }
        return std::nullopt;
    };
    // Of the line before: whether it ends a block (a blank line, an item, a sentence), and
    // whether it is an item that no line after it goes on with.
    bool block_before = true;
    bool after_item = false;
    std::optional<AdLine> upcoming;
    std::size_t upcoming_index = 0;

    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        auto& entry = m_lines[index];
        if (entry.blank) {
            paragraph.reset();
            if (!section_from_heading) {
                section = AdPart::Other;
                section_from_heading = true;
            }
            entry.part = section;
            block_before = true;
            continue;
        }
        // The line read as the next one of the line before is read once.
        AdLine const line = upcoming && upcoming_index == index ? std::move(*upcoming) : AdLine(this->line(index));
        upcoming.reset();
        auto const& runs = line.runs();

        // A heading opens its part.
        std::optional<AdPart> heading;
        // A listed heading written as a sentence ("Wir freuen uns auf Sie.") opens a paragraph.
        auto const role
            = line.trimmed().ends_with('.') && ends_sentence(line.trimmed()) ? LineRole::Text : line_role(line);
        switch (role) {
        case LineRole::RequirementsHeading:
            heading = AdPart::Requirements;
            break;
        case LineRole::OptionalHeading:
            heading = AdPart::Optional;
            break;
        case LineRole::OtherHeading: {
            auto kind = heading_kind(line);
            if (!kind && part_words().optional_markers.first_match(runs))
                kind = AdPart::Optional;
            heading = kind.value_or(AdPart::Other);
            break;
        }
        case LineRole::Text: {
            if (heads_position(line)) {
                heading = AdPart::Position;
                break;
            }
            // After the first position, a line that names another by its form and heads its
            // parts: "Mitarbeiter/in Agrarlager" above "Must-haves".
            if (!head_open && block_before && !line.is_list_item() && line.is_heading_candidate()
                && !ends_sentence(line.trimmed()) && names_position(line.trimmed())) {
                if (auto const next = next_text_line(index)) {
                    upcoming.emplace(this->line(*next));
                    upcoming_index = *next;
                    if (line_role(*upcoming) != LineRole::Text) {
                        heading = AdPart::Position;
                        break;
                    }
                }
            }
            if (!may_head_by_shape(line))
                break;
            if (auto const next = next_text_line(index)) {
                upcoming.emplace(this->line(*next));
                upcoming_index = *next;
            }
            auto const kind = heading_kind(line);
            if (has_heading_shape(line, head_open, block_before, after_item, upcoming ? &*upcoming : nullptr, kind))
                heading = kind.value_or(AdPart::Other);
            break;
        }
        }
        block_before = line.is_list_item() || ends_sentence(line.trimmed());
        after_item = line.is_list_item() && !entry.ends_full;
        if (heading) {
            entry.heading = true;
            entry.part = *heading;
            section = *heading;
            section_from_heading = true;
            paragraph.reset();
            if (*heading == AdPart::Position)
                m_position_lines.push_back(index);
            if (head_open && *heading != AdPart::Introduction && *heading != AdPart::About) {
                head_open = false;
                m_head_end = index;
            }
            block_before = true;
            continue;
        }

        // A line of a kind of its own, and the labels in it.
        auto const own = own_part(line);
        if (own) {
            paragraph = own;
            if (ends_with_paragraph(section)) {
                section = *own;
                section_from_heading = false;
            }
            if (head_open && *own != AdPart::About) {
                // The application or the offer stands after the title.
                if (*own == AdPart::Application || *own == AdPart::Contact) {
                    head_open = false;
                    m_head_end = index;
                }
            }
        } else if ((section == AdPart::About || section == AdPart::Introduction) && searches(runs)) {
            // "Wir suchen …" after the employer's words about itself names the position.
            section = AdPart::Other;
            section_from_heading = true;
        }
        AdPart const base = paragraph.value_or(section);
        entry.part = base;

        auto const text = line.text();
        auto const labels = labels_of(text);
        // Only a line with a verb of the candidate holds a sentence about the candidate.
        bool const names_candidate_verb = part_words().verbs.first_match(runs).has_value();
        auto part_at_offset = [&](std::size_t offset) {
            AdPart part = base;
            for (auto const& label : labels) {
                if (label.begin <= offset)
                    part = label.part;
            }
            return part;
        };
        if (!labels.empty() && unicode::trim(text.substr(0, labels.front().begin)).empty())
            entry.part = labels.front().part;
        // The pieces of the line by their part, and within them the sentences: one about the
        // candidate is a requirement, and a later sentence may open a part of its own.
        auto push_span = [&](std::size_t begin, std::size_t end, AdPart part) {
            if (end <= begin || part == base)
                return;
            if (!m_spans.empty()) {
                auto& last = m_spans.back();
                if (last.line == index && !last.label && last.end == begin && last.part == part) {
                    last.end = end;
                    return;
                }
            }
            m_spans.push_back({ index, begin, end, part, false });
        };
        std::optional<AdPart> opened;
        std::size_t piece_begin = 0;
        for (std::size_t label = 0; label <= labels.size(); ++label) {
            std::size_t const piece_end = label < labels.size() ? labels[label].begin : text.size();
            AdPart const piece_part = part_at_offset(piece_begin);
            // The first sentence of the line has the line's part, and the first after a label
            // the label's.
            bool first_sentence = true;
            std::size_t sentence_begin = piece_begin;
            for (auto sentence : sentences_of(text.substr(piece_begin, piece_end - piece_begin))) {
                if (!first_sentence) {
                    if (auto own = sentence_part(sentence, opened.value_or(piece_part)))
                        opened = own;
                }
                first_sentence = false;
                AdPart part = opened.value_or(piece_part);
                bool const about_candidate = names_candidate_verb && is_about_candidate(sentence);
                // "Wir sind ein Familienbetrieb im Emmental. Du hast deine Lehre abgeschlossen …":
                // a sentence about the candidate ends the employer's words about itself.
                if (about_candidate && (part == AdPart::About || part == AdPart::Introduction)) {
                    opened = AdPart::Other;
                    part = AdPart::Other;
                }
                if (reads_candidates(part) && about_candidate)
                    part = AdPart::Requirements;
                push_span(sentence_begin, sentence_begin + sentence.size(), part);
                sentence_begin += sentence.size();
            }
            if (label < labels.size()) {
                m_spans.push_back({ index, labels[label].begin, labels[label].end, labels[label].part, true });
                piece_begin = labels[label].end;
                opened.reset();
            }
        }
        if (!labels.empty()) {
            // What the last label heads goes on over the lines of its paragraph; a start date or
            // a place ("Eintritt: sofort") is a line of its own.
            if (labels.back().goes_on && labels.back().part != AdPart::Details)
                paragraph = labels.back().part;
            auto const first = labels.front();
            bool const at_start = unicode::trim(text.substr(0, first.begin)).empty();
            if (head_open && at_start && first.part != AdPart::Details && first.part != AdPart::About
                && first.part != AdPart::Introduction) {
                head_open = false;
                m_head_end = index;
            }
            if (first.part == AdPart::Position && at_start)
                m_position_lines.push_back(index);
        }
        // What a later sentence opened goes on over the lines of its paragraph.
        if (opened) {
            paragraph = opened;
            if (ends_with_paragraph(section)) {
                section = *opened;
                section_from_heading = false;
            }
        }
    }
    std::sort(m_spans.begin(), m_spans.end(),
        [](Span const& a, Span const& b) { return a.line < b.line || (a.line == b.line && a.begin < b.begin); });
}

AdText::Span const* AdText::span_at(std::size_t index, std::size_t offset) const
{
    auto const after = std::upper_bound(m_spans.begin(), m_spans.end(), std::pair { index, offset },
        [](std::pair<std::size_t, std::size_t> const& place, Span const& span) {
            return place.first < span.line || (place.first == span.line && place.second < span.begin);
        });
    if (after == m_spans.begin())
        return nullptr;
    auto const& span = *(after - 1);
    return span.line == index && offset < span.end ? &span : nullptr;
}

AdPart AdText::part_at(std::size_t index, std::size_t offset) const
{
    if (auto const* span = span_at(index, offset))
        return span->part;
    return m_lines[index].part;
}

bool AdText::in_label(std::size_t index, std::size_t offset) const
{
    auto const* span = span_at(index, offset);
    return span && span->label;
}

bool AdText::is_requirement(std::size_t index, std::size_t offset) const
{
    auto const* span = span_at(index, offset);
    if (span && span->label)
        return false;
    return part_at(index, offset) == AdPart::Requirements;
}

bool AdText::takes_markers(std::size_t index, std::size_t offset) const { return !is_silent(index, offset); }

bool AdText::is_silent(std::size_t index, std::size_t offset) const
{
    if (in_label(index, offset))
        return true;
    auto const part = part_at(index, offset);
    return part == AdPart::About || part == AdPart::Application || part == AdPart::Contact;
}

std::string const& AdText::title() const
{
    if (!m_title) {
        auto [title, line] = read_job_title(*this);
        m_title = std::move(title);
        m_title_line = line;
    }
    return *m_title;
}

std::optional<std::size_t> AdText::title_line() const
{
    (void)title();
    return *m_title_line;
}

std::string const& AdText::employer() const
{
    if (!m_employer)
        m_employer = read_employer(*this);
    return *m_employer;
}

}
