/*
 * Tests the ad-text extraction from four sides. Every pattern of ad_text_patterns must compile.
 * html_to_text must turn markup and character references into lines. page_text_from_html must drop
 * invisible blocks and the site's menus, banner and footer. extract_job_posting_ld_json must find
 * a JobPosting among JSON-LD blocks and lay it out as title, organisation, place and description.
 */
#include "fetch/ad_text.h"

#include <gtest/gtest.h>

using namespace merovant;
using namespace merovant::fetch;

TEST(AdText, EveryPatternCompiles)
{
    // Each pattern is compiled with its own options, and a failure prints the pattern that did not
    // compile.
    for (auto const& source : ad_text_patterns())
        EXPECT_TRUE(regex::Regex::compile(source.pattern, source.options).has_value()) << source.pattern;
}

TEST(AdText, HtmlToText)
{
    struct Case {
        std::string html;
        std::string text;
    };
    // Block tags end a line and list items start with "- ", while inline tags join without a
    // space, as "Mag<b>azz</b>iniere" shows. Runs of blank lines shrink to one empty line. Spaces,
    // tabs, CR and no-break spaces collapse to one space, and edges are trimmed.
    for (auto const& [html, text] : std::vector<Case> {
             { "eins<br>zwei<BR />drei", "eins\nzwei\ndrei" },
             { "eins<br/>zwei<li class=\"x\">Punkt</p>", "eins\nzwei\n- Punkt" },
             { "<ul><li>a</li><li>b</li></ul>", "- a\n\n- b" },
             { "<link rel=\"stylesheet\">\n<title>Titel</title>", "-\nTitel" },
             { "<td>a</td><td>b</td></tr><span>c</span>", "a b\nc" },
             { "<th>Ort:</th><td>Lugano</td>", "Ort: Lugano" },
             { "<span>Lagerist</span><div>Zürich</div>", "Lagerist\nZürich" },
             { "<header>Muster AG</header><section><h2>Aufgaben</h2><p>Planen</p><p>Liefern</p></section>",
                 "Muster AG\nAufgaben\nPlanen\nLiefern" },
             { "Intro<hr>Ende<HR/>", "Intro\nEnde" },
             { "Mag<b>azz</b>iniere <span>im</span><a href=\"x\">Lager</a>", "Magazziniere imLager" },
             { "a\x1E<p>b</p>", "a\nb" },
             { "<h3>Titel</h3  >Text</div>", "Titel\nText" },
             { "a\n\n\n\n\n\nb", "a\n\nb" },
             { "a\n \t \nb", "a\n\nb" },
             { "  viele    Leer\u00a0zeichen\t hier  \r\nund\r\n", "viele Leer zeichen hier\nund" },
             { "&lt;b&gt; &amp;lt; &quot;x&quot; &#39;y&apos;", "<b> &lt; \"x\" 'y'" },
             { "a&nbsp;b &ndash; c &mdash; d&hellip;", "a b \u2013 c \u2014 d\u2026" },
             { "gr&#252;n &#55296;x &#xFC; &#99999999999; &#1114112;", "gr\u00fcn x \u00fc" },
             { "&#xfc;&#XE9;&#x1F600; &#xD800;x &#x110000;", "\u00fc\u00e9\U0001F600 x" },
             { "&uuml;ber f&auml;hig, caf&eacute; &agrave; la, &Ouml;l, &szlig;, &euro;", "\u00fcber f\u00e4hig, caf\u00e9 \u00e0 la, \u00d6l, \u00df, \u20ac" },
             { "&amp;uuml; &amp;#252; &amp;amp;", "&uuml; &#252; &amp;" },
             { "&unbekannt; &uuml &Uuml;", "&unbekannt; &uuml \u00dc" },
             { "Tom &amp; Jerry AG", "Tom & Jerry AG" },
             { "&lt;p&gt;bleibt&lt;/p&gt;", "<p>bleibt</p>" },
             { "", "" },
         })
        EXPECT_EQ(html_to_text(html), text) << html;
}

