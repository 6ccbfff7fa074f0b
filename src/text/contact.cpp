/*
 * Decides whether a line of a letterhead or footer carries contact details. It first looks for a
 * run of nine phone digits, then checks each word for an e-mail or web address, a dotted number, a
 * street word before a house number, or a postcode before a capitalised place name. The domain and
 * street checks compare text folded by fold_umlauts, so their lists hold lower-case ASCII only,
 * and the first check that holds decides.
 */
#include "text/contact.h"

#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>

namespace merovant::text {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_phone_separator(char32_t code_point)
{
    return code_point == ' ' || code_point == '(' || code_point == ')' || code_point == '+' || code_point == '-'
        || code_point == '/';
}

// The top-level domains of the addresses a Swiss document names without "www." in front.
constexpr auto top_level_domains = std::to_array<std::string_view>(
    { "ch", "li", "swiss", "zuerich", "com", "net", "org", "info", "biz", "de", "at", "it", "fr", "eu" });

// The country prefixes of a postcode ("CH-8001").
constexpr auto postcode_countries = std::to_array<std::string_view>({ "ch", "fl", "d", "a", "f", "i" });

bool is_domain_character(char c) { return (c >= 'a' && c <= 'z') || is_ascii_digit(c) || c == '-'; }

// "muster.ch", "mail.muster-ag.ch": labels of letters, digits and hyphens joined by dots, the
// last one a known top-level domain.
bool is_domain(std::string_view folded)
{
    auto const last_dot = folded.rfind('.');
    if (last_dot == std::string_view::npos || last_dot == 0)
        return false;
    auto const top = folded.substr(last_dot + 1);
    if (std::find(top_level_domains.begin(), top_level_domains.end(), top) == top_level_domains.end())
        return false;
    // label_start stays true until a label gets its first character, so a dot while it is true
    // means an empty label ("a..ch"), and true at the end means nothing stands before the
    // top-level domain's dot.
    bool label_start = true;
    for (char c : folded.substr(0, last_dot)) {
        if (c == '.') {
            if (label_start)
                return false;
            label_start = true;
            continue;
        }
        if (!is_domain_character(c))
            return false;
        label_start = false;
    }
    return !label_start;
}

bool is_postcode(std::string_view word)
{
    auto const dash = word.find('-');
    if (dash != std::string_view::npos) {
        auto const country = fold_umlauts(word.substr(0, dash));
        if (std::find(postcode_countries.begin(), postcode_countries.end(), country) == postcode_countries.end())
            return false;
        word.remove_prefix(dash + 1);
    }
    // Four digits are always accepted, five only after a country prefix ("D-80331"), and a leading
    // zero never.
    return (word.size() == 4 || (word.size() == 5 && dash != std::string_view::npos)) && word.front() != '0'
        && std::all_of(word.begin(), word.end(), is_ascii_digit);
}

// "CHE-109.876.543" (a firm's number in the register, as a footer names it) and
// "044.123.45.67" (a phone number written with dots): groups of two or three digits joined by
// dots, nine digits or more. A date ("01.08.2019") has a group of four and fewer digits.
bool holds_dotted_number(std::string_view word)
{
    constexpr std::size_t fewest_digits = 9;
    std::size_t digits = 0;
    std::size_t group = 0;
    bool groups_fit = true;
    auto const close_group = [&] {
        groups_fit = groups_fit && group >= 2 && group <= 3;
        digits += group;
        group = 0;
    };
    // The loop runs one past the end with '\0' as a sentinel, so the last group is closed and
    // judged like the others. "41.44.123.45.67" gives groups of 2, 2, 3, 2, 2, eleven digits and
    // true; "01.08.2019" ends in a group of four, so groups_fit fails.
    for (std::size_t index = 0; index <= word.size(); ++index) {
        char const c = index < word.size() ? word[index] : '\0';
        if (is_ascii_digit(c)) {
            ++group;
            continue;
        }
        // A dot joins only with digits on both sides, and anything else restarts the count, so
        // "che-222.333.444" is judged on its last nine digits alone.
        bool const joins = c == '.' && group > 0 && index + 1 < word.size() && is_ascii_digit(word[index + 1]);
        if (group > 0)
            close_group();
        if (!joins) {
            if (groups_fit && digits >= fewest_digits)
                return true;
            digits = 0;
            groups_fit = true;
        }
    }
    return false;
}

bool starts_upper_case(std::string_view word)
{
    std::size_t offset = 0;
    return !word.empty() && unicode::is_uppercase(unicode::decode_next(word, offset));
}

}

bool holds_phone_number(std::string_view text)
{
    std::size_t digits = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        char32_t const code_point = unicode::decode_next(text, offset);
        // The ninth digit returns at once, since digits counts the eight before it; "031 300 40
        // 50" reaches nine within "40".
        if (code_point >= '0' && code_point <= '9') {
            if (digits == 8)
                return true;
            ++digits;
        } else if (!is_phone_separator(code_point)) {
            digits = 0;
        }
    }
    return false;
}

bool names_street(std::string_view key)
{
    constexpr std::array<std::string_view, 8> endings { "strasse", "str", "weg", "gasse", "platz", "allee", "ring",
        "quai" };
    constexpr std::array<std::string_view, 5> words { "rue", "via", "chemin", "avenue", "route" };
    // The French and Italian words must match whole, while a German ending may close a longer
    // word, so "bahnhofplatz" and "seestr" both count.
    return std::find(words.begin(), words.end(), key) != words.end()
        || std::any_of(endings.begin(), endings.end(),
            [key](std::string_view ending) { return key == ending || key.ends_with(ending); });
}

bool is_address_word(std::string_view word)
{
    auto const folded = fold_umlauts(trim_non_alphanumeric(word));
    if (folded.starts_with("www.") || folded.starts_with("http://") || folded.starts_with("https://"))
        return folded.size() > 8;
    auto const at = folded.find('@');
    if (at != std::string::npos)
        return at > 0 && is_domain(std::string_view(folded).substr(at + 1));
    return is_domain(folded);
}

bool holds_contact_details(std::string_view line)
{
    if (holds_phone_number(line))
        return true;
    auto const words = split_at_white_space(line);
    for (std::size_t index = 0; index < words.size(); ++index) {
        auto const word = trim_non_alphanumeric(words[index]);
        if (is_address_word(words[index]) || holds_dotted_number(word))
            return true;
        // The next word comes from split_at_white_space, so it is never empty and front() is in
        // range; a street word counts only before a number ("Seestrasse 12").
        bool const before_a_number = index + 1 < words.size() && is_ascii_digit(words[index + 1].front());
        if (before_a_number && names_street(fold_umlauts(word)))
            return true;
        // The place name must begin upper case, so "3011 bern" fails here.
        if (is_postcode(word) && index + 1 < words.size() && starts_upper_case(trim_non_alphanumeric(words[index + 1])))
            return true;
    }
    return false;
}

}
