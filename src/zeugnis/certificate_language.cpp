#include "zeugnis/certificate_language.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "text/contact.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace merovant::zeugnis {

namespace {

struct Formula {
    std::string_view formel;
    std::uint8_t note;
};

// Longer formulas stand before the shorter ones they contain, so that the longer one is
// taken and the shorter one then dropped as part of it. The first nine grade the work,
// the rest the conduct.
constexpr std::array<Formula, 14> formulas = { {
    { "stets zu unserer vollsten zufriedenheit", 6 },
    { "jederzeit zu unserer vollsten zufriedenheit", 6 },
    { "immer zu unserer vollsten zufriedenheit", 6 },
    { "stets zu unserer vollen zufriedenheit", 5 },
    { "zu unserer vollsten zufriedenheit", 5 },
    { "zu unserer vollen zufriedenheit", 4 },
    { "stets zu unserer zufriedenheit", 4 },
    { "im grossen und ganzen zu unserer zufriedenheit", 2 },
    { "zu unserer zufriedenheit", 3 },
    { "verhalten war stets vorbildlich", 6 },
    { "verhalten war vorbildlich", 5 },
    { "verhalten war stets einwandfrei", 6 },
    { "verhalten war einwandfrei", 5 },
    { "verhalten war korrekt", 3 },
} };

constexpr std::size_t work_formulas = 9;
// The row of the limited formula, which a work formula after a word that limits it reads as.
constexpr std::size_t limited_row = 7;
constexpr std::string_view conduct_opening = "verhalten war ";
// The grade of the table's lowest row, which a work statement in "bemüht" language gets.
constexpr std::uint8_t lowest_grade = 2;

constexpr std::array<std::string_view, 19> positive_terms = { "einwandfreie", "sehr beliebt", "anerkannt",
    "hervorragend", "ausgezeichnet", "vollumfaenglich", "konstante leistung", "vorbildlich", "grosse sachkenntnis",
    "ueberdurchschnittlich", "ausserordentlich", "stets engagiert", "sehr gute", "bestens", "zuverlaessig",
    "selbststaendig", "gewissenhaft", "sorgfalt", "fundiertes fachwissen" };

constexpr std::array<std::string_view, 7> weakening_terms = { "bemueht", "im rahmen seiner", "im rahmen ihrer",
    "im grossen und ganzen", "geselligkeit", "verstaendnis fuer", "anspruchsvoller mitarbeiter" };

struct CodedPhrase {
    std::string_view phrase;
    std::string_view bedeutung;
};

constexpr std::array<CodedPhrase, 20> coded_phrases = { {
    { "stets bemueht", "„bemüht“ = die Leistung wurde NICHT erfüllt (Verneinungs-Code)." },
    { "war bemueht", "„bemüht“ = Leistung nicht erbracht, nur versucht." },
    { "bemuehte sich", "„bemühte sich“ = erfolglos, Ziel nicht erreicht." },
    { "nach besten kraeften bemueht", "Code für: hat sich angestrengt, aber zu wenig geleistet." },
    { "im rahmen seiner faehigkeiten", "Andeutung, dass die Fähigkeiten begrenzt waren." },
    { "im rahmen ihrer faehigkeiten", "Andeutung begrenzter Fähigkeiten." },
    { "zur verbesserung des betriebsklimas", "Klassischer Code für Alkohol / viel Privates statt Arbeit." },
    { "durch seine geselligkeit", "Hinweis auf Alkohol / Feiern statt Leistung." },
    { "wegen seiner geselligkeit", "Hinweis auf Alkohol / Geselligkeit über Arbeit." },
    { "verstaendnis fuer seine arbeit", "Kann „war faul / hat wenig gearbeitet“ bedeuten." },
    { "zeigte verstaendnis fuer die arbeit", "Code für mangelnde eigene Leistung." },
    { "mit vorgesetzten gut ausgekommen", "Hinweis: evtl. schwieriges Verhältnis / Anpassung im negativen Sinn." },
    { "mit den vorgesetzten gut zurechtgekommen", "Hinweis auf ein angespanntes Verhältnis zu Vorgesetzten." },
    { "war ein anspruchsvoller mitarbeiter", "„anspruchsvoll“ = galt als schwierig." },
    { "trug zur verbesserung der stimmung bei", "Geselligkeits-/Alkohol-Andeutung." },
    { "im grossen und ganzen", "Abschwächung: „im Grossen und Ganzen“ senkt die Bewertung." },
    { "gegenseitigem einvernehmen", "Kann bedeuten: Trennung war nicht ganz freiwillig." },
    { "verliess uns auf eigenen wunsch", "Neutral bis positiv — selbst gekündigt." },
    { "wir bestaetigen dass", "Reines Bestätigungs-/Arbeitsbescheinigung — fehlt eine Wertung, ist das schwach." },
    { "bemuehte sich stets", "„bemüht“-Code: angestrengt, aber nicht erfolgreich." },
} };

// The row whose flag the perfect tense ("hat sich bemüht") raises.
constexpr std::size_t reflexive_bemueht_row = 2;
// The row of the weakening that a limited formula holds, whose flag it raises in any wording.
constexpr std::size_t limiting_row = 15;

// Thanks in every form, and who may give them. The closing's thanks are the writer's: a
// verb or an adjective of thanks ("danken", "bedankte", "verdanken", "dankbar", "gedankt")
// and the bare word ("danke") thank in a sentence where the writer or the employer speaks
// ("Wir sind ihr dankbar", "Ich danke ihm", "Die Geschäftsleitung dankt …") or that holds the
// closing's regret or wishes; elsewhere they tell of others ("Die Gäste dankten ihr oft", "Sie
// sagte stets danke"). A participle of thanks in the passive that names no one who thanks is
// the writer's too ("Ihr sei herzlich gedankt", "Seine Dienste werden bestens verdankt", but
// not "Ihr wurde von den Gästen oft gedankt"). A noun of thanks is the writer's wherever it
// stands ("Dank gebührt ihr", "mit Dank", "Ein grosses Dankeschön"), but before a word it
// governs it is someone else's ("ein Dankeschön der Gäste") or, as "dank", the preposition
// ("dank ihrer Erfahrung"). Forms are tried in this order.
enum class ThanksMatch {
    Word,
    Stem,
    // A noun, whose thanks are another's before a word it governs.
    Noun,
};
enum class ThanksSpeaker {
    Anyone,
    Writer,
};
struct ThanksForm {
    std::string_view form;
    ThanksMatch match;
    ThanksSpeaker speaker;
};
constexpr auto thanks_forms = std::to_array<ThanksForm>({
    { "dank", ThanksMatch::Noun, ThanksSpeaker::Anyone },
    { "dankeschoen", ThanksMatch::Noun, ThanksSpeaker::Anyone },
    { "danke", ThanksMatch::Word, ThanksSpeaker::Writer },
    { "gedankt", ThanksMatch::Word, ThanksSpeaker::Writer },
    { "dank", ThanksMatch::Stem, ThanksSpeaker::Writer },
    { "bedank", ThanksMatch::Stem, ThanksSpeaker::Writer },
    { "verdank", ThanksMatch::Stem, ThanksSpeaker::Writer },
});
constexpr auto governed_by_dank = std::to_array<std::string_view>({ "seiner", "ihrer", "seines", "ihres", "seinem",
    "ihrem", "seinen", "ihren", "des", "der", "dem", "den", "einer", "eines", "einem", "unserer", "unseres", "unserem",
    "dieser", "dieses", "diesem", "deren", "dessen", "ihm", "ihr", "ihnen" });
constexpr auto thanks_participles = std::to_array<std::string_view>({ "gedankt", "verdankt" });
constexpr auto passive_auxiliaries
    = std::to_array<std::string_view>({ "sei", "seien", "wird", "werden", "wurde", "wurden" });
// The words by which a passive names who acts: before an article or a possessive ("von den
// Gästen"), or with the article in them ("vom Team").
constexpr auto agent_prepositions = std::to_array<std::string_view>({ "von", "durch" });
constexpr auto agent_contractions = std::to_array<std::string_view>({ "vom" });
// The words by which the writer or the employer speaks in a sentence. A possessive does not:
// every formula holds "unserer".
constexpr auto writers = std::to_array<std::string_view>({ "ich", "wir", "uns", "mir", "mich", "firma", "unternehmen",
    "geschaeftsleitung", "geschaeftsfuehrung", "direktion", "inhaber", "inhaberin", "verwaltungsrat", "ag", "gmbh" });
constexpr std::array<std::string_view, 5> regret_or_wishes
    = { "bedauern", "bedauert", "wuenschen", "alles gute", "viel erfolg" };
// Regret and wishes in their other forms: "wünscht", "wünsche ich", "unsere besten Wünsche",
// "bedaure".
constexpr auto regret_or_wish_stems = std::to_array<std::string_view>({ "wuensch", "bedauer" });
constexpr std::array<std::string_view, 9> no_coding_statements
    = { "keine codierung", "keine codierungen", "keinen code", "keinen geheimcode", "keine geheimcodes",
          "keine geheimzeichen", "frei von codierung", "ohne codierung", "keine verschluesselten" };

// Words that turn the formula after them into its opposite, and the words of degree that
// may stand between them and the formula ("nicht immer ganz zu unserer Zufriedenheit").
constexpr std::array<std::string_view, 7> negations
    = { "nicht", "kaum", "nie", "niemals", "keineswegs", "keinesfalls", "selten" };
constexpr std::array<std::string_view, 16> degree_words
    = { "immer", "stets", "jederzeit", "ganz", "voll", "vollstaendig", "vollumfaenglich", "voellig", "gaenzlich",
          "durchwegs", "durchweg", "ausnahmslos", "uneingeschraenkt", "restlos", "so", "unbedingt" };

// Words that limit the formula after them to part of the work or of the time, as "im Grossen
// und Ganzen" does: "weitgehend zu unserer vollen Zufriedenheit" is the limited formula.
constexpr auto limiters = std::to_array<std::string_view>({ "im grossen und ganzen", "im grossen ganzen", "weitgehend",
    "weitestgehend", "groesstenteils", "grossenteils", "grossteils", "zum grossteil", "zum groessten teil",
    "zum grossen teil", "ueberwiegend", "vorwiegend", "mehrheitlich", "hauptsaechlich", "meist", "meistens", "zumeist",
    "meistenteils", "im allgemeinen", "im wesentlichen", "in der regel", "in aller regel", "teilweise", "teils",
    "zum teil", "stellenweise", "fast", "beinahe", "nahezu", "annaehernd", "oft", "oftmals", "haeufig", "vielfach",
    "mitunter", "gelegentlich", "manchmal", "bisweilen", "bedingt", "eingeschraenkt", "mit abstrichen", "zeitweise",
    "zeitweilig", "phasenweise", "streckenweise", "in den meisten faellen", "in vielen faellen",
    "in der mehrzahl der faelle", "in den allermeisten faellen", "zu grossen teilen", "zu einem grossen teil",
    "zu einem grossteil", "in weiten teilen", "in grossen teilen", "alles in allem", "grundsaetzlich", "normalerweise",
    "ueblicherweise", "zuweilen", "ab und zu", "hin und wieder", "des oefteren", "oefters", "einigermassen",
    // The exceptions named: "bis auf wenige Ausnahmen", "von einzelnen Ausnahmen abgesehen".
    "bis auf wenige ausnahmen", "bis auf einzelne ausnahmen", "bis auf einige ausnahmen", "mit wenigen ausnahmen",
    "mit einzelnen ausnahmen", "mit einigen ausnahmen", "von wenigen ausnahmen abgesehen",
    "von einzelnen ausnahmen abgesehen", "von einigen ausnahmen abgesehen", "abgesehen von wenigen ausnahmen",
    "abgesehen von einzelnen ausnahmen", "abgesehen von einigen ausnahmen" });

// A limiting word of one word and at least this many letters limits as the end of a
// compound too ("grossmehrheitlich"); a shorter one ("oft", "teils") ends other words.
constexpr std::size_t shortest_compound_limiter = 8;

// Whether `word` (one word of the normalised text) is a limiting word or a compound that
// ends in a long one.
bool limiting_word(std::string_view word)
{
    return std::any_of(limiters.begin(), limiters.end(), [&](std::string_view limiter) {
        return word == limiter
            || (limiter.size() >= shortest_compound_limiter && word.size() > limiter.size()
                && limiter.find(' ') == std::string_view::npos && word.ends_with(limiter));
    });
}

// The words that stand as the subject right after the verb of a clause that a limiting word
// opens ("Meist erledigte sie …", "Im Allgemeinen wurden die Aufgaben …"): a personal pronoun,
// a title or the word that opens a noun's phrase. Where another word stands there, the
// limiting word belongs to that word ("Zum Teil komplexe Aufgaben …").
constexpr auto personal_pronouns = std::to_array<std::string_view>({ "er", "sie", "es", "man", "wir" });
constexpr auto titles = std::to_array<std::string_view>({ "herr", "frau" });
constexpr auto determiners = std::to_array<std::string_view>({ "der", "die", "das", "den", "dem", "des", "ein", "eine",
    "einen", "einem", "einer", "sein", "seine", "seinen", "seinem", "seiner", "ihr", "ihre", "ihren", "ihrem", "ihrer",
    "alle", "saemtliche", "diese", "dieser", "diesen", "jede", "jeden", "jeder" });

// Abbreviations whose full stop ends no sentence.
constexpr std::array<std::string_view, 10> abbreviations
    = { "bzw.", "resp.", "usw.", "z.b.", "u.a.", "etc.", "ca.", "inkl.", "nr.", "st." };

// A word of the normalised text inside a sentence: no blank and no sentence end.
constexpr std::string_view sentence_word = "(?:[^ .!?;]+|bzw\\.|resp\\.|usw\\.|z\\.b\\.|u\\.a\\.|inkl\\.)";
constexpr std::string_view word_start = "(?<![\\w-])";
constexpr std::string_view word_end = "(?![\\w]|-\\w)";

std::string_view label(std::uint8_t note)
{
    switch (note) {
    case 6:
        return "sehr gut";
    case 5:
        return "gut";
    case 4:
        return "befriedigend";
    case 3:
        return "genügend / ausreichend";
    case 2:
        return "mangelhaft";
    default:
        return "ungenügend";
    }
}

bool has(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

template<std::size_t N> bool has_any(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); });
}