TEST(AdText, PageTextDropsInvisibleBlocks)
{
    // Closed style, noscript and svg blocks disappear with all their content, and the text on each
    // side stays on its own line.
    EXPECT_EQ(
        page_text_from_html("<p>A</p><style>p { color: red }</style><noscript>Bitte JS</noscript><p>B</p>"), "A\nB");
    EXPECT_EQ(page_text_from_html("x<SCRIPT type=\"a\">var a = '<p>';\n</style>y"), "x y");
    EXPECT_EQ(page_text_from_html("<svg><text>Logo</text></svg>Inhalt"), "Inhalt");
    // A script that is never closed keeps its text instead of swallowing the rest of the page.
    EXPECT_EQ(page_text_from_html("<script>offen ohne Ende"), "offen ohne Ende");
}

// The page's title and its first heading stand apart when they differ; they are two lines,
// not one word.
TEST(AdText, PageTitleAndHeadingStayApart)
{
    auto const page = std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>Magazziniere | Rossi</title>")
        + "<link rel=\"icon\" href=\"/i.png\"></head><body><nav><a href=\"/\">Home</a><a href=\"/jobs\">Jobs</a></nav>"
        + "<main><article><h1>Magazziniere</h1><div class=\"company\">Rossi Logistica SA</div>"
        + "<p>Cerchiamo un magazziniere.</p></article></main></body></html>";
    auto const text = page_text_from_html(page);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Magazziniere | Rossi") << text;
    // Searching for the joined form catches the title's last word running straight into the
    // heading.
    EXPECT_EQ(text.find("RossiMagazziniere"), std::string::npos) << text;
    // The heading, company and paragraph begin a line and follow one another, so the nav links and
    // the icon link leave nothing between them.
    EXPECT_NE(text.find("\nMagazziniere\nRossi Logistica SA\nCerchiamo un magazziniere."), std::string::npos) << text;
}

// What a page without a structured posting brings into the ad: its own words, once, and
// none of the site's menus, banner or footer.
TEST(AdText, PageTextOfJobPages)
{
    struct Case {
        char const* what;
        std::string html;
        std::string text;
    };
    // Header, nav and footer are dropped at page level, but an article keeps its own.
    // role="navigation" counts on any element, in any case and among other roles. Nested navs
    // vanish whole, while a nav that is never closed is kept. A title equal to the first heading
    // after whitespace collapses appears only once. A narrow no-break space by number becomes a
    // plain space.
    for (auto const& [what, html, text] : std::vector<Case> {
             { "navigation, banner and footer",
                 "<html><head><title>Koch EFZ</title></head><body><header><a href=\"/\">Start</a></header>"
                 "<nav><ul><li>Stellen</li><li>Login</li></ul></nav><h1>Koch EFZ</h1><p>Wir suchen dich.</p>"
                 "<footer>&copy; 2026 Jobs AG</footer></body></html>",
                 "Koch EFZ\nWir suchen dich." },
             { "role navigation on any element",
                 "<div role=\"navigation\"><div>Start</div><div>Stellen</div></div><div>Lagerist 100%</div>"
                 "<ul ROLE='navigation menubar'><li>Login</li></ul>",
                 "Lagerist 100%" },
             { "an article's own header and footer",
                 "<header>Portal</header><article><header><h1>Pflegefachfrau HF</h1></header><p>Spital Thun</p>"
                 "<footer>Inserat vom 3.2.2026</footer></article>",
                 "Pflegefachfrau HF\n\nSpital Thun\nInserat vom 3.2.2026" },
             { "nested navigation",
                 "<nav><nav>Innen</nav>Aussen</nav><p>Maurer EFZ</p>", "Maurer EFZ" },
             { "a navigation never closed",
                 "<nav><a>Start</a><p>Schreiner EFZ</p>", "Start\nSchreiner EFZ" },
             { "a title repeated as the first heading",
                 "<title> Fachfrau   Betreuung </title><h2>Fachfrau Betreuung</h2><p>Kita Sonne</p>",
                 "Fachfrau Betreuung\nKita Sonne" },
             { "a title unlike the first heading",
                 "<title>Jobs bei Muster AG</title><h1>Verkäufer/in</h1>", "Jobs bei Muster AG\nVerkäufer/in" },
             { "named and hexadecimal references of the page",
                 "<p>Mitarbeiter f&uuml;r Caf&eacute; &agrave; Z&#xFC;rich &#x2013; 80&#8239;%</p>",
                 "Mitarbeiter für Café à Zürich \u2013 80 %" },
         })
        EXPECT_EQ(page_text_from_html(html), text) << what;
}

