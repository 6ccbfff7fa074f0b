#include "floskel/phrase_matching.h"

#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <optional>

namespace merovant::floskel {

namespace {

using Token = LetterWords::Token;
using Kind = LetterWords::Kind;

// Words between two pieces of a phrase: a clause holds them, a list of them does not.
constexpr std::size_t maximum_gap_words = 12;

// How far from its verb, in words, the pieces of a clause are looked for. A sentence holds far
// fewer; a text without full stops would otherwise have every verb weigh every place of it.
constexpr std::size_t clause_reach = 256;

constexpr auto intensifiers = std::to_array<std::string_view>(
    { "sehr", "ganz", "aeusserst", "ausserst", "besonders", "ausgesprochen", "ueberaus", "wirklich", "ausserordentlich",
        "ungemein", "hoechst", "absolut", "extrem", "enorm", "hoch", "so" });

constexpr auto determiners = std::to_array<std::string_view>({ "der", "die", "das", "den", "dem", "des", "ein", "eine",
    "einen", "einem", "einer", "eines", "mein", "meine", "meinen", "meinem", "meiner", "meines", "ihr", "ihre", "ihren",
    "ihrem", "ihrer", "ihres", "unser", "unsere", "unseren", "unserem", "unserer", "unseres", "dein", "deine", "deinen",
    "deinem", "deiner", "deines", "sein", "seine", "seinen", "seinem", "seiner", "seines", "dies", "diese", "diesen",
    "diesem", "dieser", "dieses", "jene", "jenen", "jenem", "jener" });

// Lower-case words with an adjective's ending that are no adjective.
constexpr auto not_adjectives = std::to_array<std::string_view>({ "oder", "aber", "immer", "gerne", "wieder", "unter",
    "ueber", "hinter", "sondern", "keine", "keinen", "keinem", "keiner", "keines", "habe", "stehe", "freue", "bewerbe",
    "erlaube", "werde", "wuerde", "moechte", "ihnen", "bitte" });

// The modal verbs after which a verb stands as an infinitive at the end of the clause.
constexpr auto modal_verbs = std::to_array<std::string_view>(
    { "moechte", "wuerde", "will", "wollte", "werde", "darf", "duerfte", "kann", "koennte", "mag", "muss", "soll" });

constexpr auto clause_openers = std::to_array<std::string_view>({ "und", "sowie", "oder", "aber" });

struct Contraction {
    std::string_view preposition;
    std::array<std::string_view, 2> with_article;
};

// A preposition and the article after it written as one word ("zum" for "zu dem").
constexpr std::array<Contraction, 7> contractions = { {
    { "zu", { "zum", "zur" } },
    { "in", { "im", "ins" } },
    { "an", { "am", "ans" } },
    { "bei", { "beim", "" } },
    { "von", { "vom", "" } },
    { "auf", { "aufs", "" } },
    { "ueber", { "uebers", "" } },
} };

constexpr auto adjective_endings = std::to_array<std::string_view>({ "", "e", "en", "er", "es", "em" });
constexpr auto noun_endings = std::to_array<std::string_view>({ "", "s", "es", "n", "en", "e" });

template<std::size_t N> bool listed(std::array<std::string_view, N> const& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

enum class Ending {
    None,
    Adjective,
    Noun,
    // Every word that begins with the text.
    Prefix,
};

struct WordForm {
    std::string text;
    Ending ending = Ending::None;
    // Also the last part of a compound ("Stelleninserat" for "inserat").
    bool compound = false;
    // An adjective in "-el" without its "e", as it stands before an ending ("flexibl").
    std::string elided {};
    // A preposition written together with the article after it ("zum", "zur" for "zu").
    std::array<std::string_view, 2> with_article {};
};

struct Item {
    enum class Kind {
        Words,
        Determiner,
        Adjective,
        Comma,
        // A comma, "und" or "sowie" between two words of a list.
        Separator,
        // "und" or "sowie", after a comma or not, before the last word of a list.
        And,
        // A verb's infinitive that ends its clause ("… beitragen zu können.").
        Infinitive,
        Group,
    };
    Kind kind = Kind::Words;
    std::vector<WordForm> words {};
    std::vector<Item> group {};
    bool optional = false;
};

using Part = std::vector<Item>;

std::vector<std::string_view> split_alternatives(std::string_view text)
{
    std::vector<std::string_view> alternatives;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto const end = std::min(text.find('|', start), text.size());
        alternatives.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return alternatives;
}

WordForm parse_word_form(std::string_view text)
{
    WordForm form;
    if (text.starts_with('*')) {
        form.compound = true;
        text.remove_prefix(1);
    }
    if (text.ends_with('~'))
        form.ending = Ending::Adjective;
    else if (text.ends_with('^'))
        form.ending = Ending::Noun;
    else if (text.ends_with('*'))
        form.ending = Ending::Prefix;
    if (form.ending != Ending::None)
        text.remove_suffix(1);
    form.text = std::string(text);
    if (form.ending == Ending::Adjective && text.ends_with("el"))
        form.elided = std::string(text.substr(0, text.size() - 2)) + "l";
    for (auto const& contraction : contractions) {
        if (contraction.preposition == text)
            form.with_article = contraction.with_article;
    }
    return form;
}

Item parse_item(std::string_view text)
{
    Item item;
    if (text.size() > 1 && text.ends_with('?')) {
        item.optional = true;
        text.remove_suffix(1);
    }
    if (text == "D") {
        item.kind = Item::Kind::Determiner;
    } else if (text == "ADJ") {
        item.kind = Item::Kind::Adjective;
    } else if (text == ",") {
        item.kind = Item::Kind::Comma;
    } else if (text == "INF") {
        item.kind = Item::Kind::Infinitive;
    } else {
        for (auto alternative : split_alternatives(text))
            item.words.push_back(parse_word_form(alternative));
    }
    return item;
}

Part parse_part(std::string_view text)
{
    std::vector<Part> open(1);
    for (auto piece : text::split_at_white_space(text)) {
        if (piece == "(") {
            open.emplace_back();
        } else if ((piece == ")" || piece == ")?") && open.size() > 1) {
            Item group { .kind = Item::Kind::Group, .group = std::move(open.back()), .optional = piece == ")?" };
            open.pop_back();
            open.back().push_back(std::move(group));
        } else {
            open.back().push_back(parse_item(piece));
        }
    }
    return std::move(open.front());
}

// Whether a folded word is the form's text with one of its endings.
bool word_matches(WordForm const& form, std::string_view word)
{
    if (form.text.empty())
        return false;
    // Most words of a letter differ from the form in their first letter or their length.
    if (!form.compound && (word.empty() || word.front() != form.text.front()))
        return false;
    auto const stem_matches = [&](std::string_view stem, std::string_view text) {
        return form.compound ? stem.ends_with(text) : stem == text;
    };
    switch (form.ending) {
    case Ending::None:
        return stem_matches(word, form.text);
    case Ending::Prefix:
        return form.compound ? word.find(form.text) != std::string_view::npos : word.starts_with(form.text);
    case Ending::Adjective:
    case Ending::Noun: {
        if (!form.compound && word.size() > form.text.size() + 2)
            return false;
        auto const& endings = form.ending == Ending::Adjective ? adjective_endings : noun_endings;
        for (auto ending : endings) {
            if (!word.ends_with(ending) || word.size() == ending.size())
                continue;
            auto const stem = word.substr(0, word.size() - ending.size());
            if (stem_matches(stem, form.text))
                return true;
            // "flexibel" loses its "e" before an ending: "flexible".
            if (!ending.empty() && !form.elided.empty() && stem_matches(stem, form.elided))
                return true;
        }
        return false;
    }
    }
    return false;
}

// Whether the word is the preposition of the form written together with an article.
bool listed_contraction(WordForm const& form, std::string_view word)
{
    return !word.empty() && (form.with_article[0] == word || form.with_article[1] == word);
}

// Quantities that stand where an adjective does ("mit viel Interesse").
constexpr auto quantities = std::to_array<std::string_view>({ "viel" });

bool looks_like_adjective(Token const& token)
{
    if (token.lower_case && listed(quantities, token.folded))
        return true;
    if (!token.lower_case || token.folded.size() < 4)
        return false;
    if (listed(determiners, token.folded) || listed(not_adjectives, token.folded))
        return false;
    auto const& word = token.folded;
    return word.ends_with('e') || word.ends_with("en") || word.ends_with("er") || word.ends_with("es")
        || word.ends_with("em");
}

unsigned word_classes(Token const& token)
{
    unsigned classes = 0;
    if (listed(determiners, token.folded))
        classes |= LetterWords::Article;
    if (looks_like_adjective(token))
        classes |= LetterWords::Adjective;
    if (listed(intensifiers, token.folded))
        classes |= LetterWords::Intensifier;
    if (token.folded == "und" || token.folded == "sowie")
        classes |= LetterWords::And;
    return classes;
}

bool is_word(Token const& token, std::string_view folded) { return token.kind == Kind::Word && token.folded == folded; }

bool is_determiner(Token const& token) { return (token.classes & LetterWords::Article) != 0; }
bool is_adjective(Token const& token) { return (token.classes & LetterWords::Adjective) != 0; }
bool is_intensifier(Token const& token) { return (token.classes & LetterWords::Intensifier) != 0; }
bool is_and(Token const& token) { return (token.classes & LetterWords::And) != 0; }

// Whether any of the "|" alternatives of a form text is the folded word.
bool one_of(std::string_view alternatives, std::string_view word)
{
    auto const list = split_alternatives(alternatives);
    return std::find(list.begin(), list.end(), word) != list.end();
}

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool overlaps(Range other) const { return start < other.end && other.start < end; }
};

class Matcher {
public:
    explicit Matcher(LetterWords const& words)
        : m_words(words)
        , m_tokens(words.tokens())
    {
    }