template<std::size_t N> int count_present(std::string_view text, std::array<std::string_view, N> const& pieces)
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](auto piece) { return has(text, piece); }));
}

template<std::size_t N> bool listed(std::array<std::string_view, N> const& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool is_subject(std::string_view word)
{
    return listed(personal_pronouns, word) || listed(titles, word) || listed(determiners, word);
}

bool is_hyphen(char32_t c) { return c == U'-' || c == 0x00AD || c == 0x2010 || c == 0x2011; }
bool is_line_break(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C;
}

// "Kunden- und Lieferantenkontakte" keeps its hyphen: the word after it is no word's end.
bool starts_with_conjunction(std::string_view text, std::size_t offset)
{
    constexpr std::array<std::string_view, 5> conjunctions = { "und", "oder", "bzw", "sowie", "resp" };
    std::size_t end = offset;
    while (end < text.size()) {
        std::size_t next = end;
        if (!unicode::is_alphabetic(unicode::decode_next(text, next)))
            break;
        end = next;
    }
    return listed(conjunctions, text.substr(offset, end - offset));
}

// A word that a line end breaks with a hyphen ("Zufrieden-⏎heit", as text read from a PDF
// or a scan holds it) becomes one word again; a soft hyphen anywhere is dropped, since it
// only marks where a word may break.
std::string join_broken_words(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    std::size_t offset = 0;
    bool after_letter = false;
    while (offset < text.size()) {
        std::size_t const start = offset;
        char32_t const c = unicode::decode_next(text, offset);
        if (is_hyphen(c) && after_letter) {
            // The white space after the hyphen, and whether a line ends in it.
            std::size_t continuation = offset;
            bool line_break = false;
            char32_t next_character = 0;
            while (continuation < text.size()) {
                std::size_t next = continuation;
                next_character = unicode::decode_next(text, next);
                if (!unicode::is_white_space(next_character))
                    break;
                line_break = line_break || is_line_break(next_character);
                continuation = next;
            }
            bool const lower_case_letter = continuation < text.size() && unicode::is_alphabetic(next_character)
                && !unicode::is_uppercase(next_character);
            if (line_break && lower_case_letter && !starts_with_conjunction(text, continuation)) {
                offset = continuation;
                continue;
            }
        }
        if (c == 0x00AD)
            continue;
        joined.append(text.substr(start, offset - start));
        after_letter = unicode::is_alphabetic(c);
    }
    return joined;
}

// A line that numbers its page: alone ("– 2 –", "Seite 2 von 3", "2/3") or at the end or the
// start of a footer or header ("Arbeitszeugnis Beat Muster – Seite 1 von 2"). Written for a
// folded line with single blanks.
std::string page_number_pattern()
{
    // A dash, a bar or a dot between a page number and the rest of its line, and the
    // brackets and blanks around a number.
    std::string const dash = "[-\\u{2012}\\u{2013}\\u{2014}|\\u{00B7}\\u{2022}]";
    std::string const marks = "(?:" + dash + "|[()\\[\\]* ])*";
    std::string const page = "(?:seite|page|pagina)";
    std::string const number = " ?\\d{1,3}";
    std::string const of_count = " ?(?:von|/|of|de|di|sur|su|aus)" + number;
    std::string const alone
        = "^" + marks + "(?:(?:" + page + "|pag\\.|s\\.|p\\.) ?)?\\d{1,3}(?:" + of_count + ")?" + marks + "$";
    std::string const at_end_with_count = "(?:^|[ ,(\\[]|" + dash + ")" + page + number + of_count + marks + "$";
    std::string const at_end_after_dash = dash + " ?" + page + number + marks + "$";
    std::string const at_start = "^" + marks + page + number + of_count + "(?:[ ,)\\]]|" + dash + "|$)";
    return alone + "|" + at_end_with_count + "|" + at_end_after_dash + "|" + at_start;
}

// A footer or header is a short line; a longer one is text.
constexpr std::size_t longest_furniture_line = 120;
// How many lines at the start and the end of a page a header or a footer takes.
constexpr std::size_t furniture_lines = 3;
// A header or a footer names: a firm, an address, a person, a title. A line that begins in
// lower case goes on with the text before it; one with more words of running text than this,
// such as a formula's words, is text too: words in lower case, and the words that join a
// sentence in any case ("NICHT IMMER ZU UNSERER …").
constexpr std::size_t furniture_running_words = 1;
// A line with an address, a phone number or a street is a letterhead's or a footer's,
// whatever its first letter ("www.muster.ch", "treuhand nef · seestrasse 5 · 8800 thalwil"):
// only the words that join a sentence make it text, and a few of them do not ("Sitz der
// Gesellschaft: Zug · www.muster.ch").
constexpr std::size_t contact_joining_words = 2;
constexpr auto joining_words = std::to_array<std::string_view>({ "zu", "zur", "zum", "unserer", "der", "die", "das",
    "den", "dem", "des", "er", "sie", "es", "war", "ist", "hat", "nicht", "immer", "stets", "und", "mit", "von", "fuer",
    "bei", "in", "im", "auf", "an", "am", "als", "sein", "seine", "ihr", "ihre", "wir", "uns" });

// A page's footer and header sit between the words of the text read from a PDF of several
// pages, inside a formula as anywhere: "… stets zu unserer⏎Muster AG – Seite 1 von 2⏎vollsten
// Zufriedenheit". They are left out: a line that numbers its page, and a line that stands at
// the start or the end of a page (of the text, next to a form feed or to a page number) and
// again elsewhere, such as a letterhead at the top of every page. A line that ends a
// sentence, or that runs on in words of lower case, is text, however often it stands; one
// that holds contact details is a letterhead's or a footer's, whatever its first letter.
std::string leave_out_page_furniture(std::string_view text)
{
    struct Line {
        std::size_t start = 0;
        std::size_t end = 0;
        // Folded, with single blanks and every digit as "#", so that "Seite 1" and "Seite 2"
        // are the same line; empty for a line too long to be a footer or a header, or one that
        // ends a sentence.
        std::string key;
        // Whether the line reads as a footer's or a header's of its own, and whether it holds
        // few of the words that join a sentence, as any line of a letterhead does.
        bool heading_like = false;
        bool few_joining_words = false;
        bool page_number = false;
        bool page_edge = false;
        // The first line after a form feed.
        bool page_start = false;
    };
    static auto const page_number = regex::Regex::compile(page_number_pattern());
    std::vector<Line> lines;
    // For each form feed, the number of lines before it.
    std::vector<std::size_t> page_breaks;
    auto const add_line = [&](std::size_t start, std::size_t end) {
        auto const raw = text.substr(start, end - start);
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\t'; }))
            return;
        Line line { start, end, {}, false, false, false, false, false };
        if (raw.size() <= 2 * longest_furniture_line) {
            auto const folded = text::fold_umlauts(raw);
            std::string collapsed;
            for (auto piece : text::split_at_white_space(folded))
                collapsed += (collapsed.empty() ? "" : " ") + std::string(piece);
            if (collapsed.empty())
                return;
            line.page_number
                = page_number && collapsed.size() <= longest_furniture_line && page_number->find(collapsed).has_value();
            bool has_letter = false;
            for (std::size_t offset = 0; offset < collapsed.size() && !has_letter;)
                has_letter = unicode::is_alphabetic(unicode::decode_next(collapsed, offset));
            bool const ends_sentence = std::string_view(".!?").find(collapsed.back()) != std::string_view::npos;
            auto const words = text::split_at_white_space(raw);
            auto const lower_case = [](std::string_view word) {
                std::size_t offset = 0;
                char32_t const first = unicode::decode_next(word, offset);
                return unicode::is_alphabetic(first) && !unicode::is_uppercase(first);
            };
            auto const joining = [&](std::string_view word) { return listed(joining_words, text::fold_umlauts(word)); };
            auto const running = [&](std::string_view word) { return lower_case(word) || joining(word); };
            bool const few_joining_words
                = static_cast<std::size_t>(std::count_if(words.begin(), words.end(), joining)) <= contact_joining_words;
            bool heading_like = false;
            if (text::holds_contact_details(raw)) {
                heading_like = few_joining_words;
            } else {
                heading_like = !lower_case(words.front())
                    && static_cast<std::size_t>(std::count_if(words.begin(), words.end(), running))
                        <= furniture_running_words;
            }
            if (has_letter && !ends_sentence && collapsed.size() >= 4 && collapsed.size() <= longest_furniture_line) {
                for (auto& c : collapsed) {
                    if (c >= '0' && c <= '9')
                        c = '#';
                }
                line.key = std::move(collapsed);
                line.heading_like = heading_like;
                line.few_joining_words = few_joining_words;
            }
        }
        lines.push_back(std::move(line));
    };
    std::size_t line_start = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        std::size_t const start = offset;
        char32_t const c = unicode::decode_next(text, offset);
        if (!is_line_break(c))
            continue;
        add_line(line_start, start);
        if (c == 0x0C)
            page_breaks.push_back(lines.size());
        line_start = offset;
    }
    add_line(line_start, text.size());
    for (auto at : page_breaks) {
        if (at < lines.size())
            lines[at].page_start = true;
    }

    auto const mark_edge = [&](std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < std::min(to, lines.size()); ++index)
            lines[index].page_edge = true;
    };
    mark_edge(0, furniture_lines);
    mark_edge(lines.size() - std::min(lines.size(), furniture_lines), lines.size());
    for (auto at : page_breaks)
        mark_edge(at - std::min(at, furniture_lines), at + furniture_lines);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].page_number)
            mark_edge(index - std::min(index, furniture_lines), index + furniture_lines + 1);
    }

    struct Seen {
        std::size_t count = 0;
        bool at_page_edge = false;
    };
    std::unordered_map<std::string_view, Seen> seen;
    for (auto const& line : lines) {
        if (!line.heading_like)
            continue;
        auto& entry = seen[line.key];
        ++entry.count;
        entry.at_page_edge = entry.at_page_edge || line.page_edge;
    }
    std::vector<bool> furniture(lines.size(), false);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        auto const& line = lines[index];
        if (line.page_number) {
            furniture[index] = true;
        } else if (line.heading_like) {
            auto const& entry = seen.at(line.key);
            furniture[index] = entry.count >= 2 && entry.at_page_edge;
        }
    }
    // A page's edge is counted from its text: a block of more lines than the edge holds
    // ("firm", "address", "phone", "bank and register number") reaches past the lines that
    // are left out already.
    auto const mark_edges_past_furniture = [&] {
        std::vector<std::size_t> starts { 0 };
        starts.insert(starts.end(), page_breaks.begin(), page_breaks.end());
        starts.push_back(lines.size());
        for (std::size_t page = 0; page + 1 < starts.size(); ++page) {
            auto const from = std::min(starts[page], lines.size());
            auto const to = std::min(starts[page + 1], lines.size());
            std::size_t counted = 0;
            for (std::size_t index = from; index < to && counted < furniture_lines; ++index) {
                lines[index].page_edge = true;
                counted += furniture[index] ? 0 : 1;
            }
            counted = 0;
            for (std::size_t index = to; index > from && counted < furniture_lines; --index) {
                lines[index - 1].page_edge = true;
                counted += furniture[index - 1] ? 0 : 1;
            }
        }
    };
    // The other lines of a letterhead or a footer block ("schreinerei holzer gmbh" above its
    // address): a line with few words that join a sentence, at a page edge beside one of the
    // block's lines on the same page, at two page edges at least.
    auto const beside_furniture = [&](std::size_t index) {
        auto const& line = lines[index];
        return !furniture[index] && !line.key.empty() && line.few_joining_words && line.page_edge
            && ((index > 0 && !line.page_start && furniture[index - 1])
                || (index + 1 < lines.size() && !lines[index + 1].page_start && furniture[index + 1]));
    };
    for (std::size_t pass = 1; pass < furniture_lines; ++pass) {
        mark_edges_past_furniture();
        std::unordered_map<std::string_view, std::size_t> beside;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (beside_furniture(index))
                ++beside[lines[index].key];
        }
        if (beside.empty())
            break;
        std::vector<std::size_t> blocks;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (beside_furniture(index) && beside.at(lines[index].key) >= 2)
                blocks.push_back(index);
        }
        for (auto index : blocks)
            furniture[index] = true;
    }
    std::string kept;
    kept.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!furniture[index])
            continue;
        auto const& line = lines[index];
        kept.append(text.substr(copied, line.start - copied));
        copied = line.end;
    }
    kept.append(text.substr(copied));
    return kept;
}

