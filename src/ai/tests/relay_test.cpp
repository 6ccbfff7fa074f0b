/*
 * Tests ai_post against loopback servers that record each request they get. The cases check that
 * every status comes back unchanged, and that redirects to another origin are not followed while
 * same-origin ones are. They also check what the request carries on the wire, which addresses and
 * headers are refused before anything is sent, and which of the two error texts a refused
 * connection or a stall yields.
 */
#include "ai/relay.h"

#include "fetch/tests/loopback_server.h"

#include <gtest/gtest.h>

using namespace merovant;
using namespace std::chrono_literals;
using merovant::testing::closed_address;
using merovant::testing::LoopbackServer;
using merovant::testing::RecordedRequest;
using merovant::testing::reply;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

}

TEST(AiRelay, EveryStatusIsPassedOn)
{
    LoopbackServer other([](RecordedRequest const&) { return reply(200, "fremd"); });
    // The path names the status to answer with: 302 points to the other server's origin and 307 to
    // this server's own /200. Every other status is answered with a body that repeats it, except
    // 204, which has none.
    LoopbackServer server([&](RecordedRequest const& request) {
        auto status = unsigned(std::stoul(request.path.substr(1)));
        if (status == 302)
            return merovant::testing::redirect_to(other.base() + "/v1", 302);
        if (status == 307)
            return merovant::testing::redirect_to("/200", 307);
        return reply(status, status == 204 ? "" : "{\"status\":" + std::to_string(status) + "}");
    });
    for (unsigned status : { 200u, 201u, 204u, 302u, 400u, 401u, 404u, 429u, 500u, 503u, 529u }) {
        auto result = ai::ai_post(server.base() + "/" + std::to_string(status), { { "x-api-key", "geheim" } }, "{}");
        ASSERT_TRUE(result.has_value()) << status << result.error();
        EXPECT_EQ(result->status, status);
        // A 302 to another origin is handed back as it came, not followed, so its body stays empty
        // just like the 204's; the check after the loop shows the other server got no request.
        auto expected = status == 204 || status == 302 ? std::string() : "{\"status\":" + std::to_string(status) + "}";
        EXPECT_EQ(result->body, expected);
    }
    EXPECT_TRUE(other.requests().empty());

    // The 307 stays on the same origin, so it is followed to /200, and the request that arrives
    // there still carries the body and the API key.
    auto followed = ai::ai_post(server.base() + "/307", { { "x-api-key", "geheim" } }, "{\"a\":1}");
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(followed->status, 200u);
    EXPECT_EQ(server.last_request().body, "{\"a\":1}");
    EXPECT_EQ(server.last_request().header("x-api-key"), "geheim");
    EXPECT_EQ(followed->to_json().dump(), R"({"status":200,"body":"{\"status\":200}"})");
}

TEST(AiRelay, RequestAndContentType)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200, "ok"); });
    std::string body = "{\"prompt\":\"Grüezi\"}";
    ASSERT_TRUE(ai::ai_post(server.base() + "/v1/messages?beta=true",
        { { "x-api-key", "k" }, { "anthropic-version", "2023-06-01" } }, body));
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/v1/messages?beta=true");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("x-api-key"), "k");
    EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    // The default content type is added exactly once, and no user-agent or expect header goes out
    // beside the caller's own.
    EXPECT_EQ(sent.header_count("content-type"), 1u);
    EXPECT_FALSE(sent.header("user-agent"));
    EXPECT_FALSE(sent.header("expect"));

    // A content type the caller names in any letter case is sent as the only one, in place of the
    // default.
    for (std::string name : { "Content-Type", "CONTENT-TYPE", "content-type" }) {
        ASSERT_TRUE(ai::ai_post(server.base() + "/", { { name, "text/plain" } }, "x"));
        EXPECT_EQ(server.last_request().header("content-type"), "text/plain");
        EXPECT_EQ(server.last_request().header_count("content-type"), 1u);
    }

    ASSERT_TRUE(ai::ai_post(server.base() + "/", {}, ""));
    EXPECT_EQ(server.last_request().header("content-type"), "application/json");
    EXPECT_EQ(server.last_request().body, "");
}

TEST(AiRelay, RefusedAddressesAndHeaders)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200, "ok"); });
    struct Case {
        std::string url;
        Headers headers;
        std::string error;
    };
    // Each case is a URL without a scheme, a file or ftp URL, a header value with a line break, or
    // a header name with a space. Each fails while the request is built, and its error text is the
    // client's error chain joined by " | ".
    for (auto const& [url, headers, error] : std::vector<Case> {
             { "127.0.0.1:" + std::to_string(server.port()) + "/v1", {},
                 "Verbindung zur KI fehlgeschlagen: builder error | relative URL without a base" },
             { "file:///etc/hostname", {},
                 "Verbindung zur KI fehlgeschlagen: builder error for url (file:///etc/hostname) | URL scheme is not "
                 "allowed" },
             { "ftp://127.0.0.1:" + std::to_string(server.port()) + "/", {},
                 "Verbindung zur KI fehlgeschlagen: builder error for url (ftp://127.0.0.1:"
                     + std::to_string(server.port()) + "/) | URL scheme is not allowed" },
             { server.base() + "/", { { "x-key", "a\r\nx-injected: 1" } },
                 "Verbindung zur KI fehlgeschlagen: builder error | failed to parse header value" },
             { server.base() + "/", { { "bad name", "a" } },
                 "Verbindung zur KI fehlgeschlagen: builder error | invalid HTTP header name" },
         }) {
        EXPECT_EQ(ai::ai_post(url, headers, "{}"), std::unexpected(error)) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(AiRelay, NetworkFailures)
{
    auto closed = closed_address();
    auto refused = ai::ai_post(closed + "/v1", {}, "{}");
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().starts_with(
        "Verbindung zur KI fehlgeschlagen: error sending request for url (" + closed + "/v1) | tcp connect error: "))
        << refused.error();

    // Requests to /vorher stall before the response is sent, and all others stall after it while
    // the body is pending. The 300 ms total timeout therefore ends the first during send and the
    // second while its text is read.
    LoopbackServer server([](RecordedRequest const& request) {
        if (request.path == "/vorher")
            return merovant::testing::stalled("{}", merovant::testing::until_stopped, 0ms);
        return merovant::testing::stalled("{}", 0ms, merovant::testing::until_stopped);
    });
    ai::RelayOptions quick;
    quick.timeout = 300ms;
    EXPECT_EQ(ai::ai_post(server.base() + "/vorher", {}, "{}", quick).error(),
        "Verbindung zur KI fehlgeschlagen: error sending request for url (" + server.base()
            + "/vorher) | operation timed out");
    EXPECT_EQ(ai::ai_post(server.base() + "/nachher", {}, "{}", quick).error(),
        "Antwort nicht lesbar: error decoding response body: operation timed out");
}
