/*
 * Checks how extract_keywords turns ad text into a ranked list of KeywordHit values, and checks
 * the word lists and helpers it draws on. The ad tests feed text in and compare every field of
 * every hit, in order, through expect_hits. The ordering test calls keyword_hit_order directly on
 * hand-built hits. The word list tests pin each list's size, check that no list repeats an entry,
 * and check that related-term groups and same-term rows never put one word in two groups. The last
 * test checks skill set membership and how canonical_driving_category folds spellings of licence
 * categories.
 */
#include "ats/keywords.h"

#include "ats/ad_reading.h"
#include "ats/function_words.h"
#include "ats/skill_keywords.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace merovant::ats {
namespace {

// One expected hit, holding the KeywordHit fields except norm. The weight is compared exactly, so
// it must be written as the float the extractor yields, such as 1.6500001f rather than 1.65f.
struct Expected {
    std::string term;
    float weight;
    bool required;
    std::string category;
    std::uint32_t count;
};

// Compares hits and expected position by position, so each test fixes the ranking as well as the
// content. The label names the case in every failure message.
void expect_hits(std::vector<KeywordHit> const& hits, std::vector<Expected> const& expected, std::string_view label)
{
    // ASSERT_EQ leaves the function on a size mismatch, so the loop below never indexes past
    // either vector. Its message dumps the whole hit list as compact JSON to show what actually
    // came out.
    ASSERT_EQ(hits.size(), expected.size()) << label << ": " << json::dump_compact(to_json(hits));
    for (std::size_t index = 0; index < hits.size(); ++index) {
        auto const& hit = hits[index];
        auto const& want = expected[index];
        EXPECT_EQ(hit.term, want.term) << label << " #" << index;
        EXPECT_EQ(hit.weight, want.weight) << label << " " << hit.term;
        EXPECT_EQ(hit.required, want.required) << label << " " << hit.term;
        EXPECT_EQ(hit.category, want.category) << label << " " << hit.term;
        EXPECT_EQ(hit.count, want.count) << label << " " << hit.term;
    }
}

// Only the lines under the heading "Das bringst du mit" give required hits; the lines under "Deine
// Aufgaben" give optional skills at weight 2.0.
std::string const warehouse_ad = "Lagermitarbeiter (m/w/d) 100%\n"
                                 "Muster Logistik AG, Zürich\n"
                                 "\n"
                                 "Deine Aufgaben\n"
                                 "- Kommissionierung und Verpacken von Waren mit dem Gabelstapler\n"
                                 "- Ladungssicherung und Auslieferung mit dem Lieferwagen\n"
                                 "\n"
                                 "Das bringst du mit\n"
                                 "- Abgeschlossene Berufslehre als Logistiker EFZ\n"
                                 "- Staplerschein und Führerausweis Kat. B, C/E von Vorteil\n"
                                 "- Gute Deutschkenntnisse, Englisch ist ein Plus\n"
                                 "- Erfahrung mit SAP und MS Office\n";

TEST(ExtractKeywords, WarehouseAdGivesTheRankedList)
{
    // "von Vorteil" rates only "C/E", the clause it ends, and "ist ein Plus" only "Englisch":
    // the licences and the German before them stay must-haves.
    auto const hits = extract_keywords(warehouse_ad);
    // Required hits come first, then higher weight, then term in an order that ignores case, which
    // puts "abgeschlossene Berufslehre" before "Deutschkenntnisse". In these expectations a
    // required hit weighs 1.5 times an optional one of its category: a skill at 2.0 becomes 3.0, a
    // term at 1.5 becomes 2.25, and a term at 1.1 becomes 1.6500001 after float rounding.
    expect_hits(hits,
        {
            { "abgeschlossene Berufslehre", 3.0f, true, "skill", 1 },
            { "Deutschkenntnisse", 3.0f, true, "skill", 1 },
            { "Führerausweis", 3.0f, true, "skill", 1 },
            // The diploma is one keyword with its trade: a bare "EFZ" names no trade.
            { "Logistiker EFZ", 3.0f, true, "skill", 1 },
            { "MS Office", 3.0f, true, "skill", 1 },
            { "Office", 3.0f, true, "skill", 1 },
            { "SAP", 3.0f, true, "skill", 1 },
            { "Staplerschein", 3.0f, true, "skill", 1 },
            { "MS", 2.25f, true, "term", 1 },
            { "Berufslehre", 1.6500001f, true, "term", 1 },
            { "Auslieferung", 2.0f, false, "skill", 1 },
            { "C/E", 2.0f, false, "skill", 1 },
            { "Englisch", 2.0f, false, "skill", 1 },
            { "Gabelstapler", 2.0f, false, "skill", 1 },
            { "Ladungssicherung", 2.0f, false, "skill", 1 },
            { "Lieferwagen", 2.0f, false, "skill", 1 },
        },
        "warehouse ad");
    // The JSON form lists term, norm, weight, required, category and count in that order. It
    // prints the float weight with the digits needed to read it back, 1.6500001, while 3.0 keeps
    // its decimal point.
    EXPECT_EQ(json::dump_compact(to_json(hits[9])),
        R"({"term":"Berufslehre","norm":"berufslehre","weight":1.6500001,"required":true,"category":"term","count":1})");
    EXPECT_EQ(json::dump_compact(to_json(hits[0])),
        R"({"term":"abgeschlossene Berufslehre","norm":"abgeschlossene berufslehre","weight":3.0,"required":true,"category":"skill","count":1})");
    // The norm lowers the case and writes ü as ue.
    EXPECT_EQ(hits[2].norm, "fuehrerausweis");
}

TEST(ExtractKeywords, LineRules)
{
    // Padding that makes a line long enough to count as content. The cases below show that the
    // same marker line without it is read as a heading and yields nothing.
    std::string const long_tail = " und weitere Dinge, die hier nur die Zeile lang machen";
    struct Case {
        std::string label;
        std::string ad;
        std::vector<Expected> hits;
    };
    // "Englisch von Vorteil" alone closes the section and gives no hit, but with long_tail added
    // it gives Englisch as an optional skill. In the merge case, two Elektriker and two
    // Elektrikerin give one term counted 4, and two Buchhalter join Buchhaltung for a count of 3,
    // while Kunde and Kunden stay two hits of 2 each. Codes such as iso9001, C1E and SQL1 are
    // tools at 1.6, but ref123abc and 2024job give nothing.
    std::vector<Case> const cases = {
        { "empty", "", {} },
        { "only headings, stop words and numbers", "Ihr Profil\nWir bieten\nund oder 2024 100%\n", {} },
        { "short optional line closes the section", "Englisch von Vorteil\n", {} },
        { "long optional line is counted", "Englisch von Vorteil" + long_tail + "\n",
            { { "Englisch", 2.0f, false, "skill", 1 } } },
        { "requirement heading swallows its own words", "Wir erwarten Teamfähigkeit\n", {} },
        { "colon line is a heading whatever its length",
            "Das bringst du mit und noch viele andere Dinge, die wir gerne sehen:\nExcel\n",
            { { "Excel", 3.0f, true, "skill", 1 } } },
        { "required once is required",
            "Ihr Profil\nSQL und Python\nWir bieten\nPython Kurse und SQL Schulungen und vieles mehr, wirklich viel\n",
            { { "Python", 3.0f, true, "skill", 2 }, { "SQL", 3.0f, true, "skill", 2 } } },
        { "requirement marker outside the section",
            "Kenntnisse in Docker sind zwingend erforderlich für diese Position hier\n",
            { { "Docker", 3.0f, true, "skill", 1 } } },
        { "optional marker wins in the section",
            "Ihr Profil\nIdealerweise Docker und Kubernetes Kenntnisse, das wäre super\n",
            { { "Docker", 2.0f, false, "skill", 1 }, { "Kubernetes", 2.0f, false, "skill", 1 } } },
        { "company words and place names",
            "Spital Baden sucht Verstärkung bei der Beispiel Logistik AG mit Excel heute\n",
            { { "Excel", 2.0f, false, "skill", 1 } } },
        { "slashes split unless whole word is known",
            "Wir arbeiten mit SAP/ERP und CI/CD sowie C++ und C# in diesem Team hier\n",
            { { "C#", 2.0f, false, "skill", 1 }, { "C++", 2.0f, false, "skill", 1 },
                { "CI/CD", 2.0f, false, "skill", 1 }, { "ERP", 2.0f, false, "skill", 1 },
                { "SAP", 2.0f, false, "skill", 1 } } },
        { "reference codes and driving categories",
            "Inserat ref123abc 2024job iso9001 C1E CE hier in der Anzeige steht Text\n",
            { { "CE", 2.0f, false, "skill", 1 }, { "C1E", 1.6f, false, "tool", 1 },
                { "iso9001", 1.6f, false, "tool", 1 } } },
        { "short capitals survive once, mixed case does not",
            "Wir suchen SAV HR Sav Leute mit SQL1 für unser schönes Büro am See\n",
            { { "SQL1", 1.6f, false, "tool", 1 }, { "SAV", 1.5f, false, "term", 2 },
                { "HR", 1.5f, false, "term", 1 } } },
        { "a level of diploma without its trade is no keyword", "Wir suchen Leute mit EFZ oder CFC und HR\n",
            { { "HR", 1.5f, false, "term", 1 } } },
        { "phrase and its words stay apart", "MS Office\n",
            { { "MS Office", 2.0f, false, "skill", 1 }, { "Office", 2.0f, false, "skill", 1 },
                { "MS", 1.5f, false, "term", 1 } } },
        { "near duplicates merge by prefix and stem",
            "Elektriker Elektriker Elektrikerin Elektrikerin Buchhaltung Buchhalter Buchhalter Kunde Kunde Kunden "
            "Kunden\n",
            { { "Buchhaltung", 2.0f, false, "skill", 3 }, { "Elektriker", 1.1f, false, "term", 4 },
                { "Kunde", 1.1f, false, "term", 2 }, { "Kunden", 1.1f, false, "term", 2 } } },
        { "contact data is removed", "Adresse hans.muster@firma.ch oder www.firma.ch/jobs mit Excel sowie auch Word\n",
            { { "Excel", 2.0f, false, "skill", 1 }, { "Word", 2.0f, false, "skill", 1 } } },
        { "crlf line ends", "Ihr Profil\r\nExcel\r\n", { { "Excel", 3.0f, true, "skill", 1 } } },
        { "short line ending with a marker keeps its words", "Staplerschein zwingend\nExcel\n",
            { { "Staplerschein", 3.0f, true, "skill", 1 }, { "Excel", 2.0f, false, "skill", 1 } } },
        { "marker before a value is a requirement, not a heading", "Muss: Führerausweis B\nExcel\n",
            { { "Führerausweis", 3.0f, true, "skill", 1 }, { "Excel", 2.0f, false, "skill", 1 } } },
        { "colon heading with a marker opens the section", "Was Sie zwingend mitbringen:\nExcel\n",
            { { "Excel", 3.0f, true, "skill", 1 } } },
        { "function words in capitals are abbreviations", "Support IT und it per Mail\n",
            { { "IT", 1.5f, false, "term", 1 } } },
    };
    // The label goes into every failure message, which tells the failing case apart within this
    // single test.
    for (auto const& c : cases)
        expect_hits(extract_keywords(c.ad), c.hits, c.label);
}

TEST(ExtractKeywords, MergedHitKeepsItsPlace)
{
    // "Buchhalter" is merged into the skill "Buchhaltung", which then counts 3 and still
    // stands after "Excel" with its count of 2: the list is not sorted again.
    auto const hits = extract_keywords(
        "Excel Excel Buchhaltung Buchhalter Buchhalter und noch mehr Text damit die Zeile lang ist\n");
    // The count is spelled 1 + 2: its own occurrence plus the two merged ones. A fresh sort by
    // count would have moved this hit ahead of the count-2 hit.
    expect_hits(
        hits, { { "Excel", 2.0f, false, "skill", 2 }, { "Buchhaltung", 2.0f, false, "skill", 1 + 2 } }, "merge");
}

TEST(ExtractKeywords, CutsAtForty)
{
    // Puts every entry of the skill list on its own line. That list holds 252 entries per the
    // WordLists test, more than the cap, so the result must stop at maximum_keywords.
    std::string ad;
    for (auto skill : word_lists::skill_keywords())
        ad += std::string(skill) + "\n";
    EXPECT_EQ(extract_keywords(ad).size(), maximum_keywords);
}

TEST(KeywordHitOrder, RanksRequiredThenWeightCountAndTerm)
{
    // Required beats not required, even against a higher weight and a higher count.
    KeywordHit a { "b", "b", 2.0f, true, "skill", 1 };
    KeywordHit b { "a", "a", 3.0f, false, "skill", 5 };
    EXPECT_TRUE(keyword_hit_order(a, b));
    KeywordHit c { "Zeta", "zeta", 2.0f, true, "skill", 1 };
    // Byte order would put "Zeta" before "alpha", so the expectation asks for an order that
    // ignores case. The false result for the reverse shows the order is strict.
    KeywordHit d { "alpha", "alpha", 2.0f, true, "skill", 1 };
    EXPECT_TRUE(keyword_hit_order(d, c));
    EXPECT_FALSE(keyword_hit_order(c, d));
    // A NaN weight must still give an answer: here e, with count 3, is expected before a, with
    // count 1.
    KeywordHit e { "x", "x", std::numeric_limits<float>::quiet_NaN(), true, "skill", 3 };
    EXPECT_TRUE(keyword_hit_order(e, a));
}

TEST(WordLists, HoldTheirEntries)
{
    // The set size equals the list size only when no entry repeats, so each list is checked for
    // both length and duplicates.
    auto distinct = [](auto const& list) { return std::set<std::string_view>(list.begin(), list.end()).size(); };
    struct Case {
        std::string_view name;
        std::span<std::string_view const> list;
        std::size_t count;
    };
    Case const cases[] = {
        { "skill keywords", word_lists::skill_keywords(), 252 },
        { "stop words", word_lists::stop_words(), 587 },
        { "place names", word_lists::place_names(), 129 },
        { "first names", word_lists::first_names(), 93 },
        { "company forms", word_lists::company_forms(), 18 },
        { "requirement headings", word_lists::requirement_headings(), 40 },
        { "other section headings", word_lists::other_section_headings(), 64 },
        { "optional markers", word_lists::optional_markers(), 9 },
        { "requirement markers", word_lists::requirement_markers(), 11 },
        { "job-title skip prefixes", word_lists::job_title_skip_prefixes(), 22 },
        { "function words", word_lists::function_words(), 694 },
        { "date and amount words", word_lists::date_and_amount_words(), 154 },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.list.size(), c.count) << c.name;
        EXPECT_EQ(distinct(c.list), c.count) << c.name;
    }
    // Pins the phrase table's length and one display form, which writes the umlaut as ue.
    EXPECT_EQ(word_lists::phrase_table().size(), 24u);
    EXPECT_EQ(word_lists::phrase_table()[19].display, "Schweizer Fuehrerausweis");
    auto const groups = word_lists::related_term_groups();
    EXPECT_EQ(groups.size(), 120u);
    // The summed group sizes and the count of distinct words are both 471, which proves no word
    // stands in two groups.
    std::set<std::string_view> related;
    std::size_t total = 0;
    for (auto group : groups) {
        total += group.size();
        related.insert(group.begin(), group.end());
    }
    EXPECT_EQ(total, 471u);
    EXPECT_EQ(related.size(), 471u) << "no word stands in two groups";
    // groups[119] is the last of the 120 groups.
    EXPECT_EQ(groups[119][2], "verpackungstechnologe");
}