// A normalised text and, for each of its words, whether it was written with a capital: the
// folded text no longer tells a noun from the words around it.
struct NormalisedText {
    std::string text;
    std::vector<bool> capitalised;
};

// Whether the first letter of a piece of text, after any marks before it, is a capital.
bool begins_with_capital(std::string_view piece)
{
    for (std::size_t offset = 0; offset < piece.size();) {
        char32_t const c = unicode::decode_next(piece, offset);
        if (unicode::is_alphanumeric(c))
            return unicode::is_uppercase(c);
    }
    return false;
}

// Folded, without the pages' footers and headers, with words broken at a line end joined and
// every run of white space made one blank, so line breaks, page breaks and double blanks
// inside a formula do not hide it.
NormalisedText normalise_with_case(std::string_view text)
{
    auto const joined = join_broken_words(leave_out_page_furniture(text));
    auto const folded = text::fold_umlauts(joined);
    auto const pieces = text::split_at_white_space(folded);
    NormalisedText normalised;
    normalised.text.reserve(folded.size());
    for (auto piece : pieces) {
        if (!normalised.text.empty())
            normalised.text += ' ';
        normalised.text += piece;
    }
    // Lower case never makes or takes white space, so the written words stand where the
    // folded ones do.
    auto const written = text::split_at_white_space(joined);
    normalised.capitalised.resize(pieces.size(), false);
    if (written.size() == pieces.size()) {
        for (std::size_t index = 0; index < written.size(); ++index)
            normalised.capitalised[index] = begins_with_capital(written[index]);
    }
    return normalised;
}

std::string normalise(std::string_view text) { return normalise_with_case(text).text; }

// The offsets at which the sentences of a normalised text begin, the first one at 0.
std::vector<std::size_t> sentence_starts(std::string_view text)
{
    std::vector<std::size_t> starts { 0 };
    std::size_t word_begin = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char const c = text[index];
        if (c == ' ') {
            word_begin = index + 1;
            continue;
        }
        if (c != '.' && c != '!' && c != '?' && c != ';')
            continue;
        if (index + 1 < text.size() && text[index + 1] != ' ')
            continue;
        auto const word = text.substr(word_begin, index + 1 - word_begin);
        // An ordinal ("1. April") or an abbreviation goes on with the same sentence.
        bool const ordinal = c == '.' && word.size() > 1
            && std::all_of(word.begin(), word.end() - 1, [](char d) { return d >= '0' && d <= '9'; });
        if (ordinal || (c == '.' && listed(abbreviations, word)))
            continue;
        starts.push_back(index + 1);
    }
    return starts;
}

class Sentences {
public:
    explicit Sentences(std::string_view text)
        : m_starts(sentence_starts(text))
    {
    }

    std::size_t of(std::size_t offset) const
    {
        return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
    }

private:
    std::vector<std::size_t> m_starts;
};

