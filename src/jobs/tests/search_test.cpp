/*
 * Tests the online job search against loopback HTTP servers. Each test points a service's base-URL
 * environment variable at a server and runs search_jobs_online through the run or error_of
 * helpers. It then checks both the recorded request (method, target, query, headers, body) and the
 * mapped listings or the error text. The ScopedVariable guards set those variables only for their
 * scope, so they must outlive the searches that read them. Further tests cover credential checks,
 * masking of credentials in network errors, the request timeout, and the text helpers
 * clean_listing_text and url_encode.
 */
#include "jobs/search.h"

#include "fetch/tests/loopback_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace merovant;
using namespace std::chrono_literals;
using merovant::testing::closed_address;
using merovant::testing::LoopbackServer;
using merovant::testing::RecordedRequest;
using merovant::testing::reply;

namespace {

// Sets an environment variable for the lifetime of the guard and unsets it on destruction; a value
// that was there before is removed, not restored.
class ScopedVariable {
public:
    ScopedVariable(char const* name, std::string const& value)
        : m_name(name)
    {
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    char const* m_name;
};

// Every credential is filled, so a test blanks only the one it means to check; page keeps its
// default of 1.
jobs::SearchRequest search(std::string source, std::string query = "Koch", std::string location = "")
{
    jobs::SearchRequest request;
    request.source = std::move(source);
    request.query = std::move(query);
    request.location = std::move(location);
    request.adzuna_id = "id-1";
    request.adzuna_key = "key-2";
    request.jooble_key = "jooble-3";
    request.rapidapi_key = "rapid-4";
    request.careerjet_affid = "aff-5";
    return request;
}

// For searches that should succeed: a failure is recorded with its error text, and an empty list
// lets the test go on.
std::vector<jobs::JobListing> run(jobs::SearchRequest const& request)
{
    auto result = jobs::search_jobs_online(request);
    EXPECT_TRUE(result.has_value()) << result.error();
    return result.value_or(std::vector<jobs::JobListing> {});
}

// For searches that should fail: returns the error text, or an empty string after recording a
// failure if the search succeeded.
std::string error_of(jobs::SearchRequest const& request, jobs::SearchOptions const& options = {})
{
    auto result = jobs::search_jobs_online(request, options);
    EXPECT_FALSE(result.has_value());
    return result.has_value() ? std::string() : result.error();
}

}

TEST(JobSearch, MissingCredentialsStopBeforeAnyRequest)
{
    // The server would answer every request, so an empty request log at the end shows that each
    // missing credential is caught before any network access.
    LoopbackServer server([](RecordedRequest const&) { return reply(200, "{}"); });
    ScopedVariable adzuna("MEROVANT_ADZUNA_URL", server.base());
    ScopedVariable jooble("MEROVANT_JOOBLE_URL", server.base());
    ScopedVariable jsearch("MEROVANT_JSEARCH_URL", server.base());
    ScopedVariable careerjet("MEROVANT_CAREERJET_URL", server.base());
    ScopedVariable echo("MEROVANT_IPECHO_URL", server.base());
    // The pointer to member picks the credential field to blank, so one lambda serves all four
    // services.
    auto without = [](std::string source, std::string jobs::SearchRequest::*member) {
        auto request = search(std::move(source));
        request.*member = "";
        return request;
    };
    // Blanking either half of the Adzuna pair gives the same message.
    EXPECT_EQ(error_of(without("adzuna", &jobs::SearchRequest::adzuna_id)),
        "Adzuna braucht app_id und app_key (gratis auf der Entwicklerseite von Adzuna).");
    EXPECT_EQ(error_of(without("adzuna", &jobs::SearchRequest::adzuna_key)),
        "Adzuna braucht app_id und app_key (gratis auf der Entwicklerseite von Adzuna).");
    EXPECT_EQ(error_of(without("jooble", &jobs::SearchRequest::jooble_key)),
        "Jooble braucht einen API-Schlüssel (gratis auf der API-Seite von Jooble).");
    EXPECT_EQ(error_of(without("jsearch", &jobs::SearchRequest::rapidapi_key)),
        "JSearch braucht einen RapidAPI-Schlüssel (gratis bei RapidAPI, API \"JSearch\").");
    EXPECT_EQ(error_of(without("careerjet", &jobs::SearchRequest::careerjet_affid)),
        "Careerjet braucht eine Affiliate-ID (gratis auf der Partnerseite von Careerjet).");
    EXPECT_TRUE(server.requests().empty());
}

TEST(JobSearch, Adzuna)
{
    // Page 9 gets a 401 for the error check below. Other pages get two results, the second with a
    // numeric title and a company given as a plain string instead of an object.
    LoopbackServer server([](RecordedRequest const& request) {
        if (request.path.ends_with("/9"))
            return reply(401, "{\"error\":\"x\"}");
        return reply(200, R"({"results":[
            {"title":"Koch","company":{"display_name":"Hotel AG"},"location":{"display_name":"Bern, BE"},
             "redirect_url":"https://a/1","description":"<b>Gute</b> K&uuml;che &amp; mehr"},
            {"title":7,"company":"Firma"}]})");
    });
    ScopedVariable base("MEROVANT_ADZUNA_URL", server.base());

    auto request = search("adzuna", "Koch & Kellner", "");
    request.page = 3;
    auto listings = run(request);
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "GET");
    // The page number goes into the path after a fixed ch country segment.
    EXPECT_EQ(sent.path, "/v1/api/jobs/ch/search/3");
    // Blanks become %20 and & becomes %26; an empty location is still sent as where=.
    EXPECT_EQ(sent.query,
        "app_id=id-1&app_key=key-2&results_per_page=50&what=Koch%20%26%20Kellner&where=&content-type=application/json");
    EXPECT_FALSE(sent.header("user-agent"));
    ASSERT_EQ(listings.size(), 2u);
    // Tags are dropped and &amp; is decoded, but &uuml; stays, since only a few references are
    // decoded.
    EXPECT_EQ(listings[0].to_json().dump(),
        R"({"title":"Koch","company":"Hotel AG","location":"Bern, BE","url":"https://a/1","description":"Gute K&uuml;che & mehr","source":"Adzuna"})");
    // Fields of the wrong type map to empty strings rather than an error, and source is set all
    // the same.
    EXPECT_EQ(listings[1].to_json().dump(),
        R"({"title":"","company":"","location":"","url":"","description":"","source":"Adzuna"})");

    // Page 0 is sent as page 1; ü and è are encoded as their UTF-8 bytes and + as %2B.
    request.page = 0;
    request.query = "Zürich+";
    request.location = "Genève";
    run(request);
    EXPECT_EQ(server.last_request().path, "/v1/api/jobs/ch/search/1");
    EXPECT_NE(server.last_request().query.find("what=Z%C3%BCrich%2B&where=Gen%C3%A8ve&"), std::string::npos);

    request.page = 9;
    // The error names the service, the status code and its reason phrase.
    EXPECT_EQ(error_of(request), "Adzuna HTTP 401 Unauthorized");
}

