#include "ats/ad_corpus.h"
#include "ats/ad_learning.h"
#include "ats/ad_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant;
using namespace merovant::ats;

namespace {

constexpr std::string_view small_ad = R"(# lang: de
# layout: headed-lists
# title: Koch/Köchin EFZ 80–100 %
# employer: Gasthof zur Sonne AG
# documents: Lebenslauf, Arbeitszeugnisse
---
title | [Koch/Köchin EFZ] 80–100 %
head | Gasthof zur Sonne, Aarau · Eintritt nach Vereinbarung

about | Der Gasthof zur Sonne ist seit 1921 ein Familienbetrieb. @intro Wir suchen dich.
h-req | Das bringst du mit
req | - Sichere [Deutschkenntnisse]; {?[Französisch] von Vorteil}
req | <Sprachen:> [Deutsch] und [Englisch]
h-apply | Bewerbung
apply | Sende ((+deinen Lebenslauf)) an info@sonne.ch bis Ende Monat.
)";

}

TEST(AdCorpus, StripsTheMarksAndKeepsWhatTheySay)
{
    auto const ad = corpus::parse_ad("de-test", small_ad);
    ASSERT_TRUE(ad.has_value()) << ad.error();
    EXPECT_EQ(ad->family, "de-test");
    EXPECT_EQ(ad->documents, (std::vector<std::string> { "Lebenslauf", "Arbeitszeugnisse" }));
    EXPECT_EQ(ad->text.substr(0, ad->text.find('\n')), "Koch/Köchin EFZ 80–100 %");
    ASSERT_EQ(ad->marks.size(), ad->text.size());
    auto const french = ad->text.find("Französisch");
    ASSERT_NE(french, std::string::npos);
    EXPECT_TRUE(ad->marks[french].welcome);
    EXPECT_TRUE(ad->marks[french].keyword);
    EXPECT_FALSE(ad->marks[ad->text.find("Sichere")].welcome);
    EXPECT_TRUE(ad->marks[ad->text.find("Sprachen")].label);
    EXPECT_EQ(corpus::labels()[ad->marks[ad->text.find("Wir suchen")].part], "intro");
    EXPECT_EQ(corpus::labels()[ad->marks[ad->text.find("Der Gasthof")].part], "about");
}

TEST(AdLearning, GivesEachUnitThePartOfItsMarks)
{
    auto const ad = corpus::parse_ad("de-test", small_ad);
    ASSERT_TRUE(ad.has_value()) << ad.error();
    auto const gold = learning::gold_units(*ad);
    std::vector<std::string> seen;
    for (std::size_t index = 0; index < gold.units.size(); ++index) {
        auto const& unit = gold.units[index];
        seen.push_back(std::string(gold.labels[index]) + " "
            + std::string(gold.text->line(unit.line).substr(unit.begin, unit.end - unit.begin)));
    }
    std::vector<std::string> const expected {
        "title Koch/Köchin EFZ 80–100 %",
        "head Gasthof zur Sonne, Aarau · Eintritt nach Vereinbarung",
        "about Der Gasthof zur Sonne ist seit 1921 ein Familienbetrieb.",
        "intro Wir suchen dich.",
        "h-req Das bringst du mit",
        "req - Sichere Deutschkenntnisse; Französisch von Vorteil",
        "req Sprachen:",
        "req Deutsch und Englisch",
        "h-apply Bewerbung",
        "apply Sende deinen Lebenslauf an   bis Ende Monat.",
    };
    EXPECT_EQ(seen, expected);
}
