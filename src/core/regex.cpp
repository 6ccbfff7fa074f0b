#include "core/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/unicode.h"

namespace merovant::regex {

namespace {

constexpr std::string_view word_members = "\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}";
constexpr std::string_view space_members = "\\p{White_Space}";

std::string word_class() { return "[" + std::string(word_members) + "]"; }

}

std::string translate(std::string_view pattern)
{
    std::string out;
    out.reserve(pattern.size() * 2);
    bool in_class = false;
    // Position just after the "[" or "[^" that opened the class: a "]" there is literal.
    std::size_t class_body_start = 0;
    std::string const word = word_class();
    std::string const boundary = "(?:(?<=" + word + ")(?!" + word + ")|(?<!" + word + ")(?=" + word + "))";
    std::string const not_boundary = "(?:(?<=" + word + ")(?=" + word + ")|(?<!" + word + ")(?!" + word + "))";
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        char c = pattern[index];
        if (c == '\\' && index + 1 < pattern.size()) {
            char next = pattern[index + 1];
            switch (next) {
            case 'w':
                out += in_class ? std::string(word_members) : word;
                ++index;
                continue;
            case 'W':
                out += in_class ? "\\W" : "[^" + std::string(word_members) + "]";
                ++index;
                continue;
            case 's':
                out += in_class ? std::string(space_members) : "[" + std::string(space_members) + "]";
                ++index;
                continue;
            case 'S':
                out += in_class ? "\\S" : "[^" + std::string(space_members) + "]";
                ++index;
                continue;
            case 'b':
                out += in_class ? "\\x{08}" : boundary;
                ++index;
                continue;
            case 'B':
                out += in_class ? "B" : not_boundary;
                ++index;
                continue;
            case 'u':
                if (index + 2 < pattern.size() && pattern[index + 2] == '{') {
                    out += "\\x";
                    ++index;
                    continue;
                }
                break;
            default:
                break;
            }
            out += c;
            out += next;
            ++index;
            continue;
        }
        if (!in_class && c == '[') {
            in_class = true;
            out += c;
            if (index + 1 < pattern.size() && pattern[index + 1] == '^') {
                out += '^';
                ++index;
            }
            class_body_start = index + 1;
            continue;
        }
        if (in_class && c == '[' && index + 1 < pattern.size() && pattern[index + 1] == ':') {
            // A POSIX class such as [:alpha:] inside a class.
            auto close = pattern.find(":]", index + 2);
            if (close != std::string_view::npos) {
                out.append(pattern.substr(index, close + 2 - index));
                index = close + 1;
                continue;
            }
        }
        if (in_class && c == ']' && index != class_body_start) {
            in_class = false;
            out += c;
            continue;
        }
        out += c;
    }
    return out;
}

std::string escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}-#&~ ").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code()
    {
        if (code)
            pcre2_code_free(code);
    }
};

std::expected<Regex, std::string> Regex::compile(std::string_view pattern, Options options)
{
    std::string translated = translate(pattern);
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (has(options, Options::CaseInsensitive))
        flags |= PCRE2_CASELESS;
    if (has(options, Options::Multiline))
        flags |= PCRE2_MULTILINE;
    if (has(options, Options::DotMatchesNewline))
        flags |= PCRE2_DOTALL;
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), flags,
        &error_code, &error_offset, nullptr);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(error_code, buffer, sizeof buffer);
        return std::unexpected("regex parse error at offset " + std::to_string(error_offset) + ": "
            + reinterpret_cast<char const*>(buffer) + " in " + std::string(pattern));
    }
    if (!has(options, Options::Interpreted))
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    auto owned = std::make_shared<Code>();
    owned->code = code;
    return Regex(std::move(owned), std::string(pattern));
}

std::string_view Match::group(std::size_t index) const
{
    if (!matched(index))
        return {};
    auto span = *m_groups[index];
    return m_subject.substr(span.start, span.end - span.start);
}