TEST(JobSearch, CredentialsNeverShowInErrors)
{
    // Nothing listens on the closed address, so each search fails to connect and the error text
    // repeats the request URL.
    auto closed = closed_address();
    ScopedVariable adzuna("MEROVANT_ADZUNA_URL", closed);
    ScopedVariable jooble("MEROVANT_JOOBLE_URL", closed);
    ScopedVariable careerjet("MEROVANT_CAREERJET_URL", closed);
    ScopedVariable echo("MEROVANT_IPECHO_URL", closed);
    auto adzuna_error = error_of(search("adzuna"));
    // In the URL quoted by the error, app_id and app_key read *** while the other parameters stay
    // visible.
    EXPECT_TRUE(adzuna_error.starts_with("Netzwerkfehler: error sending request for url (" + closed
        + "/v1/api/jobs/ch/search/"
          "1?app_id=***&app_key=***&results_per_page=50&what=Koch&where=&content-type=application/json): tcp connect "
          "error: "))
        << adzuna_error;
    auto jooble_error = error_of(search("jooble"));
    // The Jooble key is a path segment, so everything after /api/ is masked.
    EXPECT_TRUE(jooble_error.starts_with("Netzwerkfehler: error sending request for url (" + closed + "/api/***): "))
        << jooble_error;
    auto careerjet_error = error_of(search("careerjet"));
    EXPECT_TRUE(careerjet_error.starts_with("Netzwerkfehler: error sending request for url (" + closed
        + "/search?affid=***&keywords=Koch&location=&locale_code=de_CH&user_ip=0.0.0.0&user_agent=Merovant&pagesize=50&"
          "page=1)"))
        << careerjet_error;
    for (auto const& text : { adzuna_error, jooble_error, careerjet_error }) {
        for (auto secret : { "id-1", "key-2", "jooble-3", "aff-5" })
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
}

TEST(JobSearch, Jooble)
{
    LoopbackServer server([](RecordedRequest const&) {
        return reply(200, R"({"totalCount":1,"jobs":[{"title":"Koch","company":"Beizli","location":"Thun",
            "link":"https://j/1","snippet":"&lt;b&gt;fett&lt;/b&gt; und <b>echt</b>&nbsp;da"}]})");
    });
    ScopedVariable base("MEROVANT_JOOBLE_URL", server.base());
    auto request = search("jooble", "Koch", "Thun");
    // A key holding / and ? goes into the path unencoded, as the target /api/a/b?c below shows.
    request.jooble_key = "a/b?c";
    request.page = 2;
    auto listings = run(request);
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/a/b?c");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    // The body carries only keywords, location and page; the key travels in the path.
    EXPECT_EQ(sent.body, R"({"keywords":"Koch","location":"Thun","page":2})");
    ASSERT_EQ(listings.size(), 1u);
    // Tags are dropped before references are decoded, so the escaped tags survive as visible text.
    // The real tags vanish, and &nbsp; becomes a blank.
    EXPECT_EQ(listings[0].to_json().dump(),
        R"({"title":"Koch","company":"Beizli","location":"Thun","url":"https://j/1","description":"<b>fett</b> und echt da","source":"Jooble"})");
}