// A row of the same term in several languages joins the related-term group of at most one
// of its words, so that no word comes to stand in two groups.
TEST(WordLists, SameTermRowsJoinOneGroupEach)
{
    // Maps the key of each group word to its group index. emplace keeps the first index if a key
    // repeats, which the previous test rules out.
    std::map<std::string, std::size_t> group_of;
    auto const groups = word_lists::related_term_groups();
    for (std::size_t group = 0; group < groups.size(); ++group) {
        for (auto word : groups[group])
            group_of.emplace(word_key(word), group);
    }
    // Collects every word across all same-term rows, so a word standing in a second row fails its
    // insert.
    std::set<std::string> seen;
    for (auto row : word_lists::same_term_groups()) {
        std::set<std::size_t> joined;
        for (auto word : row) {
            // Rows are stored already in key form, so each word must equal word_key of itself.
            EXPECT_EQ(word, word_key(word)) << "written as a key";
            EXPECT_TRUE(seen.insert(std::string(word)).second) << word << " stands in two rows";
            if (auto known = group_of.find(std::string(word)); known != group_of.end())
                joined.insert(known->second);
        }
        // All words of one row that belong to a related group must name the same group, or the row
        // joins none.
        EXPECT_LE(joined.size(), 1u) << row.front();
    }
}

