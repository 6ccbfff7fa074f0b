/*
 * Tests the readers for the CV structure and the compare items directly, outside the command
 * frame, checking both their lenient defaults and their exact error texts.
 */
#include "convert/records.h"

#include <gtest/gtest.h>

using namespace merovant;

namespace {

Json parse(std::string_view text) { return *json::parse(text); }

}

TEST(Records, CvStrukturReadsLenientlyWithDefaults)
{
    // An empty object reads as all defaults: an empty name, no contacts and no sections.
    auto empty = read_cv_struktur(parse("{}"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "");
    EXPECT_TRUE(empty->kontakt.empty());
    EXPECT_TRUE(empty->abschnitte.empty());

    // An entry may be an object or an array read by position, so ["2019","Koch","Hotel"] gives
    // datum, titel and firma. Keys are case-sensitive, so "Titel" is skipped like any unknown key.
    // A section given as an array may hold only its title.
    auto cv = read_cv_struktur(parse(R"({"name":"Anna","unbekannt":{"x":1},"abschnitte":[
        {"titel":"Erfahrung","eintraege":[{"titel":"Leiterin","bullets":["a","b"]},["2019","Koch","Hotel"],
        {"Titel":"ignoriert","text":"Fliesstext"}]}, ["Sprachen"]]})"));
    ASSERT_TRUE(cv) << cv.error();
    EXPECT_EQ(cv->name, "Anna");
    ASSERT_EQ(cv->abschnitte.size(), 2u);
    auto const& entries = cv->abschnitte[0].eintraege;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].titel, "Leiterin");
    EXPECT_EQ(entries[0].datum, "");
    EXPECT_EQ(entries[0].firma, "");
    EXPECT_EQ(entries[0].bullets, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(entries[1].datum, "2019");
    EXPECT_EQ(entries[1].titel, "Koch");
    EXPECT_EQ(entries[1].firma, "Hotel");
    EXPECT_TRUE(entries[1].bullets.empty());
    EXPECT_EQ(entries[2].titel, "");
    EXPECT_EQ(entries[2].text, "Fliesstext");
    EXPECT_EQ(cv->abschnitte[1].titel, "Sprachen");
    EXPECT_TRUE(cv->abschnitte[1].eintraege.empty());
}

TEST(Records, CvStrukturErrorsNameWhatWasExpected)
{
    struct Case {
        char const* json;
        char const* error;
    };
    // Six items are too many for an entry given as an array, and four are too many for a CV given
    // as an array.
    Case const cases[] = {
        { "null", "invalid type: null, expected struct CvStruktur" },
        { "7", "invalid type: integer `7`, expected struct CvStruktur" },
        { R"({"name":5})", "invalid type: integer `5`, expected a string" },
        { R"({"kontakt":"Zürich"})", "invalid type: string \"Zürich\", expected a sequence" },
        { R"({"abschnitte":[1]})", "invalid type: integer `1`, expected struct CvAbschnitt" },
        { R"({"abschnitte":[{"eintraege":[true]}]})", "invalid type: boolean `true`, expected struct CvEintrag" },
        { R"({"abschnitte":[{"eintraege":[{"datum":null}]}]})", "invalid type: null, expected a string" },
        { R"({"abschnitte":[{"eintraege":[["a","b","c",[],"t","x"]]}]})",
            "invalid length 6, expected fewer elements in array" },
        { R"(["a",[],[],"zu viel"])", "invalid length 4, expected fewer elements in array" },
    };
    for (auto const& test : cases) {
        auto cv = read_cv_struktur(parse(test.json));
        ASSERT_FALSE(cv) << test.json;
        EXPECT_EQ(cv.error(), test.error) << test.json;
    }
}

TEST(Records, CompareItemsNeedBothFields)
{
    struct Case {
        char const* json;
        char const* error; // nullptr: reads
    };
    // An item reads from an object with both keys, where extra keys are ignored, or from an array
    // of exactly two. With both fields missing, model is the one reported.
    Case const cases[] = {
        { R"([{"model":"m","cv":"c","extra":1}])", nullptr },
        { R"([["m","c"]])", nullptr },
        { R"([{"model":"m"}])", "missing field `cv`" },
        { R"([{}])", "missing field `model`" },
        { R"([["m"]])", "invalid length 1, expected struct CompareItem with 2 elements" },
        { R"([["m","c","x"]])", "invalid length 3, expected fewer elements in array" },
        { R"([{"model":1,"cv":"c"}])", "invalid type: integer `1`, expected a string" },
        { R"("m")", "invalid type: string \"m\", expected a sequence" },
    };
    for (auto const& test : cases) {
        auto items = read_compare_items(parse(test.json));
        if (!test.error) {
            ASSERT_TRUE(items) << test.json << items.error();
            EXPECT_EQ(items->at(0).model, "m");
            EXPECT_EQ(items->at(0).cv, "c");
        } else {
            ASSERT_FALSE(items) << test.json;
            EXPECT_EQ(items.error(), test.error);
        }
    }
}
