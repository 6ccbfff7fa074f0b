/*
 * Tests the job-ad fetcher end to end against a LoopbackServer on 127.0.0.1. Each test scripts the
 * server's replies, calls fetch::fetch_job_url and compares the text or German error message it
 * returns. The tests cover URL checks, request headers, HTTP status errors, bot-protection pages,
 * which page text counts as an ad, decoding, time limits, redirects, size limits and gzip bodies.
 * Each server lives only for its test's scope, and its destructor joins every connection thread.
 */
#include "fetch/job_page.h"

#include "core/unicode.h"
#include "fetch/tests/loopback_server.h"
#include "testing/support.h"

#include <gtest/gtest.h>

using namespace merovant;
using namespace std::chrono_literals;
using merovant::testing::LoopbackServer;
using merovant::testing::RecordedRequest;
using merovant::testing::reply;

namespace {

// Expected error for every bot-protection page; BotWalls also pins its byte length, so any edit to
// the wording shows up there first.
std::string const bot_wall
    = "Diese Seite ist durch einen Bot-Schutz (z. B. Cloudflare) geschützt und lässt sich nicht "
      "automatisch lesen. Bitte öffne sie mit \u201e\u2197 Im Browser\" und kopiere den Text von "
      "Hand ins Feld.";

std::string const ad_text = "Wir suchen eine engagierte Pflegefachperson für unser Team in Zürich. Sie betreuen "
                            "Patientinnen und Patienten.";

// Builds a page whose JSON-LD JobPosting carries the title "Pflege" and the given description,
// plus a body paragraph of navigation words that must not appear when the posting is used.
std::string posting_page(std::string const& description)
{
    return "<html><head><script type=\"application/ld+json\">{\"@type\":\"JobPosting\",\"title\":\"Pflege\","
           "\"description\":\""
        + description + "\"}</script></head><body><p>Navigation Menü Kontakt</p></body></html>";
}

std::string letters(std::size_t count) { return std::string(count, 'a'); }

}

TEST(JobPage, RequestAndResult)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200, "<p>" + ad_text + "</p>"); });
    // Spaces and a trailing newline around the URL must be trimmed, since the server sees the bare
    // target "/stelle/42".
    auto text = fetch::fetch_job_url("  " + server.base() + "/stelle/42 \n");
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(*text, ad_text);
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/stelle/42");
    // The header lookup ignores case, so this holds whatever capitalisation the client sends.
    EXPECT_EQ(sent.header("user-agent"), std::string(fetch::browser_user_agent));
    EXPECT_EQ(sent.header("accept-language"), "de-CH,de;q=0.9,en;q=0.6");
}

TEST(JobPage, RefusesAddressesWithoutHttp)
{
    for (std::string url :
        { "www.jobs.ch/stelle", "HTTPS://jobs.ch", "ftp://jobs.ch", "file:///etc/hostname", "http:/", "" })
        EXPECT_EQ(fetch::fetch_job_url(url),
            std::unexpected(std::string("Bitte einen vollständigen Link mit https:// angeben.")))
            << url;
}

TEST(JobPage, StatusComesBeforeTheBotWall)
{
    LoopbackServer server([](RecordedRequest const& request) {
        // The 403 body carries challenge markers, yet the expected result is the status error, so
        // the status check has to run before any bot-wall check.
        if (request.path == "/403")
            return reply(403, "<title>Just a moment...</title>cf_chl_opt");
        if (request.path == "/404")
            return reply(404);
        // 599 has no standard reason phrase, which the message renders as "<unknown status code>".
        return reply(599);
    });
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/403").error(),
        "Die Seite antwortete mit Status 403 Forbidden — evtl. nur mit Login erreichbar.");
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/404").error(),
        "Die Seite antwortete mit Status 404 Not Found — evtl. nur mit Login erreichbar.");
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/599").error(),
        "Die Seite antwortete mit Status 599 <unknown status code> — evtl. nur mit Login erreichbar.");
}

TEST(JobPage, BotWalls)
{
    EXPECT_EQ(bot_wall.size(), 189u);
    struct Case {
        std::string page;
        bool wall;
    };
    std::string body = "<p>" + ad_text + "</p>";
    // Each case pairs a page with whether it must count as a bot wall. Single weak signs alone,
    // such as upper-case "JUST A MOMENT" or "Checking your browser", must still yield text. A
    // valid posting page followed by a challenge script must still be refused.
    for (auto const& [page, wall] : std::vector<Case> {
             { posting_page(ad_text) + "<script>window._CF_CHL_OPT={}</script>", true },
             { body + "<a href=\"/cdn-cgi/challenge-platform/x\">", true },
             { "<title>Attention Required! | Cloudflare</title>" + body, true },
             { "<h1>JUST A MOMENT</h1>" + body, false },
             { "<h1>Just a moment</h1><div data-sitekey=\"x\"></div>" + body, true },
             { "Verifizierung erforderlich. Ich bin kein Roboter." + body, true },
             { "Checking your browser" + body, false },
         }) {
        LoopbackServer server([&](RecordedRequest const&) { return reply(200, page); });
        auto text = fetch::fetch_job_url(server.base() + "/");
        if (wall)
            EXPECT_EQ(text, std::unexpected(bot_wall)) << page;
        else
            EXPECT_TRUE(text.has_value()) << page;
    }
}

