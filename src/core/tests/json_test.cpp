/*
 * Checks the JSON layer: how float32 values and records print, which texts count as exactly one
 * document, and how lone surrogate escapes and ill-formed UTF-8 are read or written. It also
 * checks the wording of type and value errors. Each test passes literal texts or built values
 * through json::parse, json::is_valid or the dump functions and compares the printed result as a
 * string.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using merovant::Json;
namespace json = merovant::json;

TEST(Json, Float32ValuesPrintInShortestForm)
{
    struct Case {
        float value;
        char const* printed;
    };
    // The sum rounds to the float just above 1.65f, whose shortest text that reads back as the
    // same float is 1.6500001. Printing the value as a double would show more digits.
    float const sum = 1.1f + 0.55f;
    Case const cases[] = {
        { sum, "1.6500001" },
        { 3.0f, "3.0" },
        { 0.5f, "0.5" },
        { 0.1f, "0.1" },
        { 1.0f / 3.0f, "0.33333334" },
    };
    for (auto const& test : cases)
        EXPECT_EQ(json::dump_compact(Json(test.value)), test.printed);
}

TEST(Json, RecordsKeepTheirFieldOrderAndPrintCompactOrPretty)
{
    Json record = Json::object();
    record["term"] = "Java";
    record["norm"] = "java";
    record["weight"] = 3.0f;
    record["required"] = true;
    record["empty"] = nullptr;
    // Fields print in the order they were inserted, not sorted by key, and nullptr prints as null.
    EXPECT_EQ(json::dump_compact(record), R"({"term":"Java","norm":"java","weight":3.0,"required":true,"empty":null})");
    // The pretty form indents by two spaces and writes ä as raw UTF-8 rather than as an escape.
    EXPECT_EQ(json::dump_pretty(Json::array({ 1, "ä" })), "[\n  1,\n  \"ä\"\n]");
}

TEST(Json, ParsingRejectsWhatIsNotOneJsonDocument)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    // The BOM text is refused by default and accepted with ByteOrderMark::Skip below. Nesting of
    // 128 arrays is accepted and 129 is refused, so the depth limit is 128. An unclosed run of
    // 100000 brackets is also refused.
    Case const cases[] = {
        { R"({"a":[1,2,{"b":null}]})", true },
        { "\xEF\xBB\xBF{}", false },
        { "{} trailing", false },
        { "", false },
        { std::string(128, '[') + std::string(128, ']'), true },
        { std::string(129, '[') + std::string(129, ']'), false },
        { std::string(100000, '['), false },
        { "\"\xff\"", false },
    };
    for (auto const& test : cases)
        EXPECT_EQ(json::parse(test.text).has_value(), test.accepted) << test.text.substr(0, 40);
    auto skipped = json::parse("\xEF\xBB\xBF{\"a\":1}", json::ByteOrderMark::Skip);
    ASSERT_TRUE(skipped);
    EXPECT_EQ((*skipped)["a"], 1);
}

// Half an emoji, as the page's JSON.stringify writes a string cut by UTF-16 units, reads as
// U+FFFD wherever it stands; a whole pair and an escaped backslash stay what they are. The
// quick check agrees with the reader on every text.
TEST(Json, ALoneSurrogateEscapeReadsAsTheReplacementCharacter)
{
    struct Case {
        char const* text;
        char const* read_as;
    };
    for (auto [text, read_as] : std::vector<Case> {
             { R"(["Hallo \ud83d"])", "[\"Hallo \xEF\xBF\xBD\"]" },
             { R"(["\udc00 danach"])", "[\"\xEF\xBF\xBD danach\"]" },
             { R"({"\ud83d":"\ud83d\ude00"})", "{\"\xEF\xBF\xBD\":\"\xF0\x9F\x98\x80\"}" },
             { R"(["\\ud83d"])", "[\"\\\\ud83d\"]" },
         }) {
        auto parsed = json::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(json::dump_compact(*parsed), read_as) << text;
        EXPECT_TRUE(json::is_valid(text)) << text;
    }
    // For an unterminated text, trailing words, a BOM and an overlong integer, the quick check
    // must give the same verdict as the full parser, whatever that verdict is.
    for (std::string text : { "[\"\\ud83d\"", "[\"\\ud83d\" x]", "\xEF\xBB\xBF[]", "[12345678901234567890123]" })
        EXPECT_EQ(json::is_valid(text), json::parse(text).has_value()) << text;
    EXPECT_TRUE(json::is_valid("\xEF\xBB\xBF[]", json::ByteOrderMark::Skip));
}

TEST(Json, DumpingReplacesInvalidUtf8)
{
    // The trailing ill-formed byte becomes U+FFFD in the output instead of failing the dump.
    EXPECT_EQ(json::dump_compact(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, UnexpectedValuesAreDescribed)
{
    // Each message names the JSON kind and quotes the value: numbers in backticks, strings with
    // JSON escapes. It ends with the expected type.
    EXPECT_EQ(json::invalid_type(Json(nullptr), "a string"), "invalid type: null, expected a string");
    EXPECT_EQ(json::invalid_type(Json(1.5f), "u32"), "invalid type: floating point `1.5`, expected u32");
    EXPECT_EQ(json::invalid_type(Json("a\"b"), "a boolean"), "invalid type: string \"a\\\"b\", expected a boolean");
    EXPECT_EQ(json::invalid_value(Json(-1), "u32"), "invalid value: integer `-1`, expected u32");
}