    // Where a match of the part that begins at token `at` may end, within `limit`.
    std::optional<std::size_t> longest(Part const& part, std::size_t at, std::size_t limit) const
    {
        std::vector<std::size_t> ends;
        items(part, 0, at, limit, ends);
        std::optional<std::size_t> longest;
        for (auto end : ends) {
            if (end > at)
                longest = std::max(longest.value_or(0), end);
        }
        return longest;
    }

    // Every match of the part within the tokens [start, limit), leftmost first.
    std::vector<Range> occurrences(Part const& part, std::size_t start, std::size_t limit) const
    {
        std::vector<Range> found;
        if (!holds_anchor(part, start, limit))
            return found;
        auto const search_from = [&](std::size_t at) {
            if (m_tokens[at].kind == Kind::End || !may_start(part, at))
                return;
            if (auto end = longest(part, at, limit))
                found.push_back(Range { at, *end });
        };
        if (auto const starts = candidate_starts(part, start, limit)) {
            for (auto at : *starts)
                search_from(at);
        } else {
            for (std::size_t at = start; at < limit; ++at)
                search_from(at);
        }
        return found;
    }

    // A part with a word that it cannot do without is only searched where that word
    // stands; most sentences of a letter hold none of a rule's words.
    bool holds_anchor(Part const& part, std::size_t start, std::size_t limit) const
    {
        auto const anchor = std::find_if(part.begin(), part.end(),
            [](Item const& item) { return item.kind == Item::Kind::Words && !item.optional; });
        // A first word is looked for at each start anyway.
        if (anchor == part.end() || anchor == part.begin())
            return true;
        auto const stands_at = [&](std::size_t at) {
            auto const& token = m_tokens[at];
            return token.kind == Kind::Word
                && (std::any_of(anchor->words.begin(), anchor->words.end(),
                        [&](WordForm const& form) {
                            return word_matches(form, token.folded) || listed_contraction(form, token.folded);
                        })
                    || completed_compound(anchor->words, at, limit));
        };
        if (auto const places = words_beginning_like(anchor->words, start, limit))
            return std::any_of(places->begin(), places->end(), stands_at);
        for (std::size_t at = start; at < limit; ++at) {
            if (stands_at(at))
                return true;
        }
        return false;
    }