TEST(AdText, JobPostingLayout)
{
    // Each JSON text is wrapped in one ld+json script block of a minimal page.
    auto page
        = [](std::string json) { return "<html><script type=\"application/ld+json\">" + json + "</script></html>"; };
    struct Case {
        std::string json;
        std::optional<std::string> text;
    };
    // The expected layout is the title, then the organisation, then "locality, region", where a
    // region that is empty or equal to the locality is dropped. A blank line and the description
    // follow. Non-string fields are skipped, and a posting without any of them gives an empty text
    // rather than nothing. A posting is found inside @graph, in a type list and in nested arrays.
    // The type comparison is case-sensitive, and invalid JSON or JSON followed by trailing text
    // gives nothing.
    for (auto const& [json, text] :
        std::vector<Case> {
            { R"({"@type":"JobPosting","title":" Koch ","hiringOrganization":{"name":"Hotel AG"},
                  "jobLocation":[{"address":{"addressLocality":"Bern","addressRegion":"BE"}}],
                  "description":"<p>Wir suchen</p><ul><li>Erfahrung</li></ul>"})",
                "Koch\nHotel AG\nBern, BE\n\nWir suchen\n\n- Erfahrung" },
            { R"({"@type":"JobPosting","title":"T","jobLocation":{"address":{"addressLocality":"Bern","addressRegion":"Bern"}}})",
                "T\nBern" },
            { R"({"@type":"JobPosting","title":"T","jobLocation":{"address":{"addressLocality":"Thun","addressRegion":""}}})",
                "T\nThun" },
            { R"({"@type":"JobPosting","title":"T","jobLocation":{"address":{"addressRegion":"ZH"}}})", "T\nZH" },
            { R"({"@type":"JobPosting","title":5,"jobLocation":[],"description":"Text"})", "Text" },
            { R"({"@type":"JobPosting","hiringOrganization":"Firma","jobLocation":{"address":"Bern"}})", "" },
            { R"({"@graph":[{"@type":"WebSite"},{"@type":"Organization"},{"@type":["Thing","JobPosting"],"title":"Im Graph"}]})",
                "Im Graph" },
            { R"([{"@type":"Organization"},[{"@type":"JobPosting","title":"Tief"}]])", "Tief" },
            { R"({"@type":"JobPosting","title":"Escaped","description":"&lt;p&gt;Mitarbeiter f&amp;uuml;r&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Caf&amp;eacute;&lt;/li&gt;&lt;/ul&gt;"})",
                "Escaped\n\nMitarbeiter für\n\n- Café" },
            { R"({"@type":"JobPosting","title":"Text","description":"Vergleich: 3 &lt; 5 &amp;amp; f&uuml;r"})",
                "Text\n\nVergleich: 3 < 5 &amp; für" },
            { R"({"@type":"JobPosting","title":"Beides","description":"<p>Zeichen &lt;b&gt; bleiben</p>"})",
                "Beides\n\nZeichen <b> bleiben" },
            { R"({"@type":"jobposting","title":"Klein"})", std::nullopt },
            { R"({"@type":"JobPosting","title":"Komma",})", std::nullopt },
            { R"({"@type":"JobPosting"} {"x":1})", std::nullopt },
        })
        EXPECT_EQ(extract_job_posting_ld_json(page(json)), text) << json;
}

TEST(AdText, JsonLdBlocks)
{
    // The first block holds no JobPosting. The second is still found although its tag is upper
    // case and its attribute is data-type with mixed quotes.
    std::string two = R"(<script type="application/ld+json">{"@type":"Organization","name":"X"}</script>
        <SCRIPT data-type='application/ld+json" id=a>
        {"@type":"JobPosting","title":"Zweiter"}
        </script>)";
    EXPECT_EQ(extract_job_posting_ld_json(two), "Zweiter");
    std::string broken_first
        = R"(<script type="application/ld+json">{"a":1,}</script><script type='application/ld+json'>{"@type":"JobPosting","title":"Danach"}</script>)";
    // A block whose JSON fails to parse is skipped, and the search goes on to the next one.
    EXPECT_EQ(extract_job_posting_ld_json(broken_first), "Danach");
    // A recognised posting without a title would give an empty text. The nothing here therefore
    // shows that spaces around "=" keep the block from being recognised at all.
    EXPECT_EQ(extract_job_posting_ld_json("<script type = \"application/ld+json\">{\"@type\":\"JobPosting\"}</script>"),
        std::nullopt);
    EXPECT_EQ(extract_job_posting_ld_json("<p>keine Daten</p>"), std::nullopt);
}
