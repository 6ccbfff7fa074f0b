#include "core/regex.h"

// This must stand before the include: it selects PCRE2's 8-bit code units, the form of every
// pcre2_ name used here.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/unicode.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace merovant::regex {

namespace {

// Members of the word class: letters, marks, decimal digits, connector punctuation and the two
// zero-width joiners. They carry no brackets so they can join an enclosing class.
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
    // A boundary has a word character behind and none ahead, or the reverse. A non-boundary has
    // one on both sides or on neither.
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
            // Any other escape is copied as its two characters, so an escaped "[" or "]" never
            // opens or closes a class. A backslash at the very end falls through and is copied
            // alone.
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
            // For "[]a]" the body starts at the first "]", which is then a member and does not
            // close the class.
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
        // The first "]" after the body's start closes the class. Any "[" before it that opens no
        // POSIX class was copied as a member, since classes are not nested here.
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

// Owns the compiled pattern and frees it once. It is held through a shared pointer, so copies of a
// `Regex` share one compilation.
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
    // Subjects are checked for well-formed UTF-8 once each (see `Subject`), not by PCRE2 on
    // every search: its own handling of ill-formed text checks from the start of each search
    // to the text's end, so a loop of searches would cost matches times length.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (has(options, Options::CaseInsensitive))
        flags |= PCRE2_CASELESS;
    if (has(options, Options::Multiline))
        flags |= PCRE2_MULTILINE;
    if (has(options, Options::DotMatchesNewline))
        flags |= PCRE2_DOTALL;
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), flags, &error_code, &error_offset, nullptr);
    if (!code) {
        // The offset is PCRE2's and counts in the translated pattern, while the message quotes the
        // pattern as given.
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(error_code, buffer, sizeof buffer);
        return std::unexpected("regex parse error at offset " + std::to_string(error_offset) + ": "
            + reinterpret_cast<char const*>(buffer) + " in " + std::string(pattern));
    }
    // A failed JIT compilation is not an error: pcre2_match then runs the interpreter on the same
    // code.
    if (!has(options, Options::Interpreted))
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    auto owned = std::make_shared<Code>();
    owned->code = code;
    return Regex(std::move(owned), std::string(pattern));
}

namespace {

// A continuation byte has the form 10xxxxxx.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the next search stretch begins after the ill-formed sequence at `offset`: past its
// first byte and the continuation bytes after it, as PCRE2 resumes.
std::size_t after_ill_formed(std::string_view text, std::size_t offset)
{
    // For the cut-off sequence "\xE2\x82" before "a", both bytes are skipped and the search
    // resumes at "a".
    ++offset;
    while (offset < text.size() && is_continuation(static_cast<unsigned char>(text[offset])))
        ++offset;
    return offset;
}

}

Subject::Subject(std::string_view text)
    : m_text(text)
{
    std::size_t start = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        // Most text is ASCII: eight bytes at a time.
        while (offset + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + offset, sizeof word);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            offset += 8;
        }
        if (offset >= text.size())
            break;
        // A nonzero result is the byte length of the well-formed character at `offset`. Zero marks
        // an ill-formed sequence, and the stretch so far is closed before it.
        if (auto const length = unicode::well_formed_length(text, offset)) {
            offset += length;
            continue;
        }
        m_valid.push_back(Span { start, offset });
        start = offset = after_ill_formed(text, offset);
    }
    // The last stretch always ends at the text's end, even when empty, so `m_valid` is never
    // empty: "ab\xFFcd" gives {0,2} and {3,5}, and an empty text gives {0,0}.
    m_valid.push_back(Span { start, text.size() });
}

std::string_view Match::group(std::size_t index) const
{
    // A group that took no part in the match reads as an empty view, the same as one that matched
    // nothing.
    if (!matched(index))
        return {};
    auto span = *m_groups[index];
    return m_subject.substr(span.start, span.end - span.start);
}

namespace {

// Owns PCRE2 match data sized from the pattern, so the ovector has a pair for every group.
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

// One search inside a stretch of well-formed text, which PCRE2 then need not check. The
// stretch is the subject PCRE2 sees: a lookbehind stops at its start, and where ill-formed
// bytes stand beside it, neither "^" nor "$" matches there.
std::optional<Match> match_in(
    pcre2_code const* code, MatchData const& data, std::string_view text, Span stretch, std::size_t from)
{
    uint32_t options = PCRE2_NO_UTF_CHECK;
    if (stretch.start > 0)
        options |= PCRE2_NOTBOL;
    if (stretch.end < text.size())
        options |= PCRE2_NOTEOL;
    // PCRE2 sees only the stretch, so its offsets are shifted back by `stretch.start`. Any
    // negative result, whether no match or a matching error, gives no match.
    int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data() + stretch.start),
        stretch.end - stretch.start, from - stretch.start, options, data.get(), nullptr);
    if (result < 0)
        return std::nullopt;
    uint32_t count = pcre2_get_ovector_count(data.get());
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    std::vector<std::optional<Span>> groups(count);
    for (uint32_t index = 0; index < count; ++index) {
        if (ovector[2 * index] != PCRE2_UNSET)
            groups[index] = Span { stretch.start + ovector[2 * index], stretch.start + ovector[2 * index + 1] };
    }
    // A match that \K or a lookbehind moved backwards is still reported where it ended.
    if (groups[0]->end < groups[0]->start)
        groups[0]->end = groups[0]->start;
    return Match(text, std::move(groups));
}