    // The words in [start, limit) that begin with the first letter of one of the forms, in
    // text order; none where a form may end a compound and so begin with any letter.
    std::optional<std::vector<std::size_t>> words_beginning_like(
        std::vector<WordForm> const& forms, std::size_t start, std::size_t limit) const
    {
        std::vector<std::size_t> places;
        std::string seen;
        for (auto const& form : forms) {
            if (form.compound || form.text.empty())
                return std::nullopt;
            // A contraction ("zum") begins with its preposition's letter.
            if (seen.find(form.text.front()) != std::string::npos)
                continue;
            seen += form.text.front();
            auto const& indices = m_words.beginning_with(form.text.front());
            for (auto at = std::lower_bound(indices.begin(), indices.end(), start); at != indices.end() && *at < limit;
                 ++at)
                places.push_back(*at);
        }
        std::sort(places.begin(), places.end());
        return places;
    }

    // Where a part that begins with a word may begin; none when any token may.
    std::optional<std::vector<std::size_t>> candidate_starts(
        Part const& part, std::size_t start, std::size_t limit) const
    {
        if (part.empty() || part.front().kind != Item::Kind::Words || part.front().optional)
            return std::nullopt;
        return words_beginning_like(part.front().words, start, limit);
    }

    // A part whose first item is a word can only begin at that word; most tokens of a
    // letter are turned away here without a search.
    bool may_start(Part const& part, std::size_t at) const
    {
        if (part.empty() || part.front().kind != Item::Kind::Words || part.front().optional)
            return true;
        auto const& token = m_tokens[at];
        return token.kind == Kind::Word
            && (std::any_of(part.front().words.begin(), part.front().words.end(),
                    [&](WordForm const& form) {
                        return word_matches(form, token.folded) || listed_contraction(form, token.folded);
                    })
                || completed_compound(part.front().words, at, m_tokens.size()));
    }

private:
    void items(
        Part const& part, std::size_t index, std::size_t at, std::size_t limit, std::vector<std::size_t>& ends) const
    {
        if (index == part.size()) {
            if (std::find(ends.begin(), ends.end(), at) == ends.end())
                ends.push_back(at);
            return;
        }
        auto const& current = part[index];
        std::vector<std::size_t> after;
        item(part, index, at, limit, after);
        // An intensifier may stand before any word of a part but its first.
        bool const takes_intensifier = index > 0 && current.kind != Item::Kind::Comma
            && current.kind != Item::Kind::Separator && current.kind != Item::Kind::And;
        for (std::size_t skipped = at;
             takes_intensifier && skipped < limit && skipped < at + 2 && is_intensifier(m_tokens[skipped]);) {
            ++skipped;
            item(part, index, skipped, limit, after);
        }
        for (auto next : after)
            items(part, index + 1, next, limit, ends);
        if (current.optional)
            items(part, index + 1, at, limit, ends);
    }