// Words that join two clauses, so that a clause begins after them, unless those that join
// nouns too stand between two nouns.
constexpr std::array<std::string_view, 5> clause_joints = { "und", "sowie", "aber", "sondern", "oder" };
constexpr std::array<std::string_view, 3> list_joints = { "und", "sowie", "oder" };
// The finite verbs after a noun that make it the subject of a clause of its own ("… und ihre
// Arbeit war …").
constexpr auto finite_auxiliaries = std::to_array<std::string_view>(
    { "war", "waren", "ist", "sind", "wurde", "wurden", "wird", "werden", "hat", "hatte", "haben", "hatten" });
// How many adjectives may stand between the joint of a list and its next noun.
constexpr std::size_t adjectives_before_noun = 3;
// The prepositions after which a pronoun is no subject.
constexpr auto prepositions = std::to_array<std::string_view>({ "durch", "fuer", "an", "auf", "bei", "gegen", "mit",
    "nach", "ohne", "um", "von", "vor", "zu", "ueber", "unter", "zwischen", "neben", "aus" });

// Whether the word at `index` stands inside a limiting phrase ("hin und wieder", "ab und zu"),
// whose "und" joins no clauses.
bool inside_limiting_phrase(std::vector<std::string_view> const& words, std::size_t index)
{
    auto const matches = [&](std::string_view phrase, std::size_t first) {
        for (auto piece : text::split_at_white_space(phrase)) {
            if (first >= words.size())
                return false;
            auto word = words[first++];
            if (!word.empty() && std::string_view(",;:.!?").find(word.back()) != std::string_view::npos)
                word.remove_suffix(1);
            if (word != piece)
                return false;
        }
        return true;
    };
    return std::any_of(limiters.begin(), limiters.end(), [&](std::string_view limiter) {
        auto const joint = limiter.find(" und ");
        if (joint == std::string_view::npos)
            return false;
        auto const before = static_cast<std::size_t>(std::count(limiter.begin(), limiter.begin() + joint, ' ')) + 1;
        return index >= before && matches(limiter, index - before);
    });
}

// Where the clauses of a normalised text begin: at its start and after every word that ends
// in a punctuation mark or joins two clauses. Found once, so that the clause of each of many
// formulas in one long clause is not walked back to anew. A comma or an "und" between two
// nouns joins a list within one clause ("Stets wurden die Briefe, Offerten und die Rechnungen
// von ihr …"), so a word that opens the clause still reaches past it.
class Clauses {
public:
    Clauses(std::string_view text, std::vector<bool> const& capitalised)
        : m_capitalised(capitalised)
    {
        std::vector<std::string_view> words;
        for (std::size_t begin = 0; begin < text.size();) {
            auto const end = std::min(text.find(' ', begin), text.size());
            words.push_back(text.substr(begin, end - begin));
            m_words.push_back(begin);
            begin = end + 1;
        }
        NounList const nouns { words, capitalised };
        m_starts.push_back(0);
        for (std::size_t index = 0; index + 1 < words.size(); ++index) {
            auto const word = words[index];
            bool const joint = listed(clause_joints, word) && !(listed(list_joints, word) && nouns.joined_at(index))
                && !inside_limiting_phrase(words, index);
            bool const mark = !word.empty() && std::string_view(",;:.!?").find(word.back()) != std::string_view::npos
                && !(word.back() == ',' && nouns.listed_after(index));
            if (word.empty() || joint || mark)
                m_starts.push_back(m_words[index + 1]);
        }
    }

    // The start of the clause of the word that begins at `offset`; `offset` itself where
    // no blank stands before it.
    std::size_t of(std::string_view text, std::size_t offset) const
    {
        if (offset == 0 || text[offset - 1] != ' ')
            return offset;
        return *std::prev(std::upper_bound(m_starts.begin(), m_starts.end(), offset));
    }

    // The number of words that begin in [from, to).
    std::size_t words_between(std::size_t from, std::size_t to) const
    {
        return static_cast<std::size_t>(std::lower_bound(m_words.begin(), m_words.end(), to)
            - std::lower_bound(m_words.begin(), m_words.end(), from));
    }

    // Whether the word that begins at `offset` was written with a capital.
    bool capitalised(std::size_t offset) const
    {
        auto const at = std::lower_bound(m_words.begin(), m_words.end(), offset);
        auto const index = static_cast<std::size_t>(at - m_words.begin());
        return at != m_words.end() && *at == offset && index < m_capitalised.size() && m_capitalised[index];
    }

private:
    // Where the nouns of a text stand in a list: a word written with a capital inside its
    // sentence, and after it a joint and another noun, perhaps after its article and an
    // adjective ("Kasse und die neuen Bestellungen").
    class NounList {
    public:
        NounList(std::vector<std::string_view> const& words, std::vector<bool> const& capitalised)
            : m_words(words)
            , m_capitalised(capitalised)
        {
        }

        // Whether the joint at `index` ("und") stands between two nouns, or between two
        // adjectives of one noun ("die schriftlichen und mündlichen Anfragen").
        bool joined_at(std::size_t index) const
        {
            return index > 0 && (noun_before(index - 1) || adjectives_joined(index)) && noun_after(index);
        }

        // Whether the word at `index`, which ends in a comma, is a noun with another after it.
        bool listed_after(std::size_t index) const { return noun_before(index) && noun_after(index); }

    private:
        bool capital(std::size_t index) const { return index < m_capitalised.size() && m_capitalised[index]; }

        // A capital inside a sentence marks a noun; at a sentence's start it marks nothing.
        bool noun_before(std::size_t index) const
        {
            if (!capital(index) || index == 0)
                return false;
            auto const previous = m_words[index - 1];
            return !previous.empty() && std::string_view(".!?:;").find(previous.back()) == std::string_view::npos;
        }

        // A noun after the joint, perhaps after its article and adjectives ("die komplexen
        // monatlichen Abrechnungen", "wichtige Verträge"), that does not open a clause of its
        // own with the verb and the subject after it ("… und die Arbeiten erledigte sie …"; a
        // pronoun after a preposition is no subject: "… und Verträge durch sie …").
        bool noun_after(std::size_t index) const
        {
            std::size_t at = index + 1;
            bool const article = at + 1 < m_words.size() && !capital(at) && listed(determiners, m_words[at]);
            if (article)
                ++at;
            // Without an article, a word in lower case before the noun may be the clause's
            // verb ("… und erledigte Reparaturen"): only an adjective's ending that no verb in
            // the past has makes it an adjective.
            auto const adjective = [&](std::size_t word) {
                return word + 1 < m_words.size() && !capital(word) && (article || adjective_ending(m_words[word]));
            };
            for (std::size_t adjectives = 0; adjectives < adjectives_before_noun && adjective(at); ++adjectives)
                ++at;
            if (at >= m_words.size() || !capital(at) || listed(personal_pronouns, m_words[at]))
                return false;
            bool const own_verb = at + 1 < m_words.size() && listed(finite_auxiliaries, m_words[at + 1]);
            bool const own_subject = at + 2 < m_words.size() && listed(personal_pronouns, m_words[at + 2])
                && !listed(prepositions, m_words[at + 1]);
            return !own_verb && !own_subject;
        }

        bool adjectives_joined(std::size_t index) const
        {
            auto const inflected = [&](std::size_t word) {
                return word < m_words.size() && !capital(word) && adjective_ending(m_words[word]);
            };
            return inflected(index - 1) && inflected(index + 1);
        }

        static bool adjective_ending(std::string_view word)
        {
            constexpr auto endings = std::to_array<std::string_view>({ "e", "en", "er", "es", "em" });
            constexpr auto past_endings = std::to_array<std::string_view>({ "te", "ten" });
            auto const ends_in = [&](auto const& list) {
                return std::any_of(list.begin(), list.end(),
                    [&](std::string_view ending) { return word.size() > ending.size() + 2 && word.ends_with(ending); });
            };
            return ends_in(endings) && !ends_in(past_endings);
        }

        std::vector<std::string_view> const& m_words;
        std::vector<bool> const& m_capitalised;
    };

    std::vector<std::size_t> m_starts;
    // Where each word begins.
    std::vector<std::size_t> m_words;
    std::vector<bool> const& m_capitalised;
};

// How many words of its clause a fronted negation reaches: more than any clause of a
// certificate holds before its formula. A text without punctuation is one clause, and a
// negation at its start would otherwise negate every formula after it, each flag quoting
// the text up to its formula.
constexpr std::size_t fronted_negation_reach = 100;

// The adverbs of time that say "stets", and the words for "in every respect".
constexpr auto time_adverbs = std::to_array<std::string_view>({ "stets", "immer", "jederzeit" });
constexpr auto respects = std::to_array<std::string_view>({ "in jeder hinsicht", "in jeder beziehung",
    "in jeglicher hinsicht", "in jeglicher beziehung", "in allen belangen" });

// The row of the table whose formula is `formel`, if there is one.
std::optional<std::size_t> formula_row(std::string_view formel)
{
    auto const found = std::find_if(
        formulas.begin(), formulas.end(), [&](Formula const& formula) { return formula.formel == formel; });
    if (found == formulas.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - formulas.begin());
}

template<std::size_t N> std::string alternatives_of(std::array<std::string_view, N> const& phrases)
{
    std::string joined;
    for (auto phrase : phrases)
        joined += (joined.empty() ? "" : "|") + std::string(phrase);
    return joined;
}

// "stets", "immer" and "jederzeit" say the same; the adverb of a formula stands for the
// others where the table has no row of its own for them. "In every respect", alone or joined
// to one of them by "und" ("jederzeit und in jeder Hinsicht"), says "stets".
std::string adverb_pattern(std::string_view formel, std::string_view adverb)
{
    static std::string const respect_words = alternatives_of(respects);
    static std::string const times = alternatives_of(time_adverbs);
    auto const at = formel.find(adverb);
    std::string pattern = "(?:" + regex::escape(adverb);
    for (auto other : time_adverbs) {
        std::string const sibling
            = std::string(formel.substr(0, at)) + std::string(other) + std::string(formel.substr(at + adverb.size()));
        if (other != adverb && !formula_row(sibling))
            pattern += "|" + std::string(other);
    }
    if (adverb == "stets") {
        auto const group = [](std::string_view alternatives) { return "(?:" + std::string(alternatives) + ")"; };
        pattern += "|" + group(times) + " und " + group(respect_words) + "|" + group(respect_words) + " und "
            + group(times) + "|" + respect_words;
    }
    return pattern + ")";
}

