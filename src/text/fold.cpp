#include "text/fold.h"

#include "core/regex.h"
#include "core/unicode.h"

#include <array>

namespace merovant::text {

namespace {

constexpr std::string_view email_pattern = "[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}";
constexpr std::string_view web_address_pattern = "(?i)(?:https?://|www\\.)\\S+";

void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t position = text.find(from);
    if (position == std::string::npos)
        return;
    std::string result;
    result.reserve(text.size() + 8);
    std::size_t start = 0;
    while (position != std::string::npos) {
        result.append(text, start, position - start);
        result.append(to);
        start = position + from.size();
        position = text.find(from, start);
    }
    result.append(text, start);
    text = std::move(result);
}

struct SuffixRow {
    std::size_t minimum_length;
    std::array<std::string_view, 5> suffixes;
    std::size_t removed;
};

// Tried top to bottom; the first row whose length the word reaches and one of whose
// suffixes ends the word decides. Every row keeps at least four bytes.
constexpr std::array<SuffixRow, 7> suffix_rows { {
    { 9, { "innen", "enden", "ungen" }, 5 },
    { 8, { "nden", "ende" }, 4 },
    { 7, { "nde", "ung" }, 3 },
    { 8, { "keit", "heit" }, 4 },
    { 7, { "ern" }, 3 },
    { 6, { "en", "es", "er", "em", "in" }, 2 },
    { 5, { "e", "n", "s" }, 1 },
} };

}

std::string fold_umlauts(std::string_view text)
{
    // Latin-1 text, nearly every CV and ad, lower-cases without context (only the Greek
    // sigma depends on its neighbours), so it is folded in one walk without the trip through
    // ICU; anything beyond U+00FF, and any ill-formed byte, takes the full mapping.
    std::string folded;
    folded.reserve(text.size() + 8);
    bool latin1 = true;
    for (std::size_t index = 0; index < text.size(); ++index) {
        auto const byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            folded += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            continue;
        }
        auto const next = index + 1 < text.size() ? static_cast<unsigned char>(text[index + 1]) : 0;
        if ((byte != 0xC2 && byte != 0xC3) || (next & 0xC0) != 0x80) {
            latin1 = false;
            break;
        }
        ++index;
        char32_t code_point = (char32_t(byte & 0x1F) << 6) | char32_t(next & 0x3F);
        if (code_point >= 0xC0 && code_point <= 0xDE && code_point != 0xD7)
            code_point += 0x20;
        switch (code_point) {
        case U'\u00E4':
            folded += "ae";
            break;
        case U'\u00F6':
            folded += "oe";
            break;
        case U'\u00FC':
            folded += "ue";
            break;
        case U'\u00DF':
            folded += "ss";
            break;
        default:
            unicode::append_utf8(folded, code_point);
        }
    }
    if (latin1)
        return folded;
    folded = unicode::to_lower(text);
    replace_all(folded, "\xC3\xA4", "ae");
    replace_all(folded, "\xC3\xB6", "oe");
    replace_all(folded, "\xC3\xBC", "ue");
    replace_all(folded, "\xC3\x9F", "ss");
    return folded;
}

