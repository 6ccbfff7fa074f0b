/*
 * Tests check_company against a loopback server whose address replaces the Zefix base URL through
 * an environment variable. Each test sets the fixture's answer, calls check_company, then inspects
 * the result or the request the server recorded.
 */
#include "zefix/company.h"

#include "fetch/http.h"
#include "fetch/tests/loopback_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace merovant;
using namespace std::chrono_literals;
using merovant::testing::LoopbackServer;
using merovant::testing::RecordedRequest;
using merovant::testing::reply;

namespace {

// Compared whole with what check_company returns for a blank user, so both texts must change
// together.
std::string const account_message
    = "Zefix braucht einen kostenlosen Zugang. Registriere dich auf der Zefix-Website "
      "(Bereich API) und trag Benutzername + Passwort in den ⚙️ KI-Einstellungen ein.";

struct ZefixFixture : ::testing::Test {
    // The lambda reads answer at request time, so a test can swap the reply between calls; answer
    // is declared before server and so is initialised first.
    ZefixFixture()
        : server([this](RecordedRequest const&) { return answer; })
    {
        ::setenv("MEROVANT_ZEFIX_URL", server.base().c_str(), 1);
    }
    ~ZefixFixture() override { ::unsetenv("MEROVANT_ZEFIX_URL"); }

    merovant::testing::Reply answer = reply(200, "[]");
    LoopbackServer server;
};

}

TEST_F(ZefixFixture, InputChecksComeFirst)
{
    EXPECT_EQ(zefix::check_company("  A  ", "user", "pw").error(), "Bitte einen Firmennamen eingeben");
    EXPECT_EQ(zefix::check_company("", "user", "pw").error(), "Bitte einen Firmennamen eingeben");
    EXPECT_EQ(zefix::check_company("Migros", " \t ", "pw").error(), account_message);
    // No rejected input reached the server: the checks run before any request.
    EXPECT_TRUE(server.requests().empty());
    // The trimmed " Ä " is two bytes long, so it passes.
    EXPECT_TRUE(zefix::check_company(" Ä ", "user", "pw").has_value());
    EXPECT_TRUE(zefix::check_company("AB", "user", "pw").has_value());
}

TEST_F(ZefixFixture, Request)
{
    // Name and user are trimmed but the password is not, and the colon in the user name is kept,
    // giving the credential "ich:du:geheim ".
    ASSERT_TRUE(zefix::check_company("  Muster AG ", " ich:du ", "geheim ").has_value());
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/ZefixPublicREST/api/v1/company/search");
    EXPECT_EQ(sent.header("authorization"), "Basic " + http::base64_encode("ich:du:geheim "));
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.header("user-agent"), "Merovant/1.0 (Bewerbungs-Assistent)");
    EXPECT_EQ(sent.body, R"({"languageKey":"de","name":"Muster AG"})");

    ASSERT_TRUE(zefix::check_company("Muster AG", "ich", "").has_value());
    EXPECT_EQ(server.last_request().header("authorization"), "Basic " + http::base64_encode("ich:"));
}

TEST_F(ZefixFixture, Answers)
{
    // Only three entries survive: an empty formatted UID falls back to "uid", a numeric uid
    // becomes empty, and empty or numeric names, non-objects and nameless entries are dropped.
    // Blanks inside values are kept.
    answer = reply(200, R"([
        {"name":"Muster AG","uidFormatted":"CHE-123.456.789","uid":"CHE123456789","legalSeat":"Bern","canton":"BE","status":"ACTIVE"},
        {"name":"Zweite GmbH","uidFormatted":"","uid":"CHE987","legalSeat":" Thun ","canton":"BE","status":"BEING_CANCELLED"},
        {"name":"Dritte","uid":5},
        {"name":""},
        {"name":7},
        "Text",
        {"uid":"CHE1"}])");
    auto hits = zefix::check_company("Muster", "ich", "pw");
    ASSERT_TRUE(hits.has_value()) << hits.error();
    EXPECT_EQ(zefix::hits_to_json(*hits).dump(),
        R"([{"name":"Muster AG","uid":"CHE-123.456.789","seat":"Bern","canton":"BE","status":"ACTIVE"},)"
        R"({"name":"Zweite GmbH","uid":"CHE987","seat":" Thun ","canton":"BE","status":"BEING_CANCELLED"},)"
        R"({"name":"Dritte","uid":"","seat":"","canton":"","status":""}])");

    answer = reply(200, R"({"error":"nichts"})");
    EXPECT_TRUE(zefix::check_company("Muster", "ich", "pw")->empty());
}

TEST_F(ZefixFixture, Failures)
{
    answer = reply(401, "{}");
    EXPECT_EQ(zefix::check_company("Muster", "ich", "falsch").error(),
        "Zefix-Zugang ungültig (401) — Benutzername/Passwort prüfen.");
    answer = reply(500);
    EXPECT_EQ(zefix::check_company("Muster", "ich", "pw").error(), "Zefix-Antwort: HTTP 500 Internal Server Error");
    answer = reply(200, "<html>");
    EXPECT_TRUE(zefix::check_company("Muster", "ich", "pw")
                    .error()
                    .starts_with("Zefix-Antwort unlesbar: error decoding response body: "));
    // A server that never answers trips the 200 ms total timeout, reported as a transport error
    // naming the URL.
    answer = merovant::testing::stalled("[]", merovant::testing::until_stopped, 0ms);
    zefix::LookupOptions quick;
    quick.timeout = 200ms;
    auto error = zefix::check_company("Muster", "ich", "geheim", quick).error();
    EXPECT_EQ(error,
        "Zefix nicht erreichbar: error sending request for url (" + server.base()
            + "/ZefixPublicREST/api/v1/company/search): operation timed out");
}
