// Long inputs in the shapes that pasted ads take: one line without breaks, markers and headings
// again and again, one clause without punctuation, words broken at every line end. Each
// analysis reads them by the same rules as a short text, so a long text answers what its parts
// answer: the keywords of a line copied n times are that line's keywords counted n times,
// and a sentence asks for the same documents wherever it stands.

#include "ats/analysis.h"
#include "ats/format_warnings.h"
#include "ats/keywords.h"
#include "ats/requested_documents.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace merovant::ats {
namespace {

constexpr std::int64_t fixed_now = 1780272000;

using testing::repeated;

// Lines of about 10 KB, each a shape of its own; the last is a block of short lines.
struct LongLine {
    std::string_view label;
    std::string text;
};

std::vector<LongLine> long_lines()
{
    return {
        { "markers", repeated("Excel von Vorteil idealerweise SAP zwingend ", 250) },
        { "headings on one line", repeated("Ihr Profil Ihre Aufgaben Wir bieten Staplerschein ", 200) },
        { "one clause of plain words",
            repeated("Sie arbeiten gerne im Team und bringen Erfahrung mit Excel und SAP im Lager mit ", 120) },
        { "clauses and parentheses",
            repeated("Kenntnisse in SAP, idealerweise Excel; Staplerschein (zwingend) ist ein Plus. ", 120) },
        { "French and Italian markers",
            repeated("Permis de conduire un atout, idéalement CFC; patente B gradita, ", 150) },
        { "words hyphenated at every line end",
            repeated("Zufrieden-\nheit Lager-\nlogistik mit Excel-\nkenntnissen ", 250) },
    };
}

// The ad with the line `copies` times under the heading of the must-haves, each copy after a
// blank line, which ends any item the copy before left open.
std::string ad_with_copies(std::string const& line, std::size_t copies)
{
    std::string ad = "Koch\nIhr Profil\n";
    for (std::size_t index = 0; index < copies; ++index)
        ad += line + "\n\n";
    return ad;
}

std::vector<KeywordHit> counted(std::vector<KeywordHit> hits, std::uint32_t times)
{
    for (auto& hit : hits)
        hit.count *= times;
    return hits;
}

void expect_same_hits(
    std::vector<KeywordHit> const& actual, std::vector<KeywordHit> const& expected, std::string_view label)
{
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t index = 0; index < actual.size(); ++index) {
        EXPECT_EQ(actual[index].term, expected[index].term) << label << " " << index;
        EXPECT_EQ(actual[index].norm, expected[index].norm) << label << " " << index;
        EXPECT_EQ(actual[index].weight, expected[index].weight) << label << " " << index;
        EXPECT_EQ(actual[index].required, expected[index].required) << label << " " << index;
        EXPECT_EQ(actual[index].category, expected[index].category) << label << " " << index;
        EXPECT_EQ(actual[index].count, expected[index].count) << label << " " << index;
    }
}

TEST(LongInput, KeywordsOfCopiedLinesAddUp)
{
    constexpr std::uint32_t copies = 4;
    for (auto const& line : long_lines()) {
        auto const once = extract_keywords(ad_with_copies(line.text, 1));
        EXPECT_FALSE(once.empty()) << line.label;
        expect_same_hits(extract_keywords(ad_with_copies(line.text, copies)), counted(once, copies), line.label);
    }
}

TEST(LongInput, AnalysisOfCopiedLinesKeepsItsScores)
{
    constexpr std::uint32_t copies = 3;
    std::string const cv = "Berufserfahrung\nLagerist mit SAP und Staplerschein, Permis B\n";
    for (auto const& line : long_lines()) {
        auto const once = analyze_cv_against_job(cv, ad_with_copies(line.text, 1), fixed_now);
        auto const more = analyze_cv_against_job(cv, ad_with_copies(line.text, copies), fixed_now);
        expect_same_hits(more.present, counted(once.present, copies), line.label);
        expect_same_hits(more.implicit, counted(once.implicit, copies), line.label);
        expect_same_hits(more.missing, counted(once.missing, copies), line.label);
        EXPECT_EQ(more.score, once.score) << line.label;
        EXPECT_EQ(more.required_score, once.required_score) << line.label;
        EXPECT_EQ(more.summary, once.summary) << line.label;
        EXPECT_EQ(more.job_title, once.job_title) << line.label;
        EXPECT_EQ(more.requested_documents, once.requested_documents) << line.label;
        EXPECT_EQ(more.outdated, once.outdated) << line.label;
    }
}

// Each sentence decides for itself which documents it asks for, on one line of many sentences
// as on a line of its own, and a list broken over many lines reads as one line.
TEST(LongInput, RequestedDocumentsSentenceBySentence)
{
    struct Case {
        std::string_view label;
        std::string_view heading;
        std::string_view body;
        std::vector<std::string> documents;
    };
    Case const cases[] = {
        { "requests and a decline", "", "Bitte senden Sie Ihren Lebenslauf und Ihre Zeugnisse, ohne Foto. ",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "an optional document after the request", "",
            "Envoyez votre CV et vos certificats de travail. La lettre de motivation est facultative. ",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "documents without punctuation", "", "Senden Sie uns Lebenslauf Diplome Referenzen und Foto ",
            { "Lebenslauf", "Diplome / Ausbildungsnachweise", "Foto", "Referenzen" } },
        { "a list broken at every line end", "Ihre Unterlagen:\n", "lebenslauf,\nzeugnisse und\nfoto (optional),\n",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "an open parenthesis over many lines", "Bitte senden Sie Ihr Dossier (\n", "Lebenslauf\nZeugnisse\n",
            { "Lebenslauf", "Arbeitszeugnisse" } },
    };
    for (auto const& c : cases) {
        auto const once = std::string(c.heading) + std::string(c.body);
        EXPECT_EQ(extract_requested_documents(once), c.documents) << c.label;
        EXPECT_EQ(extract_requested_documents(std::string(c.heading) + repeated(c.body, 400)), c.documents) << c.label;
    }
}

// The warnings weigh shares of the text, so a CV repeated gives the warnings of one copy.
TEST(LongInput, FormatWarningsOfARepeatedCv)
{
    std::string_view const units[] = {
        "anna@example.ch\nBerufserfahrung\n2016 - 2021 Lageristin\tSAP\tExcel\n",
        "Ausbildung ★ ✓ → \xEF\xBF\xBD\xEF\xBF\xBD Logistikerin EFZ und Staplerschein ",
        "Kenntnisse\nSAP\nExcel\nWord\nDeutsch\nEnglisch\n+41 79 123 45 67\n",
    };
    for (auto unit : units) {
        auto const once = repeated(unit, 40);
        std::vector<std::string> expected;
        for (auto const& warning : check_cv_format(once))
            expected.push_back(warning.code);
        std::vector<std::string> codes;
        for (auto const& warning : check_cv_format(repeated(unit, 4000)))
            codes.push_back(warning.code);
        EXPECT_EQ(codes, expected) << unit;
    }
}

}
}