TEST(SkillKeywords, MembershipAndDrivingCategories)
{
    auto const skills = build_skill_keyword_set();
    // Membership is by whole entry: "asp.net" is in, yet "net" alone is not, and "logistik" is in
    // while "logistiker" is not.
    for (auto word : { "ci/cd", "3d-druck", "ms-office", "asp.net", "c/e", "ce", "be", "logistik", "c++" })
        EXPECT_TRUE(skills.contains(word)) << word;
    for (auto word : { "logistiker", "lkw-fahrer", "net" })
        EXPECT_FALSE(skills.contains(word)) << word;

    // Each spelling of a licence category, paired with the canonical form expected. The slash
    // forms and "cze" fold into "ce", and "d1/e" folds into "d1e". A bare letter, a letter with a
    // digit, a trailing digit, a trailing slash, two letters before the slash and the empty string
    // all give nullopt.
    std::pair<std::string_view, std::optional<std::string_view>> const cases[] = {
        { "c/ce", "ce" },
        { "cze", "ce" },
        { "c/e", "ce" },
        { "b/be", "be" },
        { "d/de", "de" },
        { "d1/e", "d1e" },
        { "c1e", "c1e" },
        { "c", std::nullopt },
        { "c1", std::nullopt },
        { "ce1", std::nullopt },
        { "c/e/", std::nullopt },
        { "cd/e", std::nullopt },
        { "", std::nullopt },
    };
    // Structured bindings unpack each pair; the optional compares equal to nullopt only when it is
    // empty.
    for (auto const& [word, canonical] : cases)
        EXPECT_EQ(canonical_driving_category(word), canonical) << word;
}

}
}
