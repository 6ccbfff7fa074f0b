/*
 * Checks that the corpus parser and report_figures turn labelled ads and CVs into the counts an
 * evaluation report shows. Each test parses inline text with corpus::parse_ad or corpus::parse_cv
 * and stops with the parser's message if parsing fails. The parsed records are then collected into
 * vectors and handed to report_figures together. The last test checks that a CV without its
 * separator line is refused, and compares the message it gets.
 */
#include "ats/ad_corpus.h"
#include "ats/ad_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant::ats;

namespace {

// Header lines start with '#' and end at the '---' line. After it, each body line is a label, a
// bar and the text, with inline marks that the assertions below count.
constexpr std::string_view labelled_ad = R"(# lang: de
# layout: headed-lists
# title: Koch/Köchin EFZ 80–100 %
# employer: Gasthof zur Sonne AG
# documents: Lebenslauf, Arbeitszeugnisse
---
title | [Koch/Köchin EFZ] 80–100 %
head | Gasthof zur Sonne AG, Aarau

h-req | Das bringst du mit
req | - Abgeschlossene Lehre als [Koch EFZ]
req | - Sichere [Deutschkenntnisse]; {?[Französisch] von Vorteil}
h-apply | Bewerbung
apply | Sende ((+deinen Lebenslauf)) und ((+Zeugnisse)) an die Adresse unten.
)";

// 'fits' names the ad family this CV suits and 'near' lists families to pair it against. One of
// those, de-missing, is never parsed in the tests.
constexpr std::string_view labelled_cv
    = "# lang: de\n# fits: de-koch\n# near: de-other, de-missing\n---\nLea Muster\nKöchin EFZ\n";

}

TEST(ReportFigures, CountTheMarkedMustHavesDocumentsEmployerAndTitle)
{
    auto const ad = corpus::parse_ad("de-koch", labelled_ad);
    ASSERT_TRUE(ad.has_value()) << ad.error();
    std::vector<corpus::LabelledAd> const ads { *ad };
    // No CVs are passed, so every CV figure is expected to stay at zero.
    auto const figures = corpus::report_figures(ads, {});
    // "Koch EFZ" and "Deutschkenntnisse" are must-haves; "Französisch" is welcome.
    EXPECT_EQ(figures.must_haves_required.at("all").total, 2u);
    EXPECT_EQ(figures.must_haves_required.at("de").total, 2u);
    EXPECT_EQ(figures.documents_found.total, 2u);
    EXPECT_EQ(figures.employer.total, 1u);
    EXPECT_EQ(figures.title.total, 1u);
    EXPECT_EQ(figures.title.right, 1u);
    EXPECT_EQ(figures.cvs.total, 0u);
}

TEST(ReportFigures, PairEveryAdACvFitsWithEveryAdNearIt)
{
    auto const cv = corpus::parse_cv("de-cv-koch", labelled_cv);
    ASSERT_TRUE(cv.has_value()) << cv.error();
    EXPECT_EQ(cv->fits, (std::vector<std::string> { "de-koch" }));
    EXPECT_EQ(cv->near, (std::vector<std::string> { "de-other", "de-missing" }));
    EXPECT_EQ(cv->text, "Lea Muster\nKöchin EFZ\n");

    auto koch = corpus::parse_ad("de-koch", labelled_ad);
    auto other = corpus::parse_ad("de-other", "# lang: de\n---\ntitle | Chauffeur C\nreq | - [Führerausweis C]\n");
    ASSERT_TRUE(koch && other);
    std::vector<corpus::LabelledAd> const ads { *koch, *other };
    std::vector<corpus::LabelledCv> const cvs { *cv };
    // The CV fits de-koch and names de-other and de-missing as near ones, while the corpus holds
    // de-koch and de-other.
    auto const figures = corpus::report_figures(ads, cvs);
    // An ad that the corpus does not hold makes no pair.
    EXPECT_EQ(figures.cv_pairs.total, 1u);
    EXPECT_EQ(figures.cv_pairs.right, 1u);
    EXPECT_EQ(figures.cvs.total, 1u);
    EXPECT_EQ(figures.cvs.right, 1u);
}

TEST(ReportFigures, RefuseACvWithoutItsHeader)
{
    // The text has no '---' line, so parsing fails. The German message is compared character for
    // character.
    auto const cv = corpus::parse_cv("x", "Lea Muster\n");
    ASSERT_FALSE(cv.has_value());
    EXPECT_EQ(cv.error(), "keine Zeile \"---\"");
}