std::optional<Match> match_at(pcre2_code const* code, MatchData const& data, Subject const& subject,
    std::span<Span const> valid, std::size_t from)
{
    auto const text = subject.text();
    if (from > text.size())
        return std::nullopt;
    // The stretch that holds `from` (it may stand at the stretch's end, before ill-formed
    // bytes or at the text's end), then the stretches after it; a search that starts inside
    // an ill-formed sequence begins after it, as PCRE2 does.
    auto next = std::upper_bound(
        valid.begin(), valid.end(), from, [](std::size_t offset, Span const& span) { return offset < span.start; });
    // upper_bound finds the first stretch that starts after `from`; the one before it is the last
    // that starts at or before `from`. For "ab\xE2\x82cd" the stretches are {0,2} and {4,6}. A
    // search from 1 tries {0,2} from 1 and then {4,6}; a search from 3 lies in the gap and starts
    // at 4.
    Span first;
    if (next != valid.begin() && from <= std::prev(next)->end) {
        first = *std::prev(next);
        // A search never starts inside a character.
        while (from < first.end && is_continuation(static_cast<unsigned char>(text[from])))
            ++from;
    } else {
        // The last stretch ends at the text's end, so one follows every ill-formed sequence.
        first = *next++;
        from = first.start;
    }
    auto match = match_in(code, data, text, first, from);
    // Later stretches are searched from their start until one matches, and empty ones are passed
    // over.
    for (; !match && next != valid.end(); ++next) {
        if (next->end > next->start)
            match = match_in(code, data, text, *next, next->start);
    }
    return match;
}

// Returns the offset just past the character at `offset`. At or past the text's end it returns one
// more, which ends `find_all`'s loop.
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

std::optional<Match> Regex::find(Subject const& subject, std::size_t from) const
{
    // Match data is made on each call. Passing a `Subject` built once avoids the rescan of the
    // text that the string_view overload does on every call.
    MatchData data(m_code->code);
    return match_at(m_code->code, data, subject, subject.m_valid, from);
}

std::optional<Match> Regex::find(std::string_view subject, std::size_t from) const
{
    return find(Subject(subject), from);
}

std::vector<Match> Regex::find_all(std::string_view subject) const { return find_all(Subject(subject)); }

std::vector<Match> Regex::find_all(Subject const& subject) const
{
    MatchData data(m_code->code);
    auto const text = subject.text();
    std::vector<Match> matches;
    std::size_t from = 0;
    std::optional<std::size_t> last_end;
    while (from <= text.size()) {
        auto match = match_at(m_code->code, data, subject, subject.m_valid, from);
        if (!match)
            break;
        // For "a*" on "ba", the empty match at 0 is kept and the search moves to 1. "a" then
        // matches 1–2, the empty match at 2 touches the previous end and is skipped, and a search
        // from 3 ends the loop: two matches.
        if (match->start() == match->end()) {
            // An empty match right where the previous match ended is skipped.
            if (last_end && *last_end == match->start()) {
                from = next_character(text, match->start());
                continue;
            }
            from = next_character(text, match->end());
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
    // Copies the text between matches unchanged and puts each match's replacement in its place.
    // The matches come in order and never overlap, as `find_all` gives them.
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
            // "$$" gives "$", and "$n" takes the longest run of digits, so "$12" is group 12 while
            // "${1}x" is group 1 then "x". A "$" with no digits after it, or a "${" whose digits
            // are not followed by "}", is copied as itself, and the text after it is read on as
            // plain text.
            std::size_t digits_start = index + 1;
            bool braced = next == '{';
            if (braced)
                ++digits_start;
            std::size_t digits_end = digits_start;
            while (digits_end < replacement.size() && replacement[digits_end] >= '0' && replacement[digits_end] <= '9')
                ++digits_end;
            if (digits_end == digits_start
                || (braced && (digits_end >= replacement.size() || replacement[digits_end] != '}'))) {
                out += c;
                continue;
            }
            std::size_t group = std::stoul(std::string(replacement.substr(digits_start, digits_end - digits_start)));
            out += match.group(group);
            // In the braced form the index lands on "}", otherwise on the last digit, and the
            // loop's step moves past it.
            index = braced ? digits_end : digits_end - 1;
        }
        return out;
    });
}

std::vector<std::string_view> Regex::split(std::string_view subject) const
{
    // With n matches there are n+1 pieces, empty ones included: splitting "a,,b" on "," gives "a",
    // "" and "b", and a subject with no match is one piece.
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