namespace {

class MatchData {
public:
    explicit MatchData(pcre2_code const* code)
        : m_data(pcre2_match_data_create_from_pattern(code, nullptr))
    {
    }
    ~MatchData() { pcre2_match_data_free(m_data); }
    MatchData(MatchData const&) = delete;
    MatchData& operator=(MatchData const&) = delete;
    pcre2_match_data* get() const { return m_data; }

private:
    pcre2_match_data* m_data;
};

std::optional<Match> match_at(pcre2_code const* code, MatchData const& data, std::string_view subject, std::size_t from)
{
    if (from > subject.size())
        return std::nullopt;
    int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0, data.get(), nullptr);
    if (result < 0)
        return std::nullopt;
    uint32_t count = pcre2_get_ovector_count(data.get());
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    std::vector<std::optional<Span>> groups(count);
    for (uint32_t index = 0; index < count; ++index) {
        if (ovector[2 * index] != PCRE2_UNSET)
            groups[index] = Span { ovector[2 * index], ovector[2 * index + 1] };
    }
    // A match that \K or a lookbehind moved backwards is still reported where it ended.
    if (groups[0]->end < groups[0]->start)
        groups[0]->end = groups[0]->start;
    return Match(subject, std::move(groups));
}

std::size_t next_character(std::string_view subject, std::size_t offset)
{
    if (offset >= subject.size())
        return offset + 1;
    std::size_t next = offset;
    (void)unicode::decode_next(subject, next);
    return next;
}

}

bool Regex::is_match(std::string_view subject) const { return find(subject).has_value(); }

std::optional<Match> Regex::find(std::string_view subject, std::size_t from) const
{
    MatchData data(m_code->code);
    return match_at(m_code->code, data, subject, from);
}

std::vector<Match> Regex::find_all(std::string_view subject) const
{
    MatchData data(m_code->code);
    std::vector<Match> matches;
    std::size_t from = 0;
    std::optional<std::size_t> last_end;
    while (from <= subject.size()) {
        auto match = match_at(m_code->code, data, subject, from);
        if (!match)
            break;
        if (match->start() == match->end()) {
            // An empty match right where the previous match ended is skipped.
            if (last_end && *last_end == match->start()) {
                from = next_character(subject, match->start());
                continue;
            }
            from = next_character(subject, match->end());
        } else {
            from = match->end();
        }
        last_end = match->end();
        matches.push_back(std::move(*match));
    }
    return matches;
}

std::string Regex::replace_all(std::string_view subject, std::function<std::string(Match const&)> const& replacer) const
{
    std::string out;
    std::size_t copied = 0;
    for (auto const& match : find_all(subject)) {
        out.append(subject.substr(copied, match.start() - copied));
        out += replacer(match);
        copied = match.end();
    }
    out.append(subject.substr(copied));
    return out;
}

std::string Regex::replace_all(std::string_view subject, std::string_view replacement) const
{
    return replace_all(subject, [&](Match const& match) {
        std::string out;
        for (std::size_t index = 0; index < replacement.size(); ++index) {
            char c = replacement[index];
            if (c != '$' || index + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            char next = replacement[index + 1];
            if (next == '$') {
                out += '$';
                ++index;
                continue;
            }
            std::size_t digits_start = index + 1;
            bool braced = next == '{';
            if (braced)
                ++digits_start;
            std::size_t digits_end = digits_start;
            while (digits_end < replacement.size() && replacement[digits_end] >= '0' && replacement[digits_end] <= '9')
                ++digits_end;
            if (digits_end == digits_start || (braced && (digits_end >= replacement.size() || replacement[digits_end] != '}'))) {
                out += c;
                continue;
            }
            std::size_t group = std::stoul(std::string(replacement.substr(digits_start, digits_end - digits_start)));
            out += match.group(group);
            index = braced ? digits_end : digits_end - 1;
        }
        return out;
    });
}

std::vector<std::string_view> Regex::split(std::string_view subject) const
{
    std::vector<std::string_view> pieces;
    std::size_t copied = 0;
    for (auto const& match : find_all(subject)) {
        pieces.push_back(subject.substr(copied, match.start() - copied));
        copied = match.end();
    }
    pieces.push_back(subject.substr(copied));
    return pieces;
}

}