TEST(JobSearch, JSearch)
{
    // Queries starting with Fehler get a bare 429. The four results cover city and country both
    // set, country alone, neither, and city alone.
    LoopbackServer server([](RecordedRequest const& request) {
        if (request.query.starts_with("query=Fehler"))
            return reply(429);
        return reply(200, R"({"data":[
            {"job_title":"Koch","employer_name":"E","job_city":"Bern","job_country":"CH","job_apply_link":"https://s/1","job_description":"D"},
            {"job_title":"Koch","job_city":"","job_country":"CH"},
            {"job_title":"Koch","job_city":"","job_country":""},
            {"job_title":"Koch","job_city":"Basel"}]})");
    });
    ScopedVariable base("MEROVANT_JSEARCH_URL", server.base());
    auto listings = run(search("jsearch", "Koch", "Bern"));
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "GET");
    // A location is appended to the keywords as " in <location>"; country is fixed at ch.
    EXPECT_EQ(sent.target, "/search?query=Koch%20in%20Bern&page=1&num_pages=1&country=ch");
    EXPECT_EQ(sent.header("x-rapidapi-key"), "rapid-4");
    // The host header follows the host of the overridden base URL.
    EXPECT_EQ(sent.header("x-rapidapi-host"), "127.0.0.1");
    ASSERT_EQ(listings.size(), 4u);
    // City and country are joined with ", "; an empty part is left out together with the
    // separator.
    EXPECT_EQ(listings[0].location, "Bern, CH");
    EXPECT_EQ(listings[0].url, "https://s/1");
    EXPECT_EQ(listings[0].company, "E");
    EXPECT_EQ(listings[1].location, "CH");
    EXPECT_EQ(listings[2].location, "");
    EXPECT_EQ(listings[3].location, "Basel");

    // Without a location the query is the keywords alone.
    run(search("jsearch", "Koch", ""));
    EXPECT_EQ(server.last_request().target, "/search?query=Koch&page=1&num_pages=1&country=ch");
    EXPECT_EQ(error_of(search("jsearch", "Fehler")), "JSearch HTTP 429 Too Many Requests");
}