// A work formula also stands with "zur" (or, from an owner, "zu meiner") in place of "zu
// unserer"; its adverb may lead a list that ends in "und" ("stets sorgfältig, speditiv und
// zu unserer vollsten Zufriedenheit") or stand inside it ("zu unserer stets vollsten …").
std::string work_pattern(std::string_view formel)
{
    constexpr std::string_view ours = "zu unserer ";
    constexpr std::string_view any_ours = "(?:zu unserer|zur|zu meiner) ";
    auto const with_ours = [&](std::string_view words) {
        auto const at = words.find(ours);
        if (at == std::string_view::npos)
            return regex::escape(words);
        return regex::escape(words.substr(0, at)) + std::string(any_ours)
            + regex::escape(words.substr(at + ours.size()));
    };
    for (auto adverb : time_adverbs) {
        if (formel.size() <= adverb.size() || !formel.starts_with(adverb) || formel[adverb.size()] != ' ')
            continue;
        auto const rest = formel.substr(adverb.size() + 1);
        auto const adverbs = adverb_pattern(formel, adverb);
        std::string const leading
            = adverbs + "(?:(?: " + std::string(sentence_word) + "){1,8}? (?:und|sowie))? " + with_ours(rest);
        std::string inside;
        if (rest.starts_with(ours))
            inside = "|" + std::string(any_ours) + adverbs + " " + regex::escape(rest.substr(ours.size()));
        return std::string(word_start) + "(?:" + leading + inside + ")" + std::string(word_end);
    }
    return std::string(word_start) + with_ours(formel) + std::string(word_end);
}

// A conduct formula names the persons between "Verhalten" and "war" or after "war"
// ("Sein Verhalten gegenüber Vorgesetzten und Kunden war stets vorbildlich"), may speak of
// "Sozialverhalten", stands in the present of an interim certificate ("ist") and as
// "verhielt sich …", and in every German word order within its sentence: after a fronted part
// ("Gegenüber Kunden war ihr Verhalten stets vorbildlich"), with the verb at the end of a
// subordinate clause ("…, dass sein Verhalten stets einwandfrei war", "… sich stets korrekt
// verhalten hat") and with the graded words fronted ("Stets vorbildlich war ihr Verhalten").
// The graded words are group 1.
std::string conduct_pattern(std::string_view formel)
{
    std::string_view tail = formel.substr(conduct_opening.size());
    std::string adverbs;
    // The adverb may lead a list of the graded words ("stets freundlich und vorbildlich").
    std::string list_lead;
    if (tail.starts_with("stets ")) {
        tail.remove_prefix(6);
        adverbs = adverb_pattern(formel, "stets");
        list_lead = "(?:(?: " + std::string(sentence_word) + "){1,4}? (?:und|sowie))? ";
    }
    std::string const escaped_tail = regex::escape(tail);
    std::string const graded = "(" + adverbs + list_lead + escaped_tail + ")";
    std::string const gap = "(?: " + std::string(sentence_word) + "){0,15}?";
    // The words between the pieces of the other orders, which hold no verb or noun of
    // another conduct statement: a text without full stops runs one statement into the next.
    std::string const own_gap
        = "(?: (?!(?:war|ist|verhielt|verhaelt|sich|\\w*verhalten)(?![\\w]))" + std::string(sentence_word) + ")";
    // What stands between a verb before "Verhalten" and the noun: an article or a possessive
    // and adjectives ("war das persönliche Verhalten"), within the clause.
    std::string const before_noun = "(?: (?!(?:und|oder|sowie|aber|sondern)(?![\\w]))[^ .!?;,]+){0,3}?";
    std::string const noun = "\\w*verhalten";
    // The verb and "sich" may stand before a comma that opens an aside ("war, von wenigen
    // Ausnahmen abgesehen, stets korrekt").
    std::string const be = "(?:war|ist)";
    std::string const be_aside = be + ",?";
    std::string const behaved = "(?:verhielt|verhaelt)";
    std::string const noun_aside = noun + ",?";
    std::string const be_noun = be + before_noun + " " + noun_aside;
    std::string const behaved_self = behaved + "(?: er| sie)? sich,?";
    std::string const verb_after_graded = " (?:" + be_noun + "|" + behaved + ")";
    // The orders that begin with the same word share it, so that the search tries each
    // word of a long text against fewer beginnings. No two of these begin at one word.
    std::string alternatives[] = {
        noun_aside + "(?|" + gap + " " + be_aside + gap + " " + graded + "|" + own_gap + "{0,15}? " + graded
            + " (?:war|ist|sei|gewesen))",
        behaved_self + gap + " " + graded,
        be_noun + own_gap + "{0,15}? " + graded,
        "sich" + own_gap + "{0,8}? " + graded + " (?:" + behaved + "|verhalten)",
        graded + verb_after_graded,
    };
    // The adverb alone may open the sentence, before its verb ("Stets war ihr Verhalten
    // vorbildlich", "Jederzeit verhielt er sich einwandfrei"). It begins where the fronted
    // graded words do, so it joins their order; the graded words then run from the adverb.
    if (!adverbs.empty()) {
        alternatives[4] = "(" + adverbs + "(?:" + list_lead + escaped_tail + verb_after_graded + "| " + be_noun
            + own_gap + "{0,15}? " + escaped_tail + "| " + behaved_self + gap + " " + escaped_tail + "))";
    }
    std::string pattern = std::string(word_start) + "(?|";
    for (std::size_t index = 0; index < std::size(alternatives); ++index)
        pattern += (index == 0 ? "" : "|") + alternatives[index];
    return pattern + ")" + std::string(word_end);
}

// The words of a "bemüht" code in order, with up to two other words between them (not
// the words of another code), so "war sehr bemüht" and "bemühte er sich" are found.
std::string bemueht_pattern(std::string_view phrase)
{
    std::string const gap = "(?: (?!(?:stets|war|sich|bemuehte|nach|besten|kraeften)(?![\\w]))[^ .!?;,]+){0,2}";
    std::string pattern;
    std::size_t start = 0;
    while (start <= phrase.size()) {
        auto end = phrase.find(' ', start);
        if (end == std::string_view::npos)
            end = phrase.size();
        if (!pattern.empty())
            pattern += gap + " ";
        pattern += regex::escape(phrase.substr(start, end - start));
        start = end + 1;
    }
    return pattern;
}

// The perfect of "bemühte sich" ("hat sich bemüht", "hat sich stets bemüht"), whose flag
// that row raises.
constexpr std::string_view perfect_bemueht_pattern = "sich(?: [^ .!?;,]+){0,2} bemueht";

bool is_bemueht_code(std::string_view phrase) { return has(phrase, "bemueh"); }

std::vector<regex::Regex> compile_all(std::vector<std::string> const& patterns)
{
    std::vector<regex::Regex> compiled;
    for (auto const& pattern : patterns) {
        auto regex = regex::Regex::compile(pattern, regex::Options::Interpreted);
        if (regex)
            compiled.push_back(std::move(*regex));
    }
    return compiled;
}

// The ways a flag's phrase is written besides its own: with the other gender's words
// ("durch ihre Geselligkeit", "eine anspruchsvolle Mitarbeiterin") unless the table has a
// row of that gender of its own, and with the other dative ending of an adjective
// ("im gegenseitigen Einvernehmen").
std::vector<std::string> phrase_forms(std::string_view phrase)
{
    struct Swap {
        std::string_view male;
        std::string_view female;
    };
    constexpr std::array<Swap, 9> genders = { {
        { "sein", "ihr" },
        { "seine", "ihre" },
        { "seiner", "ihrer" },
        { "seinen", "ihren" },
        { "seinem", "ihrem" },
        { "seines", "ihres" },
        { "ein", "eine" },
        { "anspruchsvoller", "anspruchsvolle" },
        { "mitarbeiter", "mitarbeiterin" },
    } };
    auto const words_of = [](std::string_view text) {
        std::vector<std::string> words;
        for (auto piece : text::split_at_white_space(text))
            words.emplace_back(piece);
        return words;
    };
    auto const join = [](std::vector<std::string> const& words) {
        std::string text;
        for (auto const& word : words)
            text += (text.empty() ? "" : " ") + word;
        return text;
    };
    std::vector<std::string> forms { std::string(phrase) };
    auto words = words_of(phrase);
    bool swapped = false;
    for (auto& word : words) {
        for (auto const& swap : genders) {
            if (word == swap.male) {
                word = swap.female;
                swapped = true;
                break;
            }
            if (word == swap.female) {
                word = swap.male;
                swapped = true;
                break;
            }
        }
    }
    auto const other_gender = join(words);
    bool const own_row = std::any_of(
        coded_phrases.begin(), coded_phrases.end(), [&](CodedPhrase const& row) { return row.phrase == other_gender; });
    if (swapped && !own_row)
        forms.push_back(other_gender);
    for (std::size_t index = 0, count = forms.size(); index < count; ++index) {
        auto form_words = words_of(forms[index]);
        bool changed = false;
        for (std::size_t word = 0; word + 1 < form_words.size(); ++word) {
            auto& w = form_words[word];
            if (w.size() >= 6 && (w.ends_with("em") || w.ends_with("en"))) {
                w.back() = w.back() == 'm' ? 'n' : 'm';
                changed = true;
            }
        }
        if (changed)
            forms.push_back(join(form_words));
    }
    return forms;
}

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    bool overlaps(Span other) const { return start < other.end && other.start < end; }
};

// The places of a text that formulas took, kept as the stretches they cover together, so
// that asking whether a new place overlaps one costs no more than a search.
class TakenPlaces {
public:
    bool overlap(Span span) const
    {
        // The stretches are apart and in order, so only the last one that begins before the
        // span ends can reach into it.
        auto const after = m_stretches.lower_bound(span.end);
        return after != m_stretches.begin()
            && Span { std::prev(after)->first, std::prev(after)->second }.overlaps(span);
    }

