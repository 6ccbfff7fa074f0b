/*
 * Tests the path from labelled ads to the learned readers of ad parts and clauses.
 * corpus::parse_ad strips the inline marks and keeps one mark record per byte of the stripped
 * text. learning::gold_units cuts that text into units, labelled from the marks.
 * learning::held_out trains on part of the shared corpus and scores the rest. The embedded models
 * read short ads unit by unit through units_of and read_units. The corpus on disk is read once and
 * shared by every test that asks for it.
 */
#include "ats/ad_corpus.h"
#include "ats/ad_learning.h"
#include "ats/ad_parts.h"
#include "models/ad_clauses.h"
#include "models/ad_parts.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace merovant;
using namespace merovant::ats;

namespace {

// Uses each kind of inline mark once. Brackets mark a keyword, {? } a welcome part and < > a
// label. @intro switches the part in mid-line, and ((+ )) wraps a phrase in the apply line.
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
    // The documents come from the header list, in the order it gives them.
    EXPECT_EQ(ad->documents, (std::vector<std::string> { "Lebenslauf", "Arbeitszeugnisse" }));
    EXPECT_EQ(ad->text.substr(0, ad->text.find('\n')), "Koch/Köchin EFZ 80–100 %");
    // marks has one entry per byte of the stripped text, so any offset found in text indexes it
    // directly.
    ASSERT_EQ(ad->marks.size(), ad->text.size());
    auto const french = ad->text.find("Französisch");
    ASSERT_NE(french, std::string::npos);
    // Französisch lies both inside a welcome mark and inside keyword brackets, so its first byte
    // carries both flags.
    EXPECT_TRUE(ad->marks[french].welcome);
    EXPECT_TRUE(ad->marks[french].keyword);
    EXPECT_FALSE(ad->marks[ad->text.find("Sichere")].welcome);
    EXPECT_TRUE(ad->marks[ad->text.find("Sprachen")].label);
    // labels() maps a part index to its name. The @intro switch gives the rest of the about line
    // the intro part, while the sentence before it keeps about.
    EXPECT_EQ(corpus::labels()[ad->marks[ad->text.find("Wir suchen")].part], "intro");
    EXPECT_EQ(corpus::labels()[ad->marks[ad->text.find("Der Gasthof")].part], "about");
}

TEST(AdLearning, GivesEachUnitThePartOfItsMarks)
{
    auto const ad = corpus::parse_ad("de-test", small_ad);
    ASSERT_TRUE(ad.has_value()) << ad.error();
    // gold_units gives units as a line with a byte range, a parallel labels vector and the text
    // they index into.
    auto const gold = learning::gold_units(*ad);
    std::vector<std::string> seen;
    for (std::size_t index = 0; index < gold.units.size(); ++index) {
        auto const& unit = gold.units[index];
        // end is exclusive: the substring length is end minus begin.
        seen.push_back(std::string(gold.labels[index]) + " "
            + std::string(gold.text->line(unit.line).substr(unit.begin, unit.end - unit.begin)));
    }
    // The about line splits at the @intro switch, and the label line splits after 'Sprachen:'.
    // Each heading is a unit of its own, and blank lines give no unit. In the apply line the
    // address is blanked rather than removed, which leaves the run of spaces.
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

namespace {

// A function-local static reads the corpus folder once per process. A read error becomes a failed
// expectation and yields an empty list, which the size check in the held-out test then fails on.
std::vector<corpus::LabelledAd> const& corpus_ads()
{
    static auto const ads = [] {
        auto read = corpus::read_ads(merovant::testing::source_dir() / "corpus/ads");
        EXPECT_TRUE(read.has_value()) << read.error();
        return read.value_or(std::vector<corpus::LabelledAd> {});
    }();
    return ads;
}

}

// A model learned from four fifths of the labelled ads reads the fifth, which it never saw,
// as the analysis reads an ad: each unit after the one before. Below these shares the
// reading has become worse than the one the build ships was checked at.
TEST(AdLearning, ReadsHeldOutAdsAboveTheFloor)
{
    auto const& ads = corpus_ads();
    // More than a hundred ads must be present, so the held-out fifth still holds enough ads in
    // each language.
    ASSERT_GT(ads.size(), 100u);
    auto const held_out = learning::held_out(ads, 5, 0);
    ASSERT_TRUE(held_out.has_value()) << held_out.error();
    // Both tables are printed into one stream, so every failing floor shows the full figures.
    std::ostringstream figures;
    held_out->parts.print(figures, "parts");
    held_out->clauses.print(figures, "clauses");
    EXPECT_GE(held_out->parts.overall().share(), 0.78) << figures.str();
    EXPECT_GE(held_out->clauses.overall().share(), 0.90) << figures.str();
    // The per-language floors sit below the overall ones, since each language has fewer held-out
    // units.
    for (auto language : { "de", "fr", "it", "en" }) {
        EXPECT_GE(held_out->parts.by_tag().at(language).share(), 0.72) << language << '\n' << figures.str();
        EXPECT_GE(held_out->clauses.by_tag().at(language).share(), 0.85) << language << '\n' << figures.str();
    }
}

TEST(AdLearning, TheEmbeddedModelsReadTheObviousUnits)
{
    struct Case {
        std::string_view ad;
        std::size_t unit;
        std::string_view label;
    };
    // Each case names an index into units_of's result and the label the parts model must give it.
    // Blank lines give no unit. In the French ad, units 0 to 4 are the title, 'Vos tâches', its
    // item, 'Votre profil' and its item, so unit 5 is 'Nous offrons', read as h-offer.
    constexpr Case cases[] = {
        { "Koch EFZ 100 %\n\nDas bringst du mit\n- Abgeschlossene Lehre als Koch EFZ\n- Gute Deutschkenntnisse\n", 1,
            "h-req" },
        { "Koch EFZ 100 %\n\nDas bringst du mit\n- Abgeschlossene Lehre als Koch EFZ\n- Gute Deutschkenntnisse\n", 2,
            "req" },
        { "Cuisinier CFC 100 %\n\nVos tâches\n- préparation des plats\n\nVotre profil\n- CFC de cuisinier\n\n"
          "Nous offrons\n- cinq semaines de vacances\n- un salaire attractif\n",
            5, "h-offer" },
        { "Cuoco AFC 100 %\n\nI tuoi compiti\n- preparazione dei piatti\n- gestione delle scorte\n", 2, "task" },
        { "Cook 100 %\n\nHow to apply\nPlease send your CV and references to our HR team.\n", 1, "h-apply" },
    };
    auto const& parts = models::ad_parts().model();
    for (auto const& [text, unit, label] : cases) {
        AdText const ad(text);
        auto const units = learning::units_of(ad);
        ASSERT_LT(unit, units.size()) << text;
        // read_units reads the whole ad in order and returns one label per unit, and the check
        // looks at a single index.
        EXPECT_EQ(learning::read_units(ad, units, parts)[unit], label) << text;
    }
    // The clause model must know exactly the two labels must and welcome. They are sorted first
    // because the model's own order is not part of the check.
    std::vector<std::string> clause_labels(
        models::ad_clauses().model().labels().begin(), models::ad_clauses().model().labels().end());
    std::ranges::sort(clause_labels);
    EXPECT_EQ(clause_labels, (std::vector<std::string> { "must", "welcome" }));
}
