/*
 * Tests the PCRE2-based Regex wrapper. It covers the Unicode meaning of \w, \s, \b and \d,
 * left-to-right non-overlapping find_all, stepping past empty matches, replacement references,
 * compile errors, and subjects holding ill-formed UTF-8. The last test compares every match with a
 * reference pattern compiled directly with PCRE2's option for ill-formed text. The reference runs
 * through both the interpreter and the JIT. This proves that the wrapper's one-time check of a
 * Subject gives the same matches PCRE2 finds when it checks the text on each search.
 */
#include "core/regex.h"

#include "core/unicode.h"

#include <gtest/gtest.h>

// PCRE2 needs the code unit width defined before its header is included. 8 selects the UTF-8
// functions that the reference class calls.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <optional>
#include <string>
#include <vector>

using merovant::regex::Options;
using merovant::regex::Regex;

TEST(Regex, UnicodeClassesKeepTheirMeaning)
{
    struct Case {
        char const* pattern;
        char const* subject;
        bool matches;
    };
    // "Kenntnisse in Java" fails because no case-insensitive option is given. "darüber" fails
    // because ü is a word character, so there is no boundary before "über".
    Case const cases[] = {
        { "^\\w+$", "Grüezi", true },
        { "^\\w+$", "naïve", true },
        { "^\\s$", "\u00A0", true },
        { "^\\s$", "\u2003", true },
        { "\\bjava\\b", "Kenntnisse in Java", false },
        { "\\bjava\\b", "kenntnisse in java, c++", true },
        { "\\bjava\\b", "javascript", false },
        { "\\büber\\b", "darüber", false },
        { "\\büber\\b", "über uns", true },
        { "^\\d+$", "١٢٣", true },
        { "[\\u{2013}-]", "2010\u20132015", true },
        { "^[\\w.]+$", "a.b", true },
    };
    for (auto const& test : cases) {
        auto regex = Regex::compile(test.pattern);
        ASSERT_TRUE(regex) << test.pattern << ": " << regex.error();
        EXPECT_EQ(regex->is_match(test.subject), test.matches) << test.pattern << " on " << test.subject;
    }
}

TEST(Regex, FindAllIsLeftToRightAndNonOverlapping)
{
    // The first match takes 2010 - 2015. The search then resumes after 2015, and " - 2012" has no
    // year before the dash, so there is only one match.
    auto regex = Regex::compile("\\b((?:19|20)\\d{2})\\s*[-\\u{2013}\\u{2014}/]\\s*((?:19|20)\\d{2})\\b");
    ASSERT_TRUE(regex);
    auto matches = regex->find_all("2010 - 2015 - 2012");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].group(1), "2010");
    EXPECT_EQ(matches[0].group(2), "2015");
}

TEST(Regex, EmptyMatchesAdvanceByOneCharacter)
{
    auto regex = Regex::compile("x*");
    ASSERT_TRUE(regex);
    // x* matches empty at every position, and each step after an empty match is one whole
    // character. The two-byte ä is therefore never split, and four dashes result.
    EXPECT_EQ(regex->replace_all("aäb", "-"), "-a-ä-b-");
}

TEST(Regex, ReplacementReferencesGroups)
{
    auto regex = Regex::compile("(\\w+)@(\\w+)", Options::CaseInsensitive);
    ASSERT_TRUE(regex);
    // $2 and ${1} swap the groups and $$ gives one dollar. The text before the match is copied
    // unchanged.
    EXPECT_EQ(regex->replace_all("mail: anna@beispiel", "$2 bei ${1} $$"), "mail: beispiel bei anna $");
}

TEST(Regex, InvalidPatternIsReported)
{
    auto regex = Regex::compile("(unclosed");
    ASSERT_FALSE(regex);
    // The error text contains the pattern itself, not only PCRE2's description.
    EXPECT_NE(regex.error().find("(unclosed"), std::string::npos);
}

TEST(Regex, InvalidUtf8SubjectDoesNotFail)
{
    auto regex = Regex::compile("b");
    ASSERT_TRUE(regex);
    // A plain string_view subject with an ill-formed byte still finds the b that follows that
    // byte.
    EXPECT_TRUE(regex->is_match(std::string("a\xff b")));
}

namespace {

// Byte offsets of a match, comparable with == and printable as start-end, so gtest shows
// mismatches readably.
struct Found {
    std::size_t start;
    std::size_t end;
    bool operator==(Found const&) const = default;
    friend void PrintTo(Found const& found, std::ostream* out) { *out << found.start << "-" << found.end; }
};

// A pattern in PCRE2's own mode for ill-formed text, which checks the text on every search.
class IllFormedMode {
public:
    enum class Engine {
        Interpreter,
        Jit,
    };