    void add(Span span)
    {
        auto at = m_stretches.lower_bound(span.end);
        while (at != m_stretches.begin()) {
            auto const before = std::prev(at);
            if (!Span { before->first, before->second }.overlaps(span))
                break;
            span.start = std::min(span.start, before->first);
            span.end = std::max(span.end, before->second);
            m_stretches.erase(before);
        }
        m_stretches.emplace(span.start, span.end);
    }

private:
    // Start to end.
    std::map<std::size_t, std::size_t> m_stretches;
};

// Where a "bemüht" code stands, with the row of the first code found in table order.
struct BemuehtCodes {
    std::vector<Span> spans;
    std::optional<std::size_t> first_row;
};

// The table's flags of a normalised text, in table order, and where its "bemüht" codes stand.
// A text with a limited formula raises the flag of the limiting row whatever words limit it.
std::vector<ZeugnisFlag> coded_flags(
    regex::Subject const& subject, BemuehtCodes* codes = nullptr, bool limited_formula = false)
{
    auto const text = subject.text();
    std::vector<ZeugnisFlag> flags;
    for (std::size_t row = 0; row < coded_phrases.size(); ++row) {
        auto const& phrase = coded_phrases[row];
        bool found = false;
        if (is_bemueht_code(phrase.phrase)) {
            std::vector<std::string> patterns { bemueht_pattern(phrase.phrase) };
            if (row == reflexive_bemueht_row)
                patterns.emplace_back(perfect_bemueht_pattern);
            for (auto const& pattern : compile_all(patterns)) {
                for (auto const& match : pattern.find_all(subject)) {
                    found = true;
                    if (codes) {
                        codes->spans.push_back(Span { match.start(), match.end() });
                        if (!codes->first_row)
                            codes->first_row = row;
                    }
                }
            }
        } else {
            auto const forms = phrase_forms(phrase.phrase);
            found = std::any_of(forms.begin(), forms.end(), [&](auto const& form) { return has(text, form); });
        }
        if (found || (limited_formula && row == limiting_row))
            flags.push_back(ZeugnisFlag { std::string(phrase.phrase), std::string(phrase.bedeutung) });
    }
    return flags;
}

// Walks back from the formula at `offset` over the words of degree before it ("nicht immer
// ganz zu unserer …") and answers what `finds` answers at the first place where it finds
// its word. `finds` is given the end of the text before the blank, where that word begins,
// and the word.
template<class Finds>
std::optional<std::size_t> before_degree_words(std::string_view text, std::size_t offset, Finds finds)
{
    std::size_t end = offset;
    while (end >= 2 && text[end - 1] == ' ') {
        auto const blank = text.rfind(' ', end - 2);
        std::size_t const begin = blank == std::string_view::npos ? 0 : blank + 1;
        auto const word = text.substr(begin, end - 1 - begin);
        if (auto const found = finds(end - 1, begin, word))
            return found;
        if (!listed(degree_words, word))
            return std::nullopt;
        end = begin;
    }
    return std::nullopt;
}

// The start of the negation right before `offset` within its clause ("nicht immer zu
// unserer …"), if there is one.
std::optional<std::size_t> negation_before(std::string_view text, std::size_t offset)
{
    return before_degree_words(text, offset, [](std::size_t, std::size_t begin, std::string_view word) {
        return listed(negations, word) ? std::optional(begin) : std::nullopt;
    });
}

// The start of a negation with a word of degree that opens the clause of the formula at
// `offset` ("Nicht immer erledigte er die Aufgaben zu unserer Zufriedenheit"), if there is
// one. A bare "nie" earlier in the clause ("liess sich nie aus der Ruhe bringen und …")
// negates something else.
std::optional<std::size_t> fronted_negation(std::string_view text, Clauses const& clauses, std::size_t offset)
{
    std::size_t const clause = clauses.of(text, offset);
    if (clauses.words_between(clause, offset) > fronted_negation_reach)
        return std::nullopt;
    auto const first_end = text.find(' ', clause);
    if (first_end == std::string_view::npos || first_end >= offset)
        return std::nullopt;
    auto const second_end = std::min(text.find(' ', first_end + 1), text.size());
    auto const first = text.substr(clause, first_end - clause);
    auto const second = text.substr(first_end + 1, second_end - first_end - 1);
    if (second_end < offset && listed(negations, first) && listed(degree_words, second))
        return clause;
    return std::nullopt;
}

// Whether the normalised text has the phrase of folded words ending right before `end`.
bool phrase_ends_at(std::string_view text, std::string_view phrase, std::size_t end)
{
    return end >= phrase.size() && text.substr(end - phrase.size(), phrase.size()) == phrase
        && (end == phrase.size() || text[end - phrase.size() - 1] == ' ');
}

// The start of a limiting word right before the formula at `offset`, perhaps with words of
// degree between ("grösstenteils stets zu unserer …", "fast immer zur …"), if there is one.
std::optional<std::size_t> limiter_before(std::string_view text, std::size_t offset)
{
    return before_degree_words(text, offset, [&](std::size_t end, std::size_t begin, std::string_view word) {
        // An aside ends in a comma: "…, von wenigen Ausnahmen abgesehen, zu unserer …".
        if (word.size() > 1 && word.back() == ',') {
            word.remove_suffix(1);
            --end;
        }
        for (auto limiter : limiters) {
            if (phrase_ends_at(text, limiter, end))
                return std::optional(end - limiter.size());
        }
        return limiting_word(word) ? std::optional(begin) : std::nullopt;
    });
}

// The word of the normalised text that begins at `at`, and where the word after it begins.
std::pair<std::string_view, std::size_t> word_at(std::string_view text, std::size_t at)
{
    auto const end = std::min(text.find(' ', at), text.size());
    return { text.substr(at, end - at), end + 1 };
}

// Whether the words from `at` on, before the formula at `offset`, are the verb of a clause
// (perhaps after words of degree) and then its subject: "… erledigte sie …". After an
// auxiliary, a noun is the subject too ("Jederzeit wurden Briefe und Rechnungen …"); after
// another word it may be that word's noun ("Zum Teil komplexe Aufgaben …").
bool verb_and_subject_follow(std::string_view text, Clauses const& clauses, std::size_t at, std::size_t offset)
{
    auto [verb, after_verb] = word_at(text, at);
    while (listed(degree_words, verb) && after_verb < offset)
        std::tie(verb, after_verb) = word_at(text, after_verb);
    if (after_verb >= offset)
        return false;
    auto const [subject, after_subject] = word_at(text, after_verb);
    if (after_subject > offset)
        return false;
    return is_subject(subject) || (listed(finite_auxiliaries, verb) && clauses.capitalised(after_verb));
}

// The start of the clause of the formula at `offset`, when a word that opens the clause
// still reaches the formula.
std::optional<std::size_t> fronted_reach(std::string_view text, Clauses const& clauses, std::size_t offset)
{
    std::size_t const clause = clauses.of(text, offset);
    if (clause >= offset || clauses.words_between(clause, offset) > fronted_negation_reach)
        return std::nullopt;
    return clause;
}

// Whether the phrase of folded words stands at `at` of the normalised text, as whole
// words, and ends before `offset`.
bool phrase_opens_at(std::string_view text, std::string_view phrase, std::size_t at, std::size_t offset)
{
    std::size_t const end = at + phrase.size();
    return end < offset && text.compare(at, phrase.size(), phrase) == 0 && text[end] == ' ';
}

// The start of a limiting word that opens the clause of the formula at `offset` and is
// followed by the clause's verb and its subject ("Im Wesentlichen erledigte er die Aufgaben
// zu unserer Zufriedenheit"), if there is one.
std::optional<std::size_t> fronted_limiter(std::string_view text, Clauses const& clauses, std::size_t offset)
{
    auto const clause = fronted_reach(text, clauses, offset);
    if (!clause)
        return std::nullopt;
    std::optional<std::size_t> end;
    for (auto limiter : limiters) {
        if (phrase_opens_at(text, limiter, *clause, offset)) {
            end = *clause + limiter.size();
            break;
        }
    }
    if (!end) {
        auto const [first, after_first] = word_at(text, *clause);
        if (after_first < offset && limiting_word(first))
            end = after_first - 1;
    }
    if (end && verb_and_subject_follow(text, clauses, *end + 1, offset))
        return clause;
    return std::nullopt;
}

// The words that head a conduct statement, after which a limiting word limits the statement:
// its verbs and "sich", and its noun ("Verhalten", "Sozialverhalten").
constexpr auto conduct_heads = std::to_array<std::string_view>({ "war", "ist", "sich", "verhielt", "verhaelt" });
constexpr std::string_view conduct_noun = "verhalten";

// A word of the normalised text without the comma after it.
std::string_view without_comma(std::string_view word)
{
    if (word.size() > 1 && word.back() == ',')
        word.remove_suffix(1);
    return word;
}

bool heads_conduct(std::string_view word)
{
    word = without_comma(word);
    return listed(conduct_heads, word) || word.ends_with(conduct_noun);
}

// Whether a word of the normalised text is one that grades the conduct: the last word of a
// conduct formula ("korrekt", "einwandfrei", "vorbildlich").
bool grades_conduct(std::string_view word)
{
    word = without_comma(word);
    return std::any_of(formulas.begin() + work_formulas, formulas.end(), [&](Formula const& formula) {
        return formula.formel.ends_with(word) && formula.formel[formula.formel.size() - word.size() - 1] == ' ';
    });
}