    // Where the item alone that begins at `at` may end.
    void item(
        Part const& part, std::size_t index, std::size_t at, std::size_t limit, std::vector<std::size_t>& after) const
    {
        auto const& current = part[index];
        if (current.kind == Item::Kind::Group) {
            items(current.group, 0, at, limit, after);
            return;
        }
        if (at >= limit)
            return;
        auto const& token = m_tokens[at];
        switch (current.kind) {
        case Item::Kind::Words: {
            if (token.kind != Kind::Word)
                return;
            bool const matched = std::any_of(current.words.begin(), current.words.end(),
                [&](WordForm const& form) { return word_matches(form, token.folded); });
            if (!matched) {
                if (auto const end = completed_compound(current.words, at, limit))
                    after.push_back(*end);
            }
            bool const before_article = index + 1 < part.size() && part[index + 1].kind == Item::Kind::Determiner;
            bool const contracted = before_article
                && std::any_of(current.words.begin(), current.words.end(),
                    [&](WordForm const& form) { return listed_contraction(form, token.folded); });
            if (matched || contracted)
                after.push_back(at + 1);
            return;
        }
        case Item::Kind::Determiner:
            determiner(at, limit, after);
            return;
        case Item::Kind::Adjective:
            if (is_adjective(token))
                after.push_back(at + 1);
            return;
        case Item::Kind::Comma:
            if (token.kind == Kind::Comma)
                after.push_back(at + 1);
            return;
        case Item::Kind::Infinitive:
            if (ends_clause_as_infinitive(at, limit))
                after.push_back(at + 1);
            return;
        case Item::Kind::Separator:
        case Item::Kind::And:
            if (token.kind == Kind::Comma && at + 1 < limit && is_and(m_tokens[at + 1]))
                after.push_back(at + 2);
            if (is_and(token) || (current.kind == Item::Kind::Separator && token.kind == Kind::Comma))
                after.push_back(at + 1);
            return;
        case Item::Kind::Group:
            return;
        }
    }