    // The pattern goes through translate first, so the reference sees the same PCRE2 pattern as
    // Regex. A failed compile leaves m_code null, and find then reports no match.
    IllFormedMode(std::string const& pattern, Engine engine)
    {
        auto const translated = merovant::regex::translate(pattern);
        int error = 0;
        PCRE2_SIZE error_offset = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
            PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &error_offset, nullptr);
        if (m_code && engine == Engine::Jit)
            pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
        m_data = pcre2_match_data_create(10, nullptr);
    }
    ~IllFormedMode()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }
    IllFormedMode(IllFormedMode const&) = delete;
    IllFormedMode& operator=(IllFormedMode const&) = delete;

    std::optional<Found> find(std::string_view subject, std::size_t from) const
    {
        if (!m_code
            || pcre2_match(
                   m_code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0, m_data, nullptr)
                < 0)
            return std::nullopt;
        auto const* ovector = pcre2_get_ovector_pointer(m_data);
        // The end is clamped to at least the start, so a Found never has its end before its start.
        return Found { ovector[0], std::max(ovector[0], ovector[1]) };
    }

    // All matches, walked as `find_all` walks them.
    std::vector<Found> find_all(std::string_view subject) const
    {
        std::vector<Found> found;
        std::size_t from = 0;
        std::optional<std::size_t> last_end;
        while (from <= subject.size()) {
            auto const match = find(subject, from);
            if (!match)
                break;
            from = match->end;
            // After an empty match the next search starts one character on. An empty match that
            // starts where the previous match ended is dropped, so x* does not also report an
            // empty match right after a non-empty run.
            if (match->start == match->end) {
                from = next_character(subject, match->start);
                if (last_end && *last_end == match->start)
                    continue;
            }
            last_end = match->end;
            found.push_back(*match);
        }
        return found;
    }

    // Past the end it returns offset + 1, which stops loops that run while from <= size. Otherwise
    // decode_next moves offset on past what it decodes, and the new offset is returned.
    static std::size_t next_character(std::string_view subject, std::size_t offset)
    {
        if (offset >= subject.size())
            return offset + 1;
        (void)merovant::unicode::decode_next(subject, offset);
        return offset;
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

}

// A subject is checked once; its ill-formed bytes still bar every match as in PCRE2's own
// mode for ill-formed text: no match covers one, a lookbehind and "\b" see one as the text's
// start or end, "^" and "$" never match beside one, and a search that starts inside one
// begins after it. (Where an empty match may stand beside ill-formed bytes, PCRE2's
// interpreter and its JIT disagree with each other; there only the non-empty matches are
// compared.)
TEST(Regex, IllFormedBytesBarMatchesAsPcre2Does)
{
    // The subjects place ill-formed sequences at the start, the middle and the end of the text,
    // beside words and a newline. They also include a text made of one ill-formed byte and the
    // empty text.
    std::string const subjects[] = {
        "a\xff b",
        "ab\xe2\x82"
        "ab",
        "\x80\x80"
        "ab\xc3",
        "\xf0\x80"
        "ab \xed\xa0\x80 wort",
        "wort\xc0\xafwort \xf4\x90\x80\x80x",
        "x\xfe\xff\xffy\nab",
        "Grüezi \xe2\x82\xac ab\xf0\x9f\x98\x80"
        "ab",
        "\xff",
        "",
    };
    struct Pattern {
        char const* text;
        bool matches_empty;
    };
    // matches_empty marks the patterns that can match the empty string; for those, only non-empty
    // matches are compared.
    Pattern const patterns[] = { { "b", false }, { "ab", false }, { ".+", false }, { "\\w+", false },
        { "\\bwort\\b", false }, { "(?<=a)b", false }, { "(?<![\\w-])ab", false }, { "^a", false }, { "b$", false },
        { "(?m)^a", false }, { "(?m)b$", false }, { "[^a]", false }, { "x*", true }, { "\\s*", true } };
    auto const non_empty = [](std::vector<Found> found) {
        std::erase_if(found, [](Found const& match) { return match.start == match.end; });
        return found;
    };
    for (auto const& subject : subjects) {
        // One prepared Subject serves every pattern: it is checked once and searched many times.
        merovant::regex::Subject const prepared(subject);
        for (auto const& pattern : patterns) {
            auto regex = Regex::compile(pattern.text);
            ASSERT_TRUE(regex) << pattern.text;
            std::vector<Found> found;
            for (auto const& match : regex->find_all(prepared))
                found.push_back(Found { match.start(), match.end() });
            for (auto engine : { IllFormedMode::Engine::Interpreter, IllFormedMode::Engine::Jit }) {
                IllFormedMode const reference(pattern.text, engine);
                EXPECT_EQ(non_empty(found), non_empty(reference.find_all(subject)))
                    << pattern.text << " in " << subject;
                if (pattern.matches_empty)
                    continue;
                EXPECT_EQ(found, reference.find_all(subject)) << pattern.text << " in " << subject;
                // Every start offset reached by next_character, from 0 through the end, must give
                // the same single find as the reference.
                for (std::size_t from = 0; from <= subject.size();
                     from = IllFormedMode::next_character(subject, from)) {
                    auto const match = regex->find(prepared, from);
                    auto const mine
                        = match ? std::optional<Found>(Found { match->start(), match->end() }) : std::nullopt;
                    EXPECT_EQ(mine, reference.find(subject, from))
                        << pattern.text << " in " << subject << " from " << from;
                }
            }
        }
    }
}