std::string_view trim_dash_dot_slash(std::string_view text)
{
    auto is_trim = [](char c) { return c == '-' || c == '.' || c == '/'; };
    while (!text.empty() && is_trim(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_trim(text.back()))
        text.remove_suffix(1);
    return text;
}

bool is_word_character(char32_t code_point)
{
    if (code_point < 0x80) {
        char c = static_cast<char>(code_point);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' || c == '+'
            || c == '-' || c == '.' || c == '/';
    }
    return unicode::is_alphabetic(code_point) || unicode::is_numeric(code_point);
}

namespace {

// Calls `take(start, end)` for every maximal run of word characters, in order.
template<typename Take> void for_each_word_run(std::string_view text, Take take)
{
    std::size_t run_start = 0;
    std::size_t offset = 0;
    bool in_run = false;
    while (offset < text.size()) {
        std::size_t const here = offset;
        char32_t code_point = unicode::decode_next(text, offset);
        // An ill-formed byte decodes as U+FFFD, a symbol, so it separates words.
        bool const word_character = is_word_character(code_point);
        if (word_character && !in_run) {
            run_start = here;
            in_run = true;
        } else if (!word_character && in_run) {
            take(run_start, here);
            in_run = false;
        }
    }
    if (in_run)
        take(run_start, text.size());
}

}

std::vector<FoldedWord> tokenize_words(std::string_view text)
{
    std::vector<FoldedWord> words;
    // About one word per seven bytes in prose; growing a large list step by step would copy
    // it several times.
    words.reserve(text.size() / 7 + 1);
    for_each_word_run(text, [&](std::size_t start, std::size_t end) {
        auto trimmed = trim_dash_dot_slash(text.substr(start, end - start));
        if (!trimmed.empty())
            words.push_back(FoldedWord { std::string(trimmed), fold_umlauts(trimmed) });
    });
    return words;
}

std::vector<PlacedWord> tokenize_placed_words(std::string_view text)
{
    std::vector<PlacedWord> words;
    for_each_word_run(text, [&](std::size_t start, std::size_t end) {
        auto const run = text.substr(start, end - start);
        auto const trimmed = trim_dash_dot_slash(run);
        if (trimmed.empty())
            return;
        std::size_t const trimmed_start = start + static_cast<std::size_t>(trimmed.data() - run.data());
        words.push_back(
            PlacedWord { std::string(trimmed), fold_umlauts(trimmed), trimmed_start, trimmed_start + trimmed.size() });
    });
    return words;
}

namespace {

// The maximal runs of code points for which `belongs` holds, as views into the text.
std::vector<std::string_view> runs_of(std::string_view text, bool (*belongs)(char32_t))
{
    std::vector<std::string_view> runs;
    std::size_t run_start = 0;
    std::size_t offset = 0;
    bool in_run = false;
    while (offset < text.size()) {
        std::size_t const here = offset;
        bool const inside = belongs(unicode::decode_next(text, offset));
        if (inside && !in_run) {
            run_start = here;
            in_run = true;
        } else if (!inside && in_run) {
            runs.push_back(text.substr(run_start, here - run_start));
            in_run = false;
        }
    }
    if (in_run)
        runs.push_back(text.substr(run_start));
    return runs;
}

}

std::vector<std::string_view> letter_runs(std::string_view text) { return runs_of(text, unicode::is_alphabetic); }

std::string_view trim_non_alphanumeric(std::string_view word)
{
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t next = start;
        if (unicode::is_alphanumeric(unicode::decode_next(word, next)))
            break;
        start = next;
    }
    std::size_t end = word.size();
    while (end > start) {
        // Step back to the first byte of the last code point, which lies at most three
        // continuation bytes back: a longer run holds a stray byte at its end either way.
        std::size_t last = end - 1;
        while (last > start && end - last < 4 && (static_cast<unsigned char>(word[last]) & 0xC0) == 0x80)
            --last;
        std::size_t next = last;
        char32_t code_point = unicode::decode_next(word, next);
        if (next != end) {
            // A stray continuation byte is one ill-formed character of its own.
            last = end - 1;
            code_point = 0xFFFD;
        }
        if (unicode::is_alphanumeric(code_point))
            break;
        end = last;
    }
    return word.substr(start, end - start);
}

std::vector<std::string_view> split_at_white_space(std::string_view text)
{
    return runs_of(text, [](char32_t code_point) { return !unicode::is_white_space(code_point); });
}

std::string_view stem_word(std::string_view word)
{
    std::size_t const length = word.size();
    for (auto const& row : suffix_rows) {
        if (row.minimum_length > length)
            continue;
        for (auto suffix : row.suffixes) {
            if (!suffix.empty() && word.ends_with(suffix))
                return word.substr(0, length - row.removed);
        }
    }
    return word;
}

std::string contact_patterns(std::string_view text, AddressEnd end)
{
    std::string result(text);
    if (auto email = regex::Regex::compile(email_pattern))
        result = email->replace_all(result, " ");
    auto web_address = regex::Regex::compile(web_address_pattern);
    if (!web_address)
        return result;
    if (end == AddressEnd::Replaced)
        return web_address->replace_all(result, " ");
    return web_address->replace_all(result, [](regex::Match const& match) {
        auto const address = match.text();
        return " " + std::string(address.substr(address.find_last_not_of(".,;:!?)]") + 1));
    });
}

std::vector<std::string_view> contact_pattern_sources() { return { email_pattern, web_address_pattern }; }

}