    // A compound cut short before "und" or "sowie" stands for itself completed with the end of
    // the word after the joint: "Leistungs- und Einsatzbereitschaft" holds
    // "Leistungsbereitschaft", "Kommunikations- und Teamfähigkeit" "Kommunikationsfähigkeit".
    // Where one of the forms is that compound, the match runs to the end of that word.
    std::optional<std::size_t> completed_compound(
        std::vector<WordForm> const& forms, std::size_t at, std::size_t limit) const
    {
        auto const& token = m_tokens[at];
        if (!token.cut_short || at + 2 >= limit || !is_and(m_tokens[at + 1]) || m_tokens[at + 2].kind != Kind::Word)
            return std::nullopt;
        auto const& whole = m_tokens[at + 2].folded;
        for (auto const& form : forms) {
            if (form.text.size() <= token.folded.size() || !form.text.starts_with(token.folded))
                continue;
            // The rest of the form after the first part, as the word after the joint ends.
            auto const rest = std::string_view(form.text).substr(token.folded.size());
            auto const at_rest = whole.rfind(rest);
            if (at_rest != std::string::npos && word_matches(form, token.folded + whole.substr(at_rest)))
                return at + 3;
        }
        return std::nullopt;
    }

    // A lower-case word in "-n" after which its clause ends: at a mark, at the end of the
    // sentence or before a word that opens the next clause. A possessive ("sein") never ends
    // its clause, so there it is the verb.
    bool ends_clause_as_infinitive(std::size_t at, std::size_t limit) const
    {
        auto const& token = m_tokens[at];
        if (token.kind != Kind::Word || !token.lower_case || !token.folded.ends_with('n'))
            return false;
        return at + 1 >= limit || m_tokens[at + 1].kind != Kind::Word
            || listed(clause_openers, m_tokens[at + 1].folded);
    }

    // An article or possessive, or none, and up to two adjectives after it, each perhaps
    // after an intensifier.
    void determiner(std::size_t at, std::size_t limit, std::vector<std::size_t>& after) const
    {
        std::size_t start = at;
        after.push_back(start);
        if (start < limit && is_determiner(m_tokens[start])) {
            ++start;
            after.push_back(start);
        }
        for (int adjective = 0; adjective < 2; ++adjective) {
            start = std::min(m_words.after_intensifiers(start), limit);
            if (start >= limit || !is_adjective(m_tokens[start]))
                return;
            ++start;
            after.push_back(start);
        }
    }