TEST(JobSearch, CareerjetAsksForThePublicAddressFirst)
{
    // One server answers as the job service and the other as the public-address lookup.
    LoopbackServer service([](RecordedRequest const&) {
        return reply(200,
            R"({"jobs":[{"title":"Koch","company":"C","locations":"Luzern","url":"https://c/1","description":"x"}]})");
    });
    std::string echo_answer;
    // Both are captured by reference, so the lookup's status and body can change between searches.
    unsigned echo_status = 200;
    LoopbackServer echo([&](RecordedRequest const&) { return reply(echo_status, echo_answer); });
    ScopedVariable base("MEROVANT_CAREERJET_URL", service.base());

    {
        ScopedVariable echo_base("MEROVANT_IPECHO_URL", echo.base());
        // The surrounding blank and newline are trimmed before the answer goes into user_ip.
        echo_answer = " 203.0.113.7\n";
        auto listings = run(search("careerjet", "Koch", "Luzern"));
        EXPECT_EQ(echo.last_request().target, "/");
        EXPECT_EQ(service.last_request().target,
            "/search?affid=aff-5&keywords=Koch&location=Luzern&locale_code=de_CH&user_ip=203.0.113.7&user_agent="
            "Merovant&pagesize=50&page=1");
        ASSERT_EQ(listings.size(), 1u);
        EXPECT_EQ(listings[0].location, "Luzern");
        EXPECT_EQ(listings[0].source, "Careerjet");

        // Even with a 500 status, the answer body is still used as the address.
        echo_status = 500;
        echo_answer = "198.51.100.2";
        run(search("careerjet"));
        EXPECT_NE(service.last_request().query.find("user_ip=198.51.100.2&"), std::string::npos);
    }
    {
        // When the lookup cannot connect, the search still runs with user_ip=0.0.0.0.
        ScopedVariable echo_base("MEROVANT_IPECHO_URL", closed_address());
        run(search("careerjet"));
        EXPECT_NE(service.last_request().query.find("user_ip=0.0.0.0&"), std::string::npos);
    }
}

TEST(JobSearch, ArbeitnowFiltersTheBoard)
{
    // One board of 124 entries: four Koch or Maler entries with different spellings of Zürich,
    // then 120 Bern entries whose company contains Küche.
    std::string board = R"({"data":[)";
    board
        += R"({"title":"Koch Zürich","company_name":"A","location":"Zürich-Oerlikon","url":"u1","description":"<p>Küche</p>"},)";
    board += R"({"title":"Koch","company_name":"B","location":"Zurich","url":"u2","description":"Küche"},)";
    board += R"({"title":"Maler","company_name":"C","location":"Zürich","url":"u3","description":"Farbe"},)";
    board += R"({"title":"KOCH","company_name":"Küchen AG","location":"ZÜRICH","url":"u4"})";
    for (int i = 0; i < 120; ++i)
        board += R"(,{"title":"Koch )" + std::to_string(i) + R"(","company_name":"Küche","location":"Bern","url":"v"})";
    board += "]}";
    unsigned status = 200;
    LoopbackServer server([&](RecordedRequest const&) {
        if (status == 503)
            return reply(503, "<html>Wartung</html>");
        return reply(status, board);
    });
    ScopedVariable base("MEROVANT_ARBEITNOW_URL", server.base());

    // Each query word must occur in the title, company or description, ignoring case even for Ü,
    // and the double blank between words is skipped. The location must contain the place. u2 fails
    // on "Zurich" without the umlaut, u3 lacks Koch, and the Bern entries fail on location.
    auto found = run(search("arbeitnow", "koch  KÜCHE", "zürich"));
    EXPECT_EQ(server.last_request().target, "/api/job-board-api");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].url, "u1");
    // The description is cleaned of its <p> tags.
    EXPECT_EQ(found[0].description, "Küche");
    EXPECT_EQ(found[0].source, "Arbeitnow");
    EXPECT_EQ(found[1].url, "u4");

    // Only exact lowercase source names choose a service; "Adzuna" here, and "x" and "" below,
    // fall through to the board.
    auto request = search("Adzuna", "Koch", "");
    // Koch without a location matches 123 entries: u1, u2 and u4 plus the 120 numbered ones. Pages
    // hold 50, so page 2 starts at match 51, which is Koch 47 (index 50 minus the three named
    // entries). Page 3 holds the last 23.
    EXPECT_EQ(run(request).size(), 50u);
    request.page = 2;
    auto second = run(request);
    ASSERT_EQ(second.size(), 50u);
    EXPECT_EQ(second[0].title, "Koch 47");
    request.page = 3;
    EXPECT_EQ(run(request).size(), 23u);
    request.page = 4;
    EXPECT_TRUE(run(request).empty());
    // A page far past the end gives an empty list, not an error.
    request.page = 4000000000u;
    EXPECT_TRUE(run(request).empty());

    // A 404 with a readable board still yields listings, so the board's status is not checked; the
    // 503 with an HTML body fails only when decoding.
    status = 404;
    EXPECT_EQ(run(search("x", "Maler")).size(), 1u);
    status = 503;
    EXPECT_TRUE(error_of(search("")).starts_with("Antwort unlesbar: error decoding response body: "))
        << error_of(search(""));
}

