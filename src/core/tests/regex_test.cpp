#include "core/regex.h"

#include <gtest/gtest.h>

using merovant::regex::Options;
using merovant::regex::Regex;

TEST(Regex, UnicodeClassesKeepTheirMeaning)
{
    struct Case {
        char const* pattern;
        char const* subject;
        bool matches;
    };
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
    EXPECT_EQ(regex->replace_all("aäb", "-"), "-a-ä-b-");
}

TEST(Regex, ReplacementReferencesGroups)
{
    auto regex = Regex::compile("(\\w+)@(\\w+)", Options::CaseInsensitive);
    ASSERT_TRUE(regex);
    EXPECT_EQ(regex->replace_all("mail: anna@beispiel", "$2 bei ${1} $$"), "mail: beispiel bei anna $");
}

TEST(Regex, InvalidPatternIsReported)
{
    auto regex = Regex::compile("(unclosed");
    ASSERT_FALSE(regex);
    EXPECT_NE(regex.error().find("(unclosed"), std::string::npos);
}

TEST(Regex, InvalidUtf8SubjectDoesNotFail)
{
    auto regex = Regex::compile("b");
    ASSERT_TRUE(regex);
    EXPECT_TRUE(regex->is_match(std::string("a\xff b")));
}
