/*
 * Scores a CV's text for four kinds of implausibility: a period that ends before it starts, a year
 * after the current one, a subject affirmed on one line and denied on another, and an age too low
 * for the years of experience stated. check_plausibility runs the checks in that order, and each
 * appends its issues to one shared list. The period, future-year and age checks add at most one
 * issue each, and contradictions add one per subject. The score starts at 100 and loses 35 per
 * "high" issue, is clamped to 0..100 and is named by tier_of. Every pattern is compiled anew on
 * each call, and a pattern that fails to compile skips its check without an issue.
 */
#include "plausibility/plausibility.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace merovant::plausibility {

namespace {

// Two years from 1900 to 2099 joined by a hyphen, en dash, em dash or slash, with optional blanks;
// both years are captured.
constexpr std::string_view period_pattern = "\\b((?:19|20)\\d{2})\\s*[-\\u{2013}\\u{2014}/]\\s*((?:19|20)\\d{2})\\b";
constexpr std::string_view year_pattern = "\\b(?:19|20)\\d{2}\\b";
// The age is a whole number: "Buchhalter 2015" holds "alter 20" only as the start of a year.
// The white space before and after a separator is taken whole ("*+"): it finds the same
// matches as "\\s*[:=\\-]?\\s*", without trying every way of sharing a long run of blanks
// between the two.
constexpr std::string_view age_patterns[] = {
    "alter\\s*+(?:[:=\\-]\\s*+)?(\\d{1,2})(?!\\d)",
    "(?<!\\d)(\\d{1,2})\\s*jahre?\\s*alt",
};
// One to three digits of years, with "Erfahrung" or "Berufserfahrung" either before the number
// (possessive blanks, as for the age) or after "Jahr"/"Jahre".
constexpr std::string_view experience_patterns[] = {
    "(?:berufserfahrung|erfahrung)\\s*+(?:[:=\\-]\\s*+)?(\\d{1,3})\\s*jahr",
    "(\\d{1,3})\\s*jahre?\\s*(?:berufserfahrung|erfahrung)",
};

// With this average year, whole years since 1970 come out right across leap years.
constexpr std::int64_t seconds_per_year = 31'557'600; // 365.25 days

// Both lists are compared with whole words of the folded line, so "keine" only matches as a word
// of its own and not inside a longer word.
constexpr std::array<std::string_view, 8> denying_words { "nein", "kein", "ohne", "nicht", "keine", "fehlt", "keinen",
    "keiner" };
constexpr std::array<std::string_view, 7> affirming_words { "ja", "vorhanden", "fliessend", "vorhandene", "verfuegbar",
    "vorhandenes", "muttersprache" };
// These words end a subject. "kenntnisse" neither affirms nor denies anything, but "Excel
// Kenntnisse vorhanden" must still have the subject "Excel".
constexpr std::array<std::string_view, 12> subject_ending_words { "ja", "nein", "kein", "ohne", "nicht", "keine",
    "fehlt", "vorhanden", "fliessend", "verfuegbar", "kenntnisse", "muttersprache" };

template<std::size_t Count> bool contains(std::array<std::string_view, Count> const& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The whole text must be the number: "12a", an empty text or a value beyond int64 gives nullopt.
std::optional<std::int64_t> read_number(std::string_view text)
{
    std::int64_t value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Whole years since 1970 plus 1971: 1,700,000,000 s is 53.87 years, cut to 53, giving a limit of
// 2024. Only years above it are reported, so the year after the current one still passes. A time
// before 1970 gives 1971.
std::int64_t limit_year(std::int64_t now_unix_seconds)
{
    if (now_unix_seconds < 0)
        return 1971;
    return now_unix_seconds / seconds_per_year + 1971;
}

bool is_horizontal_space(char character) { return character == ' ' || character == '\t'; }

std::string_view trim_horizontal_end(std::string_view text)
{
    while (!text.empty() && is_horizontal_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where the lines of a text begin, found in one pass, so that the line of each of many
// matches on one long line is not searched for anew.
class LineStarts {
public:
    explicit LineStarts(std::string_view text)
    {
        // The first line starts at 0 and every other line one byte after a '\n', so the list is
        // ascending by construction, as upper_bound requires.
        m_starts.push_back(0);
        for (auto at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
            m_starts.push_back(at + 1);
    }

    // The start of the line that holds `offset`.
    std::size_t of(std::size_t offset) const
    {
        // Since the first entry is 0, upper_bound never returns the beginning and std::prev is
        // always valid. In "ab\ncd" the starts are {0, 3}: offset 4 gives 3, and offset 2, the
        // newline itself, gives 0.
        return *std::prev(std::upper_bound(m_starts.begin(), m_starts.end(), offset));
    }

private:
    std::vector<std::size_t> m_starts;
};

// The text of the current line before `offset`, without the blanks just before it.
std::string_view line_before(std::string_view text, LineStarts const& lines, std::size_t offset)
{
    auto const start = lines.of(offset);
    return trim_horizontal_end(text.substr(start, offset - start));
}

bool followed_by_capitalised_word(std::string_view text, std::size_t offset)
{
    // At least one blank or tab must follow directly, so "2074Marin" or a number at the end of the
    // text is no postcode.
    std::size_t position = offset;
    while (position < text.size() && is_horizontal_space(text[position]))
        ++position;
    if (position == offset || position >= text.size())
        return false;
    return unicode::is_uppercase(unicode::decode_next(text, position));
}

// A street name and a house number such as "Seeweg 12" or "Seeweg 12a" stand before the
// postcode of an address written on one line.
bool ends_with_street_and_house_number(std::string_view before)
{
    // The text before has had its trailing blanks cut by line_before, so the last token is never
    // empty.
    auto const token_start = before.find_last_of(" \t");
    if (token_start == std::string_view::npos)
        return false;
    // One trailing ASCII letter is dropped, and then one to three digits must remain: "12a"
    // becomes "12", while "1234" is refused.
    auto number = before.substr(token_start + 1);
    if (!number.empty()
        && ((number.back() >= 'a' && number.back() <= 'z') || (number.back() >= 'A' && number.back() <= 'Z')))
        number.remove_suffix(1);
    if (number.empty() || number.size() > 3 || !std::all_of(number.begin(), number.end(), [](char character) {
            return character >= '0' && character <= '9';
        }))
        return false;
    auto const street = trim_horizontal_end(before.substr(0, token_start));
    if (street.empty())
        return false;
    // The word before the number must start with a letter. For "Seeweg 12" that word is "Seeweg",
    // so the check passes.
    std::size_t offset = street.rfind(' ');
    offset = offset == std::string_view::npos ? 0 : offset + 1;
    return unicode::is_alphabetic(unicode::decode_next(street, offset));
}

// Swiss postcodes and franc amounts have four digits like a year. A postcode stands where an
// address puts it (at the start of a line, after a comma, a colon, "CH-" or a house number)
// with the place name after it, as in "2074 Marin" or "Seeweg 3, 2502 Biel/Bienne"; an
// amount follows "CHF" or "Fr.". A year in a period ("2015 - 2027 Leiter") or a date
// ("05/2027 Leiter", "seit 2027 Leiter") is none of these.
bool is_postcode_or_amount(std::string_view text, LineStarts const& lines, regex::Match const& match)
{
    // "CHF", "Fr." and "CH-" are enough on their own; every other case also needs a capitalised
    // word after the number. Traced: "Seeweg 3, 2502 Biel" ends with "," before 2502, so it is a
    // postcode. "2015 - 2027 Leiter" ends with "-" and has no house number, so 2027 stays a year.
    auto const before = line_before(text, lines, match.start());
    if (before.ends_with("CHF") || before.ends_with("Fr."))
        return true;
    if (before.ends_with("CH-"))
        return true;
    if (!followed_by_capitalised_word(text, match.end()))
        return false;
    if (before.empty() || before.ends_with(',') || before.ends_with(':') || before.ends_with(';')
        || before.ends_with('|') || before.ends_with("CH"))
        return true;
    return ends_with_street_and_house_number(before);
}

// Patterns are tried in order and only the first match of each counts. The first match whose group
// reads as a number wins, even if a later pattern matches earlier in the text.
std::optional<std::int64_t> first_number(std::string_view folded, std::span<std::string_view const> patterns)
{
    for (auto source : patterns) {
        auto pattern = regex::Regex::compile(source);
        if (!pattern)
            continue;
        auto match = pattern->find(folded);
        if (!match)
            continue;
        if (auto number = read_number(match->group(1)))
            return number;
    }
    return std::nullopt;
}

// Blanks, "*", "-" and the bullet U+2022 (three bytes in UTF-8) are removed in any mix, so "- •
// Auto: ja" becomes "Auto: ja".
std::string_view strip_list_marks(std::string_view line)
{
    line = unicode::trim(line);
    while (!line.empty()) {
        if (line.front() == '\t' || line.front() == ' ' || line.front() == '*' || line.front() == '-')
            line.remove_prefix(1);
        else if (line.starts_with("\u2022"))
            line.remove_prefix(3);
        else
            break;
    }
    return unicode::trim(line);
}

// The checks walk every character of every line; ASCII, which most CVs are made of, is
// answered without a Unicode property lookup.
bool is_alphanumeric(char32_t code_point)
{
    if (code_point < 0x80)
        return (code_point >= '0' && code_point <= '9') || (code_point >= 'a' && code_point <= 'z')
            || (code_point >= 'A' && code_point <= 'Z');
    return unicode::is_alphanumeric(code_point);
}

bool is_white_space(char32_t code_point)
{
    // Tab, line feed, vertical tab, form feed and carriage return lie between '\t' and '\r'.
    if (code_point < 0x80)
        return code_point == ' ' || (code_point >= '\t' && code_point <= '\r');
    return unicode::is_white_space(code_point);
}

// Pieces of a text between characters that are neither letters nor digits.
std::vector<std::string> alphanumeric_words(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    for (std::size_t offset = 0; offset < text.size();) {
        auto const start = offset;
        // decode_next advances the offset past the whole code point, so the original bytes from
        // start to offset are copied unchanged into the word.
        char32_t const code_point = unicode::decode_next(text, offset);
        if (is_alphanumeric(code_point)) {
            current.append(text.substr(start, offset - start));
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            // A moved-from string is only valid with an unspecified value, so it is cleared before
            // the next word is collected.
            current.clear();
        }
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

std::vector<std::string_view> white_space_pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        auto const start = offset;
        char32_t const code_point = unicode::decode_next(text, offset);
        if (is_white_space(code_point)) {
            // Runs of white space and white space at either end produce no empty pieces; the
            // pieces are views into the text.
            if (start > piece_start)
                pieces.push_back(text.substr(piece_start, start - piece_start));
            piece_start = offset;
        }
    }
    if (text.size() > piece_start)
        pieces.push_back(text.substr(piece_start));
    return pieces;
}

// Only the value between the first colon and the next one (or the line's end) counts.
// "Fuehrerschein: B" is affirmed, while "Fuehrerschein:" and "A: : x" are not.
bool affirmed_through_colon(std::string_view line)
{
    auto const colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    auto value = line.substr(colon + 1);
    value = value.substr(0, value.find(':'));
    return !unicode::trim(value).empty();
}

// Pieces are collected up to the first piece holding a colon, of which only the part before the
// colon is kept. They are also collected only up to a piece that folds to an ending word.
// "Fuehrerschein Kat. B: ja" gives "Fuehrerschein Kat. B" and "Deutsch fliessend" gives "Deutsch".
std::string subject_of(std::string_view line)
{
    std::string subject;
    auto add = [&](std::string_view piece) {
        if (!subject.empty())
            subject += ' ';
        subject += piece;
    };
    for (auto piece : white_space_pieces(line)) {
        if (auto const colon = piece.find(':'); colon != std::string_view::npos) {
            if (colon > 0)
                add(piece.substr(0, colon));
            break;
        }
        if (contains(subject_ending_words, text::fold_umlauts(piece)))
            break;
        add(piece);
    }
    return subject;
}

// Whether any line affirmed or denied one folded subject; shown_subject keeps the spelling of the
// first such line.
struct Statement {
    bool affirmed = false;
    bool denied = false;
    std::string shown_subject;
};

void check_periods(std::string_view cv, std::vector<PlausibilityIssue>& issues)
{
    auto pattern = regex::Regex::compile(period_pattern);
    if (!pattern)
        return;
    // Only the first reversed period is reported and the search stops there: "2019 - 2015" yields
    // one issue however many follow.
    for (auto const& match : pattern->find_all(cv)) {
        auto const start = read_number(match.group(1)).value_or(0);
        auto const end = read_number(match.group(2)).value_or(0);
        if (end < start) {
            issues.push_back({ "high",
                "Unplausibler Zeitraum " + std::to_string(start) + " - " + std::to_string(end)
                    + ": das Enddatum liegt VOR dem Beginn (Zahlendreher?)." });
            return;
        }
    }
}

void check_future_years(std::string_view cv, std::int64_t limit, std::vector<PlausibilityIssue>& issues)
{
    auto pattern = regex::Regex::compile(year_pattern);
    if (!pattern)
        return;
    // The line starts are found once and shared by every year match on the CV.
    LineStarts const lines(cv);
    for (auto const& match : pattern->find_all(cv)) {
        auto const year = read_number(match.text());
        // Only the first year above the limit that is neither a postcode nor an amount is
        // reported, and the check stops there.
        if (!year || *year <= limit || is_postcode_or_amount(cv, lines, match))
            continue;
        issues.push_back({ "high",
            "Ein Datum liegt in der Zukunft (nach " + std::to_string(limit)
                + "). Fuer eine bereits ausgeuebte Taetigkeit oder abgeschlossene Ausbildung ist das unmoeglich." });
        return;
    }
}

void check_contradictions(std::string_view cv, std::vector<PlausibilityIssue>& issues)
{
    std::map<std::string, Statement> statements;
    for (auto raw_line : text::split_lines(cv)) {
        auto const line = strip_list_marks(raw_line);
        if (line.empty())
            continue;
        auto const words = alphanumeric_words(text::fold_umlauts(line));
        // A denial takes precedence: a line holding both a denying and an affirming word counts as
        // denied only, so "Auto: nein" is not also affirmed through its colon.
        bool const denied
            = std::any_of(words.begin(), words.end(), [](auto const& word) { return contains(denying_words, word); });
        bool const affirmed
            = !denied && (affirmed_through_colon(line) || std::any_of(words.begin(), words.end(), [](auto const& word) {
                  return contains(affirming_words, word);
              }));
        if (!denied && !affirmed)
            continue;
        auto subject = subject_of(line);
        auto key = text::fold_umlauts(subject);
        // Subjects folding to fewer than two bytes, including empty ones, are ignored.
        if (key.size() < 2)
            continue;
        // The first line to name a subject sets its shown spelling; later lines only set its
        // flags. "Fuehrerschein: ja" and "Fuehrerschein: nein" thus give one issue.
        auto [entry, inserted] = statements.try_emplace(std::move(key));
        if (inserted)
            entry->second.shown_subject = std::move(subject);
        if (affirmed)
            entry->second.affirmed = true;
        if (denied)
            entry->second.denied = true;
    }
    // std::map orders its keys byte by byte, so the issues come out sorted by key.
    for (auto const& [key, statement] : statements) {
        if (statement.affirmed && statement.denied) {
            issues.push_back({ "high",
                "Widerspruechliche Angabe zu \u201E" + statement.shown_subject
                    + "\u201C: einmal bejaht, einmal verneint (z. B. vorhanden UND nicht vorhanden). Bitte klaeren." });
        }
    }
}

void check_age_against_experience(std::string_view cv, std::vector<PlausibilityIssue>& issues)
{
    auto const folded = text::fold_umlauts(cv);
    auto const age = first_number(folded, age_patterns);
    auto const experience = first_number(folded, experience_patterns);
    // The issue arises when the age is below experience plus 14. Age 30 with 20 years gives 30 <
    // 34, so it is reported; age 34 is not. Zero values and missing values skip the check.
    if (!age || !experience || *age < 1 || *experience < 1 || *age >= *experience + 14)
        return;
    issues.push_back({ "high",
        "Das angegebene Alter (" + std::to_string(*age) + ") passt nicht zur Berufserfahrung ("
            + std::to_string(*experience) + " Jahre) \u2014 rechnerisch unmoeglich." });
}

// Two high issues leave 30, which is "Kritisch"; three leave -5, clamped to 0.
std::string tier_of(std::uint32_t score)
{
    if (score >= 90)
        return "Sehr plausibel";
    if (score >= 70)
        return "Plausibel";
    if (score >= 50)
        return "Auffaelligkeiten";
    if (score >= 20)
        return "Kritisch";
    return "Wahrscheinlich fehlerhaft";
}

}

Json to_json(PlausibilityIssue const& issue)
{
    Json out = Json::object();
    out["severity"] = issue.severity;
    out["message"] = issue.message;
    return out;
}

Json to_json(PlausibilityReport const& report)
{
    Json out = Json::object();
    out["score"] = report.score;
    out["tier"] = report.tier;
    Json issues = Json::array();
    for (auto const& issue : report.issues)
        issues.push_back(to_json(issue));
    out["issues"] = std::move(issues);
    return out;
}

std::vector<std::string_view> plausibility_pattern_sources()
{
    // Every pattern source of the checks, in the order period, year, age, experience.
    std::vector<std::string_view> sources { period_pattern, year_pattern };
    sources.insert(sources.end(), std::begin(age_patterns), std::end(age_patterns));
    sources.insert(sources.end(), std::begin(experience_patterns), std::end(experience_patterns));
    return sources;
}

PlausibilityReport check_plausibility(std::string_view cv, std::int64_t now_unix_seconds)
{
    PlausibilityReport report;
    check_periods(cv, report.issues);
    check_future_years(cv, limit_year(now_unix_seconds), report.issues);
    check_contradictions(cv, report.issues);
    check_age_against_experience(cv, report.issues);

    std::int64_t score = 100;
    for (auto const& issue : report.issues)
        score -= issue.severity == "high" ? 35 : 15;
    report.score = static_cast<std::uint32_t>(std::clamp<std::int64_t>(score, 0, 100));
    report.tier = tier_of(report.score);
    return report;
}

PlausibilityReport check_plausibility(std::string_view cv)
{
    // The current system clock, cut to whole seconds since the Unix epoch.
    auto const now = std::chrono::system_clock::now().time_since_epoch();
    return check_plausibility(cv, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}