    LetterWords const& m_words;
    std::vector<Token> const& m_tokens;
};

// The lists of a list form: its words in every order, joined by separators and a final "und".
std::vector<Part> list_orders(PhraseForm const& form)
{
    std::vector<std::string_view> words;
    for (auto word : form.parts) {
        if (!word.empty())
            words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    std::vector<Part> orders;
    do {
        Part part;
        for (std::size_t index = 0; index < words.size(); ++index) {
            if (index > 0) {
                bool const last = index + 1 == words.size();
                part.push_back(Item { .kind = last ? Item::Kind::And : Item::Kind::Separator, .optional = !last });
            }
            part.push_back(parse_item(words[index]));
        }
        orders.push_back(std::move(part));
    } while (std::next_permutation(words.begin(), words.end()));
    return orders;
}

struct CompiledForm {
    PhraseForm const* form;
    // The parts, or for a list every order of its words.
    std::vector<Part> parts;
    std::optional<Part> optional_part;
};

CompiledForm compile(PhraseForm const& form)
{
    CompiledForm compiled { &form, {}, std::nullopt };
    if (form.kind == FormKind::List) {
        compiled.parts = list_orders(form);
        return compiled;
    }
    for (auto part : form.parts) {
        if (!part.empty())
            compiled.parts.push_back(parse_part(part));
    }
    if (!form.optional_part.empty())
        compiled.optional_part = parse_part(form.optional_part);
    return compiled;
}

class FormFinder {
public:
    FormFinder(LetterWords const& words, std::size_t start, std::size_t limit)
        : m_words(words)
        , m_tokens(words.tokens())
        , m_matcher(words)
        , m_start(start)
        , m_limit(limit)
    {
    }

    void find(CompiledForm const& compiled, std::vector<Range>& found) const
    {
        switch (compiled.form->kind) {
        case FormKind::Sequence:
            sequence(compiled.parts, gap_of(*compiled.form), found);
            return;
        case FormKind::List:
            for (auto const& order : compiled.parts) {
                for (auto range : m_matcher.occurrences(order, m_start, m_limit))
                    found.push_back(range);
            }
            return;
        case FormKind::Clause:
            clause(compiled, found);
            return;
        }
    }

private:
    // How many words may stand between two pieces of the form's phrase.
    static std::size_t gap_of(PhraseForm const& form) { return form.gap_words ? form.gap_words : maximum_gap_words; }

    // Whether the tokens between two pieces of a phrase keep them in one clause: only words,
    // and not too many.
    bool joins(Range before, Range after, std::size_t gap) const
    {
        return after.start >= before.end && after.start - before.end <= gap
            && m_words.end_of_words(before.end) >= after.start;
    }

    bool joins_all(std::vector<Range> elements, std::size_t gap) const
    {
        std::sort(elements.begin(), elements.end(), [](Range a, Range b) { return a.start < b.start; });
        for (std::size_t index = 1; index < elements.size(); ++index) {
            if (!joins(elements[index - 1], elements[index], gap))
                return false;
        }
        return true;
    }

    static Range covering(std::vector<Range> const& elements)
    {
        Range range { elements.front().start, elements.front().end };
        for (auto element : elements) {
            range.start = std::min(range.start, element.start);
            range.end = std::max(range.end, element.end);
        }
        return range;
    }

    void sequence(std::vector<Part> const& parts, std::size_t gap, std::vector<Range>& found) const
    {
        if (parts.empty())
            return;
        std::vector<std::vector<Range>> places;
        for (auto const& part : parts) {
            places.push_back(m_matcher.occurrences(part, m_start, m_limit));
            if (places.back().empty())
                return;
        }
        for (auto first : places.front()) {
            Range reached = first;
            bool complete = true;
            for (std::size_t index = 1; index < places.size() && complete; ++index) {
                // The places are in text order, one for each start: only those that begin
                // within a gap's reach after the piece before can join it.
                auto const& candidates = places[index];
                auto next = std::lower_bound(candidates.begin(), candidates.end(), reached.end,
                    [](Range candidate, std::size_t end) { return candidate.start < end; });
                while (next != candidates.end() && next->start <= reached.end + gap && !joins(reached, *next, gap))
                    ++next;
                complete = next != candidates.end() && next->start <= reached.end + gap;
                if (complete)
                    reached = Range { first.start, next->end };
            }
            if (complete)
                found.push_back(Range { first.start, reached.end });
        }
    }

    bool starts_clause(std::size_t at) const
    {
        if (at == m_start)
            return true;
        auto const& before = m_tokens[at - 1];
        return before.kind == Kind::Comma || (before.kind == Kind::Word && listed(clause_openers, before.folded));
    }

    // The place of a part nearest to the verb that overlaps none of the pieces taken, among
    // the places that begin within `clause_reach` words of the verb (in a sentence of fewer
    // words than that, every place of the sentence). A verb that opens its clause without its
    // subject ("… und sende Ihnen …") has only the places after it: those before it belong to
    // the clause before.
    static std::optional<Range> nearest(
        std::vector<Range> const& places, Range verb, std::vector<Range> const& taken, bool only_after)
    {
        auto const by_start = [](Range place, std::size_t at) { return place.start < at; };
        auto const first = std::lower_bound(places.begin(), places.end(),
            only_after ? verb.start : verb.start - std::min(verb.start, clause_reach), by_start);
        auto const last = std::lower_bound(first, places.end(), verb.end + clause_reach + 1, by_start);
        std::optional<Range> best;
        std::size_t best_distance = 0;
        for (auto const place : std::span(first, last)) {
            if (std::any_of(taken.begin(), taken.end(), [&](Range other) { return other.overlaps(place); }))
                continue;
            std::size_t const distance = place.end <= verb.start ? verb.start - place.end : place.start - verb.end;
            if (!best || distance < best_distance) {
                best = place;
                best_distance = distance;
            }
        }
        return best;
    }

    // The first place of one of the folded words ("|" alternatives) in [from, until), before
    // any comma.
    std::optional<std::size_t> next_word(std::string_view words, std::size_t from, std::size_t until) const
    {
        std::optional<std::size_t> first;
        for (auto word : split_alternatives(words)) {
            auto const places = m_words.places_of(word);
            auto const place = std::lower_bound(places.begin(), places.end(), from);
            if (place != places.end() && *place < std::min(until, m_words.end_of_words(from)))
                first = std::min(first.value_or(*place), *place);
        }
        return first;
    }

    // The words of the sentence that are the form's verb or, where it has an infinitive, a
    // modal verb, in text order.
    std::vector<std::size_t> verb_positions(PhraseForm const& form) const
    {
        std::string letters;
        auto const add_letter = [&](std::string_view word) {
            if (!word.empty() && letters.find(word.front()) == std::string::npos)
                letters += word.front();
        };
        for (auto verb : split_alternatives(form.verb))
            add_letter(verb);
        if (!form.infinitive.empty()) {
            for (auto modal : modal_verbs)
                add_letter(modal);
        }
        std::vector<std::size_t> positions;
        for (char letter : letters) {
            auto const& indices = m_words.beginning_with(letter);
            for (auto at = std::lower_bound(indices.begin(), indices.end(), m_start);
                 at != indices.end() && *at < m_limit; ++at) {
                auto const& token = m_tokens[*at];
                if (one_of(form.verb, token.folded) || (!form.infinitive.empty() && listed(modal_verbs, token.folded)))
                    positions.push_back(*at);
            }
        }
        std::sort(positions.begin(), positions.end());
        return positions;
    }

    void clause(CompiledForm const& compiled, std::vector<Range>& found) const
    {
        auto const& form = *compiled.form;
        auto const verbs = verb_positions(form);
        if (verbs.empty())
            return;
        std::vector<std::vector<Range>> places;
        for (auto const& part : compiled.parts) {
            places.push_back(m_matcher.occurrences(part, m_start, m_limit));
            if (places.back().empty())
                return;
        }
        std::vector<Range> optional_places;
        if (compiled.optional_part)
            optional_places = m_matcher.occurrences(*compiled.optional_part, m_start, m_limit);

        for (auto at : verbs) {
            auto const& token = m_tokens[at];
            bool const finite = one_of(form.verb, token.folded);
            bool const modal = !finite && !form.infinitive.empty() && listed(modal_verbs, token.folded);
            if (!finite && !modal)
                continue;
            Range verb { at, at + 1 };
            bool opens_clause = false;
            if (!form.subject.empty()) {
                if (at > m_start && is_word(m_tokens[at - 1], form.subject))
                    verb.start = at - 1;
                else if (at + 1 < m_limit && is_word(m_tokens[at + 1], form.subject))
                    verb.end = at + 2;
                else if (starts_clause(at))
                    opens_clause = true;
                else if (!form.subject_optional)
                    continue;
            }
            std::vector<Range> taken { verb };
            if (!form.pronoun.empty()) {
                // The pronoun follows the verb closely: "stehe ich Ihnen", "Ich stehe gerne Ihnen".
                auto const pronoun = next_word(form.pronoun, verb.end, std::min(m_limit, verb.end + 3));
                if (!pronoun)
                    continue;
                taken.push_back(Range { *pronoun, *pronoun + 1 });
            }
            if (modal) {
                auto const infinitive = next_word(form.infinitive, taken.back().end, m_limit);
                if (!infinitive)
                    continue;
                taken.push_back(Range { *infinitive, *infinitive + 1 });
            }
            bool complete = true;
            for (auto const& part_places : places) {
                auto const place = nearest(part_places, verb, taken, opens_clause);
                complete = complete && place.has_value();
                if (!complete)
                    break;
                taken.push_back(*place);
            }
            if (!complete || !joins_all(taken, gap_of(form)))
                continue;
            if (auto const extra = nearest(optional_places, verb, taken, opens_clause)) {
                taken.push_back(*extra);
                if (!joins_all(taken, gap_of(form)))
                    taken.pop_back();
            }
            found.push_back(covering(taken));
        }
    }

    LetterWords const& m_words;
    std::vector<Token> const& m_tokens;
    Matcher m_matcher;
    std::size_t m_start;
    std::size_t m_limit;
};

bool is_line_break(char32_t c) { return c == U'\n' || c == 0x2028 || c == 0x2029; }

bool is_word_join(char32_t c) { return c == U'-' || c == U'\'' || c == 0x2019 || c == U'.'; }

bool is_dash(char32_t c) { return c == 0x2013 || c == 0x2014; }

bool is_sentence_end(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U';' || c == U':'; }

}

LetterWords::LetterWords(std::string_view text)
{
    std::size_t offset = 0;
    // Line breaks since the last token: an empty line ends a sentence.
    int line_breaks = 0;
    auto const push = [&](Kind kind, std::size_t start, std::size_t end) {
        m_tokens.push_back(Token { kind, start, end, {}, false, false, 0 });
        line_breaks = 0;
    };
    while (offset < text.size()) {
        std::size_t const start = offset;
        char32_t const c = unicode::decode_next(text, offset);
        if (unicode::is_alphanumeric(c)) {
            // "Hands-on", "jobs.ch" and "3.5" are one word each.
            std::size_t end = offset;
            while (end < text.size()) {
                std::size_t next = end;
                char32_t const d = unicode::decode_next(text, next);
                if (unicode::is_alphanumeric(d)) {
                    end = next;
                    continue;
                }
                std::size_t after = next;
                if (!is_word_join(d) || after >= text.size()
                    || !unicode::is_alphanumeric(unicode::decode_next(text, after)))
                    break;
                end = next;
            }
            push(Kind::Word, start, end);
            auto word = text.substr(start, end - start);
            m_tokens.back().folded = text::fold_umlauts(word);
            // "Team-Player" and "Kommunikations-Stärke" are the phrase words "Teamplayer" and
            // "Kommunikationsstärke" written with a hyphen.
            std::erase(m_tokens.back().folded, '-');
            m_tokens.back().lower_case = unicode::is_alphabetic(c) && !unicode::is_uppercase(c);
            m_tokens.back().cut_short = end < text.size() && text[end] == '-';
            m_tokens.back().classes = word_classes(m_tokens.back());
            if (!m_tokens.back().folded.empty())
                m_by_first_byte[static_cast<unsigned char>(m_tokens.back().folded.front())].push_back(
                    m_tokens.size() - 1);
            offset = end;
        } else if (c == U',' || is_dash(c)) {
            push(Kind::Comma, start, offset);
        } else if (is_sentence_end(c)) {
            push(Kind::End, start, offset);
        } else if (is_line_break(c) && ++line_breaks == 2) {
            push(Kind::End, start, offset);
        }
    }
    m_after_intensifiers.resize(m_tokens.size() + 1, m_tokens.size());
    m_end_of_words.resize(m_tokens.size() + 1, m_tokens.size());
    for (std::size_t index = m_tokens.size(); index-- > 0;) {
        auto const& token = m_tokens[index];
        m_after_intensifiers[index] = is_intensifier(token) ? m_after_intensifiers[index + 1] : index;
        m_end_of_words[index] = token.kind == Kind::Word ? m_end_of_words[index + 1] : index;
        if (token.kind == Kind::Word)
            m_by_folded[token.folded].push_back(index);
    }
    for (auto& [folded, places] : m_by_folded)
        std::reverse(places.begin(), places.end());
}

std::span<std::size_t const> LetterWords::places_of(std::string_view folded) const
{
    auto const found = m_by_folded.find(std::string(folded));
    if (found == m_by_folded.end())
        return {};
    return found->second;
}

std::vector<TextSpan> find_form_matches(std::span<PhraseForm const> forms, LetterWords const& words)
{
    std::vector<TextSpan> spans;
    if (forms.empty())
        return spans;
    std::vector<CompiledForm> compiled;
    for (auto const& form : forms)
        compiled.push_back(compile(form));
    auto const& tokens = words.tokens();
    std::size_t start = 0;
    while (start < tokens.size()) {
        std::size_t limit = start;
        while (limit < tokens.size() && tokens[limit].kind != Kind::End)
            ++limit;
        if (limit > start) {
            FormFinder const finder(words, start, limit);
            std::vector<Range> found;
            for (auto const& form : compiled)
                finder.find(form, found);
            for (auto range : found)
                spans.push_back(TextSpan { tokens[range.start].start, tokens[range.end - 1].end });
        }
        start = limit + 1;
    }
    return spans;
}

}
