// The three text checks face whatever the user pastes: every input, however broken, must
// give a report that encodes as valid JSON.

#include "audit/audit_cv.h"
#include "floskel/analyze_letter.h"
#include "zeugnis/certificate_language.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Encodes the report compactly and parses the text back, so a report passes only if its own
// encoding reads as JSON with an object at the top. A failure names just the input's length, not
// its bytes.
void expect_valid_json(merovant::Json const& report, std::string const& input)
{
    auto const text = merovant::json::dump_compact(report);
    auto const parsed = merovant::json::parse(text);
    ASSERT_TRUE(parsed) << "input of " << input.size() << " bytes";
    EXPECT_TRUE(parsed->is_object());
}

// Runs the letter analysis, the CV audit and the certificate decoding on one input. Every hit span
// must not run backwards, the scores must stay within 0 to 100 and 0 to 1, and each report must
// pass expect_valid_json. An ASSERT that fails here leaves only this call, so the caller's loop
// goes on to the next input.
void check_all(std::string const& input)
{
    auto const letter = merovant::floskel::analyze_letter(input);
    for (auto const& hit : letter.hits)
        ASSERT_LE(hit.start, hit.end);
    ASSERT_LE(letter.menschlichkeit, 100u);
    ASSERT_GE(letter.konkretheit, 0.0f);
    ASSERT_LE(letter.konkretheit, 1.0f);
    expect_valid_json(merovant::floskel::to_json(letter), input);
    auto const audit = merovant::audit::audit_cv(input);
    ASSERT_LE(audit.score, 100);
    expect_valid_json(merovant::audit::to_json(audit), input);
    expect_valid_json(merovant::zeugnis::to_json(merovant::zeugnis::decode_certificate_language(input)), input);
}

}

TEST(OddInput, MalformedTexts)
{
    // Empty input, embedded zero bytes, ill-formed byte sequences, and long runs of one character
    // or pattern reaching into the thousands.
    std::string const cases[] = {
        "",
        std::string("\0\0\0", 3),
        "\xFF\xFE\xFD",
        "\xC3",
        "Gr\xC3\xBC\xC3",
        "\xE2\x80",
        "— \x80 ß \xED\xA0\x80 Teamplayer",
        "\xF0\x9F\x98",
        std::string(5000, '[') + "@.",
        std::string(3000, ' '),
        "nicht nur " + std::string(2000, 'x') + " sondern auch",
        std::string(10000, '\xC3'),
    };
    for (auto const& input : cases)
        check_all(input);
}

TEST(OddInput, RandomTexts)
{
    // Pieces that the checks react to, mixed with random bytes.
    std::string const pieces[] = { "—", "ß", "ẞ", "é", "😀", "İ", " ", "\n", "\t", "\u00A0", "\u2028", ".", ":", "[",
        "@", "%", "€", "Teamplayer", "nicht nur", "sondern auch", "Mit freundlichen Grüßen", "je vous", "il lo",
        "stets zu unserer vollsten Zufriedenheit", "bemüht", "(Hinweis", "2024", "C1", "★", "\u0308", "\xC3", "\x80",
        "\xF4\x90\x80\x80" };
    // A fixed seed makes every run produce the same 150 inputs, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 150; ++round) {
        std::string input;
        int const length = std::uniform_int_distribution<int>(0, 60)(random);
        for (int index = 0; index < length; ++index) {
            // About one step in four appends a single random byte, which can break up a multibyte
            // piece; the other steps append a whole piece.
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                input += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            else
                input += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        }
        check_all(input);
    }
}

// Ill-formed bytes count as they do in a short text however many of them follow a word:
// the word stays one word, trimmed of them.
TEST(OddInput, LongRunsOfIllFormedBytes)
{
    // Both lengths must give the same counts, so the length of the trailing run may not change
    // them.
    for (std::size_t length : { 3, 200'000 }) {
        auto const letter = merovant::floskel::analyze_letter("Zürich 2024 Lager" + std::string(length, '\x80'));
        EXPECT_EQ(letter.words, 3u) << length;
        EXPECT_EQ(letter.substanz, 2u) << length;
    }
}