// Where the limiting word or phrase that begins at `at` ends, if one does before `offset`,
// with the comma of an aside after it ("war, von wenigen Ausnahmen abgesehen, korrekt").
std::optional<std::size_t> limiter_at(std::string_view text, std::size_t at, std::size_t offset)
{
    for (auto limiter : limiters) {
        std::size_t const end = at + limiter.size();
        if (end < offset && text.compare(at, limiter.size(), limiter) == 0
            && (text[end] == ' ' || (text[end] == ',' && end + 1 < offset && text[end + 1] == ' ')))
            return end;
    }
    auto const [word, next] = word_at(text, at);
    if (next <= offset && limiting_word(without_comma(word)))
        return at + without_comma(word).size();
    return std::nullopt;
}

// The start of a limiting word that limits the conduct formula at `span`, whose graded words
// end in `graded` ("vorbildlich"), if there is one. It limits the statement right before the
// graded words ("war im Wesentlichen einwandfrei", "war weitgehend stets einwandfrei") or
// before another graded word of the statement ("gegenüber Vorgesetzten meist korrekt,
// gegenüber Lernenden stets einwandfrei"), right before the formula ("Im Allgemeinen war sein
// Verhalten korrekt", "Meist vorbildlich war …"), as the first word after its verb, "sich" or
// noun ("verhielt sie sich überwiegend gegenüber Gästen korrekt", "war, bis auf wenige
// Ausnahmen, korrekt"), and where it opens the clause before the verb and the subject of a
// formula that begins with "sich" ("Meist hat sie sich … korrekt verhalten"). Among the
// persons of the statement it limits those ("gegenüber den zum Teil schwierigen Kunden",
// "teilweise schwierigen Kunden gegenüber": an adjective and its noun after it).
std::optional<std::size_t> conduct_limiter(
    std::string_view text, Clauses const& clauses, Span span, std::string_view graded)
{
    auto const within = text.substr(span.start, span.end - span.start);
    auto const found = within.rfind(graded);
    std::size_t const graded_start = found == std::string_view::npos ? span.start : span.start + found;
    if (auto const before = limiter_before(text, graded_start))
        return before;
    if (auto const before = limiter_before(text, span.start))
        return before;
    std::optional<std::size_t> after_head;
    for (std::size_t at = span.start; at < graded_start;) {
        auto const [word, next] = word_at(text, at);
        if (heads_conduct(word)) {
            after_head = next;
        } else if (grades_conduct(word)) {
            if (auto const before = limiter_before(text, at))
                return before;
        }
        at = next;
    }
    if (after_head) {
        std::size_t at = *after_head;
        while (at < graded_start && listed(degree_words, word_at(text, at).first))
            at = word_at(text, at).second;
        if (auto const end = limiter_at(text, at, graded_start)) {
            auto const after = text.find(' ', *end);
            bool const of_a_noun = after != std::string_view::npos && after + 1 < graded_start && text[*end] == ' '
                && !clauses.capitalised(after + 1) && !listed(degree_words, word_at(text, after + 1).first)
                && clauses.capitalised(word_at(text, after + 1).second);
            if (!of_a_noun)
                return at;
        }
    }
    if (text.compare(span.start, 5, "sich ") == 0)
        return fronted_limiter(text, clauses, span.start);
    return std::nullopt;
}

// The row a work formula without its adverb reads as when an adverb of time or "in jeder
// Hinsicht" opens its clause, followed by the clause's verb and its subject ("Stets erfüllte
// er seine Aufgaben zu unserer vollen Zufriedenheit"): the formula with that adverb, or with
// "stets" where the table has no row of its own for it. The start of the clause comes with it.
std::optional<std::pair<std::size_t, std::size_t>> fronted_adverb(
    std::string_view text, Clauses const& clauses, std::size_t offset, std::size_t row)
{
    auto const formel = formulas[row].formel;
    if (!formel.starts_with("zu "))
        return std::nullopt;
    auto const opening = fronted_reach(text, clauses, offset);
    if (!opening)
        return std::nullopt;
    std::size_t const clause = *opening;
    std::optional<std::string_view> adverb;
    std::size_t after = clause;
    for (auto time : time_adverbs) {
        if (phrase_opens_at(text, time, clause, offset)) {
            adverb = time;
            after = clause + time.size() + 1;
        }
    }
    for (auto respect : respects) {
        if (phrase_opens_at(text, respect, clause, offset)) {
            adverb = "stets";
            after = clause + respect.size() + 1;
        }
    }
    if (!adverb || !verb_and_subject_follow(text, clauses, after, offset))
        return std::nullopt;
    auto sibling = formula_row(std::string(*adverb) + " " + std::string(formel));
    if (!sibling)
        sibling = formula_row("stets " + std::string(formel));
    if (!sibling)
        return std::nullopt;
    return std::pair { *sibling, clause };
}

std::string negated_meaning(std::size_t row)
{
    auto const& formula = formulas[row];
    std::string const what = row < work_formulas ? "Verneinte Notenformel — die Leistung lag unter „"
                                                 : "Verneinte Verhaltensformel — das Verhalten lag unter „";
    return what + std::string(label(formula.note)) + "“ (Note " + std::to_string(formula.note) + ").";
}

// What a note grades: the work or the conduct. The conduct's limited formula reads as the
// table's limited row, but it grades the conduct still.
enum class Statement {
    Work,
    Conduct,
};

struct TakenNote {
    ZeugnisNote note;
    // Table order: the formula rows, then the "bemüht" code that graded the work.
    std::size_t order;
    Statement statement = Statement::Work;
};

// What one certificate's own text says about the person: its notes, its negated
// formulas and the grade it stands for.
struct Grading {
    std::vector<TakenNote> notes;
    std::vector<ZeugnisFlag> negated;
    std::optional<std::uint8_t> grade;
    // A formula stands with a word that limits it, so the text holds the limited formula's
    // weakening in other words.
    bool limited = false;
};

Grading grade_certificate(NormalisedText const& normalised)
{
    std::string_view const text = normalised.text;
    Grading grading;
    BemuehtCodes codes;
    regex::Subject const subject(text);
    (void)coded_flags(subject, &codes);
    Sentences const sentences(text);
    Clauses const clauses(text, normalised.capitalised);
    std::vector<std::size_t> sentences_with_a_code;
    for (auto code : codes.spans)
        sentences_with_a_code.push_back(sentences.of(code.start));
    std::sort(sentences_with_a_code.begin(), sentences_with_a_code.end());
    auto const beside_a_code = [&](Span span) {
        return std::binary_search(sentences_with_a_code.begin(), sentences_with_a_code.end(), sentences.of(span.start));
    };

    TakenPlaces taken;
    std::set<std::string> negated_phrases;
    bool negated_work = false;
    // Whether a limited work formula stood in a sentence with a "bemüht" code, and whether its
    // row's note is taken; whether a conduct formula was limited.
    bool limited_work = false;
    bool limited_in_bemueht_sentence = false;
    bool limited_noted = false;
    bool limited_conduct = false;
    // A formula that holds another one, or is held in it, stands in its place and is dropped;
    // the limited conduct says something of its own beside the work's formula.
    auto const take_note = [&](std::size_t row, bool in_bemueht_sentence, Statement statement) {
        auto const& formula = formulas[row];
        bool const overlaps_a_note = std::any_of(grading.notes.begin(), grading.notes.end(), [&](TakenNote const& n) {
            return n.note.formel == formula.formel
                || (n.statement == statement
                    && (has(formula.formel, n.note.formel) || has(n.note.formel, formula.formel)));
        });
        if (overlaps_a_note)
            return;
        std::uint8_t const note = in_bemueht_sentence && row < work_formulas ? lowest_grade : formula.note;
        grading.notes.push_back(TakenNote { ZeugnisNote { formula.formel, note, label(note) }, row, statement });
    };
    auto const statement_of
        = [](std::size_t row) { return row < work_formulas ? Statement::Work : Statement::Conduct; };
    for (std::size_t row = 0; row < formulas.size(); ++row) {
        auto const& formula = formulas[row];
        bool const conduct = row >= work_formulas;
        auto compiled = regex::Regex::compile(
            conduct ? conduct_pattern(formula.formel) : work_pattern(formula.formel), regex::Options::Interpreted);
        if (!compiled)
            continue;
        bool valid = false;
        bool in_bemueht_sentence = false;
        for (auto const& match : compiled->find_all(subject)) {
            Span span { match.start(), match.end() };
            if (taken.overlap(span))
                continue;
            std::size_t const graded_start = conduct ? match.span(1)->start : span.start;
            auto negation = negation_before(text, graded_start);
            // A conduct formula that begins with its verb is negated before the verb too
            // ("nicht immer war sein Verhalten korrekt").
            if (!negation && conduct)
                negation = negation_before(text, span.start);
            if (!negation)
                negation = fronted_negation(text, clauses, graded_start);
            if (negation) {
                span.start = std::min(span.start, *negation);
                taken.add(span);
                negated_work = negated_work || !conduct;
                std::string phrase(text.substr(span.start, span.end - span.start));
                if (negated_phrases.insert(phrase).second)
                    grading.negated.push_back(ZeugnisFlag { std::move(phrase), negated_meaning(row) });
                continue;
            }
            std::optional<std::size_t> limiter;
            if (conduct) {
                limiter = conduct_limiter(text, clauses, span, formula.formel.substr(formula.formel.rfind(' ') + 1));
            } else if (row != limited_row) {
                limiter = limiter_before(text, span.start);
                if (!limiter)
                    limiter = fronted_limiter(text, clauses, span.start);
            }
            if (limiter) {
                span.start = std::min(span.start, *limiter);
                taken.add(span);
                if (conduct) {
                    limited_conduct = true;
                } else {
                    limited_work = true;
                    limited_in_bemueht_sentence = limited_in_bemueht_sentence || beside_a_code(span);
                }
                continue;
            }
            if (!conduct && row != limited_row) {
                if (auto const fronted = fronted_adverb(text, clauses, span.start, row)) {
                    span.start = std::min(span.start, fronted->second);
                    taken.add(span);
                    take_note(fronted->first, beside_a_code(span), Statement::Work);
                    continue;
                }
            }
            taken.add(span);
            valid = true;
            in_bemueht_sentence = in_bemueht_sentence || beside_a_code(span);
        }
        // A limited formula reads as the limited row, in that row's place among the notes:
        // before the shorter formula it holds.
        if (limited_work && !limited_noted && row >= limited_row) {
            limited_noted = true;
            if (row == limited_row) {
                valid = true;
                in_bemueht_sentence = in_bemueht_sentence || limited_in_bemueht_sentence;
            } else {
                take_note(limited_row, limited_in_bemueht_sentence, Statement::Work);
            }
        }
        if (valid)
            take_note(row, in_bemueht_sentence, statement_of(row));
    }
    // A limited conduct formula reads as the limited row too, and grades the conduct.
    if (limited_conduct)
        take_note(limited_row, false, Statement::Conduct);
    grading.limited = limited_work || limited_conduct;

    // The work decides: its formula's grade (the lowest, where there are several); a
    // statement on the work in "bemüht" language only is the lowest row's grade; the
    // conduct grades a text that says nothing on the work.
    auto const lowest_of = [&](Statement statement) {
        std::optional<std::uint8_t> lowest;
        for (auto const& taken_note : grading.notes) {
            if (taken_note.statement == statement)
                lowest = std::min<std::uint8_t>(lowest.value_or(6), taken_note.note.note);
        }
        return lowest;
    };
    grading.grade = lowest_of(Statement::Work);
    if (!grading.grade && codes.first_row) {
        auto const& code = coded_phrases[*codes.first_row];
        grading.notes.push_back(TakenNote {
            ZeugnisNote { code.phrase, lowest_grade, label(lowest_grade) }, formulas.size() + *codes.first_row });
        grading.grade = lowest_grade;
    }
    if (!grading.grade && !negated_work)
        grading.grade = lowest_of(Statement::Conduct);
    return grading;
}