TEST(JobPage, PostingPageTextAndBounds)
{
    struct Case {
        std::string page;
        std::expected<std::string, std::string> text;
    };
    // "Pflege" adds 6 letters to the posting's description.
    for (auto const& [page, text] : std::vector<Case> {
             { posting_page(ad_text), "Pflege\n\n" + ad_text },
             { posting_page(letters(75)), "Pflege\n\n" + letters(75) },
             { posting_page(letters(74)), std::unexpected(fetch::no_ad_text_error()) },
             { posting_page(letters(74)) + "<p>" + letters(80) + "</p>", "Navigation Menü Kontakt\n" + letters(80) },
             { "<p>" + letters(80) + "</p>", letters(80) },
             { "<p>" + letters(79) + " !!! €€€ 123</p>", letters(79) + " !!! €€€ 123" },
             { "<p>" + letters(79) + " !!! ? \u0301</p><script>" + letters(500) + "</script>",
                 std::unexpected(fetch::no_ad_text_error()) },
         }) {
        LoopbackServer server([&](RecordedRequest const&) { return reply(200, page); });
        auto fetched = fetch::fetch_job_url(server.base() + "/");
        EXPECT_EQ(fetched.has_value(), text.has_value()) << page;
        // Compares the value or the error, whichever is present, so a mismatch prints the actual
        // text instead of only a flag.
        EXPECT_EQ(fetched.has_value() ? *fetched : fetched.error(), text.has_value() ? *text : text.error()) << page;
    }
}

TEST(JobPage, LongAndForeignPages)
{
    std::string long_text;
    // 5000 repetitions give 20000 code points, and because ä takes two UTF-8 bytes the string is
    // 25000 bytes. The substr below is therefore the whole text, returned unshortened.
    for (int i = 0; i < 5000; ++i)
        long_text += "äbcd";
    LoopbackServer server([&](RecordedRequest const& request) {
        if (request.path == "/lang")
            return reply(200, long_text);
        // "Gärtner für Zürich" in ISO-8859-1.
        return reply(
            200, "G\xe4rtner f\xfcr Z\xfcrich " + letters(80), { { "Content-Type", "text/html; charset=iso-8859-1" } });
    });
    auto cut = fetch::fetch_job_url(server.base() + "/lang");
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(unicode::code_point_count(*cut), 20000u);
    EXPECT_EQ(*cut, long_text.substr(0, 25000));
    // The Latin-1 bytes come back as U+FFFD, so the charset in Content-Type is not used to
    // transcode the body.
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/latin1"), "G\ufffdrtner f\ufffdr Z\ufffdrich " + letters(80));
}

TEST(JobPage, NetworkFailures)
{
    LoopbackServer server([](RecordedRequest const& request) {
        auto step = request.path.substr(1);
        // Stalls before any header is sent, so the 300 ms limit fails the request itself.
        // "nachher" sends headers first, so the limit fails while reading the body.
        if (step == "vorher")
            return merovant::testing::stalled(letters(100), merovant::testing::until_stopped, 0ms);
        if (step == "nachher")
            return merovant::testing::stalled(letters(100), 0ms, merovant::testing::until_stopped);
        if (step == "gross")
            return reply(200, std::string(33 * 1024 * 1024, 'a'));
        int hop = std::stoi(step);
        // Every numbered path redirects to the next number. The chain from /0 is abandoned at /10,
        // as the error message shows.
        return merovant::testing::redirect_to("/" + std::to_string(hop + 1));
    });
    fetch::FetchOptions quick { 300ms };
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/vorher", quick).error(),
        "Seite nicht erreichbar: error sending request for url (" + server.base() + "/vorher): operation timed out");
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/nachher", quick).error(),
        "Antwort nicht lesbar: error decoding response body: operation timed out");
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/0").error(),
        "Seite nicht erreichbar: error following redirect for url (" + server.base() + "/10): too many redirects");
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/gross").error(),
        "Antwort nicht lesbar: error decoding response body: response body is larger than 32 MiB");
}

TEST(JobPage, GzipPage)
{
    merovant::testing::TemporaryFolder folder;
    merovant::testing::write_file(folder / "seite.html", "<p>" + ad_text + "</p>");
    // Needs a gzip program on the PATH. The -k flag keeps seite.html next to the packed copy.
    ASSERT_EQ(merovant::testing::run_program({ "gzip", "-k", (folder / "seite.html").string() }).exit_code, 0);
    auto packed = merovant::testing::read_file(folder / "seite.html.gz");
    LoopbackServer server([&](RecordedRequest const&) {
        return reply(200, packed, { { "Content-Encoding", "gzip" } });
    });
    EXPECT_EQ(fetch::fetch_job_url(server.base() + "/"), ad_text);
}