TEST(JobSearch, AnswersWithoutTheirListAreEmpty)
{
    std::string answer;
    LoopbackServer server([&](RecordedRequest const&) { return reply(200, answer); });
    ScopedVariable base("MEROVANT_ADZUNA_URL", server.base());
    // The results array is replaced by an object, missing, or the whole answer is an array or a
    // string; each case yields no listings instead of an error.
    for (std::string body : { R"({"results":{}})", R"({})", R"([1,2])", R"("text")" }) {
        answer = body;
        EXPECT_TRUE(run(search("adzuna")).empty()) << body;
    }
}

TEST(JobSearch, SlowServiceRunsIntoTheLimit)
{
    // The reply stalls, so only the 200 ms limit from SearchOptions ends the search, and it ends
    // with a timeout error.
    LoopbackServer server(
        [](RecordedRequest const&) { return merovant::testing::stalled("{}", merovant::testing::until_stopped, 0ms); });
    ScopedVariable base("MEROVANT_JSEARCH_URL", server.base());
    jobs::SearchOptions quick;
    quick.request_timeout = 200ms;
    auto error = error_of(search("jsearch"), quick);
    EXPECT_TRUE(error.starts_with("Netzwerkfehler: error sending request for url (")) << error;
    EXPECT_TRUE(error.ends_with("): operation timed out")) << error;
}

TEST(JobSearch, CleanListingText)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // A lone > counts as markup, leaving both blanks. An unclosed tag drops the rest. &amp;lt;
    // ends as <, so a decoded & can start another reference, while &quot; stays. Blanks, newlines
    // and tabs stay untouched.
    for (auto const& [in, out] : std::vector<Case> {
             { "<p>Hallo <b>Welt</b></p>", "Hallo Welt" },
             { "a > b", "a  b" },
             { "&lt;b&gt;sichtbar&lt;/b&gt;", "<b>sichtbar</b>" },
             { "&amp;lt; &#39;x&#39; &quot;", "< 'x' &quot;" },
             { "  Zeilen\n\tbleiben  ", "  Zeilen\n\tbleiben  " },
             { "offen <span", "offen " },
         })
        EXPECT_EQ(jobs::clean_listing_text(in), out) << in;
}

TEST(JobSearch, UrlEncode)
{
    EXPECT_EQ(jobs::url_encode("AZaz09-._~"), "AZaz09-._~");
    // + and / are encoded too, and ü becomes its two UTF-8 bytes.
    EXPECT_EQ(jobs::url_encode("a b&c+d/ü"), "a%20b%26c%2Bd%2F%C3%BC");
    EXPECT_EQ(jobs::url_encode(""), "");
}