template<std::size_t N> bool begins_with_any(std::string_view word, std::array<std::string_view, N> const& stems)
{
    return std::any_of(stems.begin(), stems.end(), [&](std::string_view stem) { return word.starts_with(stem); });
}

// The form of thanks that a word of the normalised text is, if it is one.
ThanksForm const* thanks_form(std::string_view word)
{
    auto const form = std::find_if(thanks_forms.begin(), thanks_forms.end(), [&](ThanksForm const& thanks) {
        return thanks.match == ThanksMatch::Stem ? word.starts_with(thanks.form) : word == thanks.form;
    });
    return form == thanks_forms.end() ? nullptr : &*form;
}

// Thanks together with regret or good wishes, in any of their forms.
bool warm_closing(std::string_view text)
{
    auto const starts = sentence_starts(text);
    bool thanked = false;
    bool wished = false;
    for (std::size_t index = 0; index < starts.size(); ++index) {
        std::size_t const end = index + 1 < starts.size() ? starts[index + 1] : text.size();
        auto const sentence = text.substr(starts[index], end - starts[index]);
        bool wishes = has_any(sentence, regret_or_wishes);
        bool writer = false;
        bool passive = false;
        bool agent = false;
        bool writers_thanks = false;
        bool participle = false;
        for (std::size_t begin = sentence.find_first_not_of(' '); begin < sentence.size();) {
            auto const [piece, next] = word_at(sentence, begin);
            auto const word = text::trim_non_alphanumeric(piece);
            wishes = wishes || begins_with_any(word, regret_or_wish_stems);
            writer = writer || listed(writers, word);
            passive = passive || listed(passive_auxiliaries, word);
            agent = agent || listed(agent_contractions, word)
                || (listed(agent_prepositions, word) && next < sentence.size()
                    && listed(determiners, text::trim_non_alphanumeric(word_at(sentence, next).first)));
            if (auto const form = thanks_form(word)) {
                // "dank ihrer Erfahrung" gives a reason, "ein Dankeschön der Gäste" is theirs.
                bool const governs = form->match == ThanksMatch::Noun && next < sentence.size()
                    && listed(governed_by_dank, text::trim_non_alphanumeric(word_at(sentence, next).first));
                if (!governs) {
                    thanked = thanked || form->speaker == ThanksSpeaker::Anyone;
                    writers_thanks = writers_thanks || form->speaker == ThanksSpeaker::Writer;
                    participle = participle || listed(thanks_participles, word);
                }
            }
            begin = next;
        }
        thanked = thanked || (writers_thanks && (writer || wishes)) || (participle && passive && !agent);
        wished = wished || wishes;
    }
    return thanked && wished;
}

std::optional<std::string_view> overall_label(int positive, int weakening)
{
    if (positive == 0 && weakening == 0)
        return std::nullopt;
    if (weakening >= 2)
        return "beschreibend eher kritisch (Codes/Abschwächungen erkannt)";
    if (positive >= 5)
        return "beschreibend sehr positiv (≈ sehr gut)";
    if (positive >= 3)
        return "beschreibend positiv (≈ gut)";
    if (positive >= 1)
        return "beschreibend solide";
    return "gemischt";
}

}

ZeugnisReport decode_certificate_set(std::string_view joined, std::span<std::string_view const> certificates)
{
    ZeugnisReport report;
    auto const normalised = normalise(joined);
    report.chars = unicode::code_point_count(joined);

    std::vector<TakenNote> notes;
    std::vector<ZeugnisFlag> negated;
    std::set<std::string> negated_phrases;
    bool limited = false;
    for (auto certificate : certificates) {
        auto grading = grade_certificate(normalise_with_case(certificate));
        limited = limited || grading.limited;
        for (auto& taken : grading.notes) {
            bool const known = std::any_of(notes.begin(), notes.end(), [&](TakenNote const& other) {
                return other.note.formel == taken.note.formel && other.note.note == taken.note.note;
            });
            if (!known)
                notes.push_back(taken);
        }
        for (auto& flag : grading.negated) {
            if (negated_phrases.insert(flag.phrase).second)
                negated.push_back(std::move(flag));
        }
        if (grading.grade && (!report.best_note || *grading.grade > *report.best_note))
            report.best_note = grading.grade;
    }
    std::stable_sort(
        notes.begin(), notes.end(), [](TakenNote const& a, TakenNote const& b) { return a.order < b.order; });
    for (auto const& taken : notes)
        report.notes.push_back(taken.note);

    // A limited formula is the limited row's weakening, in whatever words it is limited.
    auto const& limiting = coded_phrases[limiting_row].phrase;
    int const weakening = count_present(normalised, weakening_terms) + (limited && !has(normalised, limiting) ? 1 : 0);
    report.beschreibend = overall_label(count_present(normalised, positive_terms), weakening);

    report.flags = coded_flags(regex::Subject(normalised), nullptr, limited);
    for (auto& flag : negated)
        report.flags.push_back(std::move(flag));
    report.schluss_warm = warm_closing(normalised);
    report.keine_codierung = has_any(normalised, no_coding_statements);
    return report;
}

ZeugnisReport decode_certificate_language(std::string_view text)
{
    std::string_view const certificates[] = { text };
    return decode_certificate_set(text, certificates);
}

Json to_json(ZeugnisReport const& report)
{
    Json json = Json::object();
    Json notes = Json::array();
    for (auto const& note : report.notes) {
        Json entry = Json::object();
        entry["formel"] = note.formel;
        entry["note"] = note.note;
        entry["bezeichnung"] = note.bezeichnung;
        notes.push_back(std::move(entry));
    }
    json["notes"] = std::move(notes);
    json["best_note"] = report.best_note ? Json(*report.best_note) : Json(nullptr);
    Json flags = Json::array();
    for (auto const& flag : report.flags) {
        Json entry = Json::object();
        entry["phrase"] = flag.phrase;
        entry["bedeutung"] = flag.bedeutung;
        flags.push_back(std::move(entry));
    }
    json["flags"] = std::move(flags);
    json["schluss_warm"] = report.schluss_warm;
    json["keine_codierung"] = report.keine_codierung;
    json["chars"] = report.chars;
    json["beschreibend"] = report.beschreibend ? Json(*report.beschreibend) : Json(nullptr);
    return json;
}

Json to_json(NamedZeugnisReport const& named)
{
    Json json = Json::object();
    json["name"] = named.name;
    json["report"] = to_json(named.report);
    return json;
}

namespace {

// An object with exactly these keys, each value passing its check.
bool has_fields(Json const& json, std::initializer_list<std::pair<char const*, bool (*)(Json const&)>> fields)
{
    if (!json.is_object() || json.size() != fields.size())
        return false;
    return std::ranges::all_of(fields, [&](auto const& field) {
        auto found = json.find(field.first);
        return found != json.end() && field.second(*found);
    });
}

bool is_text(Json const& json) { return json.is_string(); }
bool is_text_or_null(Json const& json) { return json.is_string() || json.is_null(); }
bool is_yes_no(Json const& json) { return json.is_boolean(); }
bool is_count(Json const& json) { return json.is_number_unsigned(); }
bool is_grade(Json const& json)
{
    return json.is_number_unsigned() && json.get<std::uint64_t>() >= 1 && json.get<std::uint64_t>() <= 6;
}
bool is_grade_or_null(Json const& json) { return json.is_null() || is_grade(json); }

bool is_note(Json const& json)
{
    return has_fields(json, { { "formel", is_text }, { "note", is_grade }, { "bezeichnung", is_text } });
}

bool is_flag(Json const& json) { return has_fields(json, { { "phrase", is_text }, { "bedeutung", is_text } }); }

template<bool (*element)(Json const&)> bool is_list_of(Json const& json)
{
    return json.is_array() && std::ranges::all_of(json, element);
}

}

bool is_report_json(Json const& json)
{
    return has_fields(json,
        { { "notes", is_list_of<is_note> }, { "best_note", is_grade_or_null }, { "flags", is_list_of<is_flag> },
            { "schluss_warm", is_yes_no }, { "keine_codierung", is_yes_no }, { "chars", is_count },
            { "beschreibend", is_text_or_null } });
}

bool is_named_report_json(Json const& json, std::string_view name)
{
    return has_fields(json, { { "name", is_text }, { "report", is_report_json } })
        && json.at("name").get_ref<std::string const&>() == name;
}

}
