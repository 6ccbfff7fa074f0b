#include "core/json.h"

#include <gtest/gtest.h>

using merovant::Json;
namespace json = merovant::json;

TEST(Json, Float32ValuesPrintInShortestForm)
{
    struct Case {
        float value;
        char const* printed;
    };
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
    EXPECT_EQ(json::dump_compact(record), R"({"term":"Java","norm":"java","weight":3.0,"required":true,"empty":null})");
    EXPECT_EQ(json::dump_pretty(Json::array({ 1, "ä" })), "[\n  1,\n  \"ä\"\n]");
}

TEST(Json, ParsingRejectsWhatIsNotOneJsonDocument)
{
    struct Case {
        std::string text;
        bool accepted;
    };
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

TEST(Json, DumpingReplacesInvalidUtf8)
{
    EXPECT_EQ(json::dump_compact(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, UnexpectedValuesAreDescribed)
{
    EXPECT_EQ(json::invalid_type(Json(nullptr), "a string"), "invalid type: null, expected a string");
    EXPECT_EQ(json::invalid_type(Json(1.5f), "u32"), "invalid type: floating point `1.5`, expected u32");
    EXPECT_EQ(json::invalid_type(Json("a\"b"), "a boolean"), "invalid type: string \"a\\\"b\", expected a boolean");
    EXPECT_EQ(json::invalid_value(Json(-1), "u32"), "invalid value: integer `-1`, expected u32");
}
