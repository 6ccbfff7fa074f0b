/*
 * Scores a cover letter for how much it sounds like a template. guess_language picks German,
 * French or Italian from counts of frequent short words. find_hits runs that language's
 * floskel_rules over the text and records each matched place, and count_words walks the text word
 * by word, counting substance words and hollow words. analyze_letter calls these in that order,
 * sorts the hits, turns their byte offsets into code-point offsets, and then folds the counts into
 * the konkretheit ratio, the 0–100 menschlichkeit score and a German summary; to_json writes hits
 * and report under fixed keys.
 */
#include "floskel/analyze_letter.h"

#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace merovant::floskel {

namespace {

// Frequent short words that tell the three letter languages apart.
constexpr std::array<std::string_view, 20> german_language_words = { "der", "die", "und", "ich", "mit", "für", "fuer",
    "bei", "eine", "sehr", "auf", "ist", "mich", "meine", "ihre", "sie", "dass", "als", "habe", "geehrte" };
// "votre" stands twice on purpose: it weighs double in the guess.
constexpr std::array<std::string_view, 20> french_language_words = { "le", "la", "les", "et", "je", "vous", "votre",
    "avec", "pour", "dans", "une", "mes", "suis", "au", "du", "ma", "que", "mon", "votre", "candidature" };
constexpr std::array<std::string_view, 19> italian_language_words = { "il", "lo", "di", "che", "sono", "con", "per",
    "della", "mio", "mia", "un", "ho", "vostra", "sua", "candidatura", "miei", "una", "del", "nel" };

// Self-descriptions that claim a quality instead of showing it.
constexpr std::array<std::string_view, 27> german_buzzwords
    = { "teamplayer", "belastbar", "flexibel", "motiviert", "dynamisch", "engagiert", "zuverlässig", "zuverlaessig",
          "kommunikativ", "lösungsorientiert", "loesungsorientiert", "strukturiert", "selbstständig", "selbststaendig",
          "proaktiv", "leistungsbereit", "teamfähig", "teamfaehig", "kreativ", "innovativ", "zielstrebig",
          "gewissenhaft", "sorgfältig", "sorgfaeltig", "kommunikationsstark", "durchsetzungsstark", "ehrgeizig" };
constexpr std::array<std::string_view, 17> french_buzzwords
    = { "dynamique", "motivé", "motivée", "rigoureux", "rigoureuse", "organisé", "organisée", "autonome", "polyvalent",
          "polyvalente", "sérieux", "ponctuel", "créatif", "proactif", "investi", "passionné", "passionnée" };
constexpr std::array<std::string_view, 15> italian_buzzwords
    = { "dinamico", "dinamica", "motivato", "motivata", "preciso", "organizzato", "autonomo", "flessibile", "puntuale",
          "creativo", "proattivo", "affidabile", "volenteroso", "determinato", "intraprendente" };

// Words that fill a sentence without adding to it.
constexpr std::array<std::string_view, 14> german_fillers = { "eigentlich", "durchaus", "quasi", "sozusagen",
    "natürlich", "natuerlich", "selbstverständlich", "selbstverstaendlich", "letztendlich", "letztlich",
    "grundsätzlich", "grundsaetzlich", "gewissermassen", "prinzipiell" };
constexpr std::array<std::string_view, 8> french_fillers = { "vraiment", "notamment", "évidemment", "naturellement",
    "effectivement", "globalement", "réellement", "particulièrement" };
constexpr std::array<std::string_view, 8> italian_fillers = { "davvero", "ovviamente", "naturalmente",
    "sostanzialmente", "fondamentalmente", "praticamente", "effettivamente", "particolarmente" };

// Passed to find_rule_matches as the limit on the places it returns for each rule.
constexpr std::size_t maximum_hits_per_rule = 6;

// German is also the fallback after the switch, so any Language value other than French or Italian
// gets the German list; fillers below does the same.
std::span<std::string_view const> buzzwords(Language language)
{
    switch (language) {
    case Language::French:
        return french_buzzwords;
    case Language::Italian:
        return italian_buzzwords;
    case Language::German:
        break;
    }
    return german_buzzwords;
}

std::span<std::string_view const> fillers(Language language)
{
    switch (language) {
    case Language::French:
        return french_fillers;
    case Language::Italian:
        return italian_fillers;
    case Language::German:
        break;
    }
    return german_fillers;
}

// Exact, case-sensitive comparison, so callers pass the word already lower-cased.
bool contains(std::span<std::string_view const> list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Tries the endings in the given order and stops at the first that fits, so a longer ending must
// come before its own suffix ("ives" before "ive", "en" before "e"). The word must be longer than
// the ending, which leaves a non-empty stem: "e" never matches the ending "e".
bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings, std::string_view& stem)
{
    for (auto ending : endings) {
        if (word.size() > ending.size() && word.ends_with(ending)) {
            stem = word.substr(0, word.size() - ending.size());
            return true;
        }
    }
    return false;
}

// Whether a lower-cased word is an entry of the list or one of its inflected forms:
// German adjective endings ("zuverlässigen", "flexible"), French feminine and plural
// ("motivés", "créative", "sérieuse"), Italian gender and number ("dinamici", "precisa").
bool inflects(std::span<std::string_view const> list, std::string_view word, Language language)
{
    if (contains(list, word))
        return true;
    // Looks up the stem with a replacement ending, as in "créat" + "if" = "créatif".
    auto const listed_as = [&](std::string_view stem, std::string_view ending) {
        return contains(list, std::string(stem) + std::string(ending));
    };
    std::string_view stem;
    switch (language) {
    case Language::German:
        // Only the first fitting ending is tried: "zuverlässigen" ends in "en" and leaves
        // "zuverlässig", which is listed; "flexible" leaves "flexibl", and its final "l" is
        // swapped for "el" to reach "flexibel".
        if (!ends_with_any(word, { "en", "er", "es", "em", "e" }, stem))
            return false;
        // "flexibel" drops its "e" before an ending.
        return contains(list, stem)
            || (stem.size() > 1 && stem.back() == 'l' && listed_as(stem.substr(0, stem.size() - 1), "el"));
    case Language::French:
        // "créative" leaves "créat", and "créatif" is listed; "sérieuse" is likewise checked as
        // "sérieux" on the next line.
        if (ends_with_any(word, { "ives", "ive" }, stem) && listed_as(stem, "if"))
            return true;
        if (ends_with_any(word, { "euses", "euse" }, stem) && listed_as(stem, "eux"))
            return true;
        if (ends_with_any(word, { "elles", "elle" }, stem) && listed_as(stem, "el"))
            return true;
        // The second alternative catches what the first misses because ends_with_any stops at
        // "es": "dynamiques" leaves "dynamiqu", which is not listed, and then "s" alone leaves
        // "dynamique". "motivés" ends in "s" rather than "es", because "é" is two bytes, and
        // leaves "motivé".
        return (ends_with_any(word, { "es", "s", "e" }, stem) && contains(list, stem))
            || (ends_with_any(word, { "s" }, stem) && contains(list, stem));
    case Language::Italian:
        // Dropping only two bytes keeps the "c" or "g", so a plural in "…chi" is checked as "…co"
        // or "…ca".
        if (ends_with_any(word, { "chi", "che", "ghi", "ghe" }, stem)) {
            auto const consonant = word.substr(0, word.size() - 2);
            return listed_as(consonant, "o") || listed_as(consonant, "a");
        }
        if (!ends_with_any(word, { "o", "a", "i", "e" }, stem))
            return false;
        // "precisa" leaves "precis" and is found as "preciso"; "flessibili" leaves "flessibil" and
        // is found as "flessibile"; "dinamici" leaves "dinamic" and is found as "dinamico".
        return listed_as(stem, "o") || listed_as(stem, "a") || listed_as(stem, "e");
    }
    return false;
}

bool is_ascii(std::string_view text)
{
    // A byte below 0x80 is a whole ASCII character; any byte of a multi-byte UTF-8 sequence is
    // 0x80 or above.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Most words of a letter are plain ASCII; they skip the full Unicode mapping.
std::string lower_case(std::string_view text)
{
    // The ASCII path only maps A–Z, which is all the lower-casing plain ASCII needs.
    if (!is_ascii(text))
        return unicode::to_lower(text);
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

float clamp_unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Three bands: below 50, from 50 to 74, and 75 or more.
std::string_view verdict(std::uint32_t menschlichkeit)
{
    if (menschlichkeit < 50)
        return "Klingt nach Vorlage/KI — mehr Konkretes (Zahlen, Beispiele, Firmenbezug) und Floskeln streichen.";
    if (menschlichkeit < 75)
        return "Solide, aber zu viele Floskeln/Behauptungen — konkrete Belege ergänzen.";
    return "Klingt individuell und beleggestützt.";
}

// German letters get no language prefix; only French and Italian are named.
std::string summary(FloskelReport const& report)
{
    std::string text;
    if (report.language == Language::French)
        text += "Sprache: Französisch · ";
    else if (report.language == Language::Italian)
        text += "Sprache: Italienisch · ";
    char percent[32];
    // konkretheit is a fraction from 0 to 1, written as a whole percent: 0.4 gives "40".
    std::snprintf(percent, sizeof percent, "%.0f", static_cast<double>(100.0f * report.konkretheit));
    text += "Menschlichkeits-Score " + std::to_string(report.menschlichkeit) + "/100 · Konkretheit " + percent + "% · "
        + std::to_string(report.hits.size()) + " markierte Stelle(n). ";
    text += verdict(report.menschlichkeit);
    return text;
}

// Turns the byte offsets of the hits into code-point offsets in one pass over the text.
void convert_offsets_to_code_points(std::string_view text, std::vector<FloskelHit>& hits)
{
    std::vector<std::uint64_t*> offsets;
    offsets.reserve(hits.size() * 2);
    for (auto& hit : hits) {
        offsets.push_back(&hit.start);
        offsets.push_back(&hit.end);
    }
    std::sort(offsets.begin(), offsets.end(), [](auto* a, auto* b) { return *a < *b; });
    std::size_t position = 0;
    std::uint64_t code_points = 0;
    for (auto* offset : offsets) {
        // The text.size() bound stops the walk at the end of the text, so an offset past it gets
        // the code-point count of the whole text.
        while (position < *offset && position < text.size()) {
            (void)unicode::decode_next(text, position);
            ++code_points;
        }
        *offset = code_points;
    }
}

struct HitCounts {
    std::uint64_t hollow = 0;
    std::uint64_t machine_style = 0;
    std::uint64_t swiss_convention = 0;
};

// Hits are appended rule by rule in the order floskel_rules returns them, with start and end still
// in bytes; the snippet copies those bytes.
HitCounts find_hits(std::string_view text, Language language, std::vector<FloskelHit>& hits)
{
    HitCounts counts;
    auto const rules = floskel_rules(language);
    LetterWords const words(text);
    regex::Subject const subject(text);
    for (auto const& rule : rules) {
        for (auto place : find_rule_matches(rule, subject, words, maximum_hits_per_rule)) {
            hits.push_back(FloskelHit { rule.category, rule.severity,
                std::string(text.substr(place.start, place.end - place.start)), place.start, place.end, rule.reason,
                rule.fix, rule.auto_text });
            // An empty category gives '\0' and adds to none of the counts.
            char const letter = rule.category.empty() ? '\0' : rule.category.front();
            if (letter >= 'A' && letter <= 'D')
                ++counts.hollow;
            // A "C" hit counts twice, once as hollow and once as machine style.
            if (letter == 'C')
                ++counts.machine_style;
            if (letter == 'E')
                ++counts.swiss_convention;
        }
    }
    return counts;
}

struct WordCounts {
    std::uint64_t words = 0;
    std::uint64_t substanz = 0;
    std::uint64_t hollow = 0;
};

// A colon counts too, so the word after "Sehr geehrte Damen und Herren:" is treated as a sentence
// start.
bool ends_sentence(std::string_view piece)
{
    if (piece.empty())
        return false;
    char last = piece.back();
    return last == '.' || last == '!' || last == '?' || last == ':';
}

// A word is substance if it has a digit or, away from a sentence start, begins with a capital and
// has more than one code point: mid-sentence "Zürich" counts, "A" and a sentence-opening "Ich" do
// not. The hollow check runs on its own, so a capitalised "Teamplayer" in mid-sentence adds to
// both substanz and hollow.
void count_piece(std::string_view piece, bool after_sentence_end, Language language, WordCounts& counts)
{
    auto word = trim_non_alphanumeric(piece);
    if (word.empty())
        return;
    bool has_digit = std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (has_digit) {
        ++counts.substanz;
    } else if (!after_sentence_end) {
        std::size_t offset = 0;
        char32_t first = unicode::decode_next(word, offset);
        // ASCII capitals are checked directly, and other code points go through
        // unicode::is_uppercase.
        bool capitalised = (first >= U'A' && first <= U'Z') || (first >= 0x80 && unicode::is_uppercase(first));
        // offset past the first code point but short of the end means the word has a second code
        // point.
        if (capitalised && offset < word.size())
            ++counts.substanz;
    }
    auto lower = lower_case(word);
    if (inflects(buzzwords(language), lower, language) || inflects(fillers(language), lower, language))
        ++counts.hollow;
}

// Pieces are split on Unicode white space only, so punctuation stays attached until count_piece
// trims it. after_sentence_end starts true, so the first word of the letter counts as a sentence
// start.
WordCounts count_words(std::string_view text, Language language)
{
    WordCounts counts;
    bool after_sentence_end = true;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t piece_start = offset;
        std::size_t piece_end = offset;
        while (offset < text.size()) {
            if (unicode::is_white_space(unicode::decode_next(text, offset)))
                break;
            piece_end = offset;
        }
        // A run of several white-space characters yields empty pieces; they are skipped without
        // changing after_sentence_end.
        if (piece_end == piece_start)
            continue;
        auto piece = text.substr(piece_start, piece_end - piece_start);
        ++counts.words;
        count_piece(piece, after_sentence_end, language, counts);
        after_sentence_end = ends_sentence(piece);
    }
    return counts;
}

}

std::uint64_t count_word_hits(std::span<std::string_view const> words, std::string_view padded_text)
{
    // An occurrence of " word " is a piece between two blanks that equals the word. The
    // search goes on after the closing blank, so of two equal pieces side by side (sharing
    // one blank) only the first counts; the pieces before the first blank and after the
    // last one have no blank on one side and never count.
    std::vector<std::string_view> pieces;
    auto opening = padded_text.find(' ');
    while (opening != std::string_view::npos) {
        auto closing = padded_text.find(' ', opening + 1);
        if (closing == std::string_view::npos)
            break;
        pieces.push_back(padded_text.substr(opening + 1, closing - opening - 1));
        opening = closing;
    }
    std::uint64_t count = 0;
    for (auto word : words) {
        bool previous_counted = false;
        for (auto piece : pieces) {
            // Three equal pieces in a row count the first and the third, because only the one
            // right after a counted piece is skipped.
            bool const counted = !previous_counted && piece == word;
            count += counted;
            previous_counted = counted;
        }
    }
    return count;
}

std::string_view trim_non_alphanumeric(std::string_view word) { return text::trim_non_alphanumeric(word); }

Language guess_language(std::string_view text)
{
    // Only blanks separate pieces, so a word with punctuation attached ("und,") or followed by a
    // line break never matches.
    std::string padded = " " + unicode::to_lower(text) + " ";
    auto de = count_word_hits(german_language_words, padded);
    auto fr = count_word_hits(french_language_words, padded);
    auto it = count_word_hits(italian_language_words, padded);
    // Ties go to French first, then Italian, and a text with no hits at all is German: de 3, fr 3,
    // it 1 gives French.
    if (fr >= 1 && fr >= de && fr >= it)
        return Language::French;
    if (it >= 1 && it >= de && it >= fr)
        return Language::Italian;
    return Language::German;
}

// Like the lists above, any value other than French or Italian gives "de".
std::string_view language_code(Language language)
{
    switch (language) {
    case Language::French:
        return "fr";
    case Language::Italian:
        return "it";
    case Language::German:
        break;
    }
    return "de";
}

FloskelReport analyze_letter(std::string_view text)
{
    FloskelReport report;
    report.language = guess_language(text);

    // The hits are collected first, sorted, and only then converted, because
    // convert_offsets_to_code_points needs byte offsets.
    auto const hit_counts = find_hits(text, report.language, report.hits);
    // Byte order and code-point order agree, so sorting first and converting afterwards
    // gives the same stable order.
    std::stable_sort(report.hits.begin(), report.hits.end(),
        [](FloskelHit const& a, FloskelHit const& b) { return a.start < b.start; });
    convert_offsets_to_code_points(text, report.hits);

    auto const word_counts = count_words(text, report.language);
    report.words = word_counts.words;
    report.substanz = word_counts.substanz;
    // huelsen adds rule hits of categories A–D to the hollow words, so one phrase can count in
    // both if its words are also in the buzzword or filler lists.
    report.huelsen = hit_counts.hollow + word_counts.hollow;

    auto const weighed = report.substanz + report.huelsen;
    // With 12 substance words and 4 hollow ones, konkretheit is 12 / 16 = 0.75; with neither it is
    // 0, not a division by zero.
    report.konkretheit = weighed == 0 ? 0.0f : static_cast<float>(report.substanz) / static_cast<float>(weighed);

    float p = 1.0f;
    // Three hollow hits per 100 words bring p to 0: with 200 words and 3 hits, p = 1 − 1.5 / 3 =
    // 0.5. Without words, p stays 1.
    if (report.words > 0)
        p = 1.0f - ((static_cast<float>(hit_counts.hollow) / static_cast<float>(report.words)) * 100.0f / 3.0f);
    p = clamp_unit(p);
    // Three machine-style hits bring q to 0, and two Swiss-convention hits bring r to 0.
    float q = clamp_unit(1.0f - static_cast<float>(hit_counts.machine_style) / 3.0f);
    float r = clamp_unit(1.0f - 0.5f * static_cast<float>(hit_counts.swiss_convention));
    // The weights add up to 1, so s stays between 0 and 100: p 0.5, konkretheit 0.75, q 1 and r 1
    // give 20 + 26.25 + 15 + 10 = 71.25, stored as 71. An empty text gets 40 + 0 + 15 + 10 = 65.
    float s = (((0.4f * p + 0.35f * report.konkretheit) + 0.15f * q) + 0.1f * r) * 100.0f;
    report.menschlichkeit = static_cast<std::uint32_t>(std::clamp(std::round(s), 0.0f, 100.0f));

    // summary reads language, konkretheit, menschlichkeit and the hit count, so it must run after
    // all of them are set.
    report.summary = summary(report);
    return report;
}

Json to_json(FloskelHit const& hit)
{
    Json json = Json::object();
    json["category"] = hit.category;
    json["severity"] = hit.severity;
    json["snippet"] = hit.snippet;
    json["start"] = hit.start;
    json["end"] = hit.end;
    json["reason"] = hit.reason;
    json["fix"] = hit.fix;
    // A hit without automatic replacement text writes JSON null under "auto", so the key is always
    // present.
    json["auto"] = hit.auto_text ? Json(*hit.auto_text) : Json(nullptr);
    return json;
}

Json to_json(FloskelReport const& report)
{
    Json json = Json::object();
    Json hits = Json::array();
    for (auto const& hit : report.hits)
        hits.push_back(to_json(hit));
    json["hits"] = std::move(hits);
    json["konkretheit"] = report.konkretheit;
    json["menschlichkeit"] = report.menschlichkeit;
    json["words"] = report.words;
    json["substanz"] = report.substanz;
    json["huelsen"] = report.huelsen;
    // The language goes out as its two-letter code from language_code.
    json["lang"] = language_code(report.language);
    json["summary"] = report.summary;
    return json;
}

}
