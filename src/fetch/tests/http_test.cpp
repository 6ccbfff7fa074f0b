/*
 * Tests the HTTP client against loopback servers in the same process. Each test starts its own
 * LoopbackServer, whose handler answers every RecordedRequest and records it. The test then
 * compares what the client returned with what the server saw. The pure helpers for status phrases,
 * Base64, basic authorization and address redaction are checked directly.
 */
#include "fetch/http.h"

#include "fetch/tests/loopback_server.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace merovant;
using namespace std::chrono_literals;
using merovant::testing::LoopbackServer;
using merovant::testing::RecordedRequest;
using merovant::testing::Reply;
using merovant::testing::reply;
using merovant::testing::unused_port;

namespace {

// Proxies of the machine running the tests must not catch the loopback traffic.
[[maybe_unused]] bool const proxies_cleared = [] {
    // This runs once at static initialisation, before any test, and removes both spellings of
    // every proxy variable. The proxy tests set and unset only their own.
    for (char const* name :
        { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        ::unsetenv(name);
    return true;
}();

// Test clients default to a five-second limit and a 1 MiB body cap, so a hung server fails a test
// instead of blocking it. Creation is expected to succeed and is dereferenced directly.
http::Client make_client(std::chrono::milliseconds timeout = 5s,
    http::RedirectPolicy redirects = http::RedirectPolicy::Follow, std::size_t maximum_body_bytes = 1 << 20)
{
    http::ClientOptions options;
    options.total_timeout = timeout;
    options.redirects = redirects;
    options.maximum_body_bytes = maximum_body_bytes;
    return std::move(*http::Client::create(std::move(options)));
}

http::Request get(std::string url, std::vector<http::Header> headers = {})
{
    http::Request request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return request;
}

http::Request post(std::string url, std::string body, std::vector<http::Header> headers = {})
{
    auto request = get(std::move(url), std::move(headers));
    request.method = http::Method::Post;
    request.body = std::move(body);
    return request;
}

}

TEST(Http, GetSendsTheGivenHeadersAndNoExpect)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200, "hallo"); });
    http::ClientOptions options;
    options.user_agent = "Agent/1.0";
    auto client = std::move(*http::Client::create(options));
    // The empty X-Empty value must still go out as an empty header rather than being dropped.
    auto response
        = client.send(get(server.base() + "/seite?a=1", { { "Accept-Language", "de-CH" }, { "X-Empty", "" } }));
    ASSERT_TRUE(response.has_value()) << response.error().to_string();
    EXPECT_EQ(response->status, 200u);
    EXPECT_EQ(*response->body, "hallo");
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/seite");
    EXPECT_EQ(sent.query, "a=1");
    EXPECT_EQ(sent.header("user-agent"), "Agent/1.0");
    EXPECT_EQ(sent.header("accept-language"), "de-CH");
    EXPECT_EQ(sent.header("x-empty"), "");
    // No Expect header and no cookie are sent, since the client keeps no cookies. gzip must be
    // offered because compressed answers are accepted.
    EXPECT_FALSE(sent.header("expect"));
    EXPECT_FALSE(sent.header("cookie"));
    ASSERT_TRUE(sent.header("accept-encoding"));
    EXPECT_NE(sent.header("accept-encoding")->find("gzip"), std::string::npos);
}

TEST(Http, PostWithoutContentTypeSendsNone)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(201); });
    auto client = make_client();
    // A body of several kilobytes without a Content-Type must arrive whole, and the client adds
    // neither Content-Type nor Expect.
    auto response = client.send(post(server.base() + "/p", std::string(5000, 'x')));
    ASSERT_TRUE(response.has_value()) << response.error().to_string();
    EXPECT_EQ(response->status, 201u);
    auto sent = server.last_request();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, std::string(5000, 'x'));
    EXPECT_FALSE(sent.header("content-type"));
    EXPECT_FALSE(sent.header("expect"));
}

TEST(Http, GzipBodiesAreUnpacked)
{
    merovant::testing::TemporaryFolder folder;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Zeile " + std::to_string(i) + " mit Text\n";
    merovant::testing::write_file(folder / "body", text);
    // The compressed body comes from the gzip program, so it must be on the path. -k keeps the
    // original next to body.gz.
    auto zipped = merovant::testing::run_program({ "gzip", "-k", (folder / "body").string() });
    ASSERT_EQ(zipped.exit_code, 0);
    auto packed = merovant::testing::read_file(folder / "body.gz");
    LoopbackServer server([&](RecordedRequest const&) {
        return reply(200, packed, { { "Content-Encoding", "gzip" } });
    });
    auto response = make_client().send(get(server.base() + "/"));
    ASSERT_TRUE(response.has_value());
    ASSERT_TRUE(response->body.has_value()) << response->body.error().to_string();
    EXPECT_EQ(*response->body, text);
}

TEST(Http, FollowsTenRedirectsAndFailsOnTheEleventh)
{
    // At step n the server redirects to n+1, alternating 301 and 302, until step equals hops. With
    // 10 hops the client follows ten redirects and ends at "/10". With 11 hops it must fail.
    for (int hops : { 10, 11 }) {
        LoopbackServer server([hops](RecordedRequest const& request) {
            int step = std::stoi(request.path.substr(1));
            if (step < hops)
                return merovant::testing::redirect_to("/" + std::to_string(step + 1), step % 2 ? 301 : 302);
            return reply(200, "ziel");
        });
        auto response = make_client().send(get(server.base() + "/0"));
        if (hops == 10) {
            ASSERT_TRUE(response.has_value()) << response.error().to_string();
            EXPECT_EQ(*response->body, "ziel");
            EXPECT_EQ(response->final_url, server.base() + "/10");
        } else {
            ASSERT_FALSE(response.has_value());
            // The eleventh redirect is refused before it is followed. The error names "/10", the
            // last address reached, and the server saw exactly 11 requests, /0 to /10.
            EXPECT_EQ(response.error().text, "error following redirect for url (" + server.base() + "/10)");
            EXPECT_EQ(server.requests().size(), 11u);
        }
    }
}

TEST(Http, OnlyHttpAndHttpsAreSpoken)
{
    for (std::string target : { "ftp://127.0.0.1/datei", "file:///etc/hostname", "gopher://127.0.0.1/" }) {
        LoopbackServer server([&](RecordedRequest const&) { return merovant::testing::redirect_to(target); });
        auto response = make_client().send(get(server.base() + "/"));
        ASSERT_FALSE(response.has_value()) << target;
        EXPECT_TRUE(response.error().text.starts_with("error following redirect for url (")) << response.error().text;
        // A redirect to any scheme other than http or https fails with exactly this single cause.
        EXPECT_EQ(response.error().causes, std::vector<std::string> { "URL scheme is not allowed" });
    }

    struct Case {
        std::string url;
        std::string text;
        std::string cause;
    };
    // Without a scheme an address is relative, and the error text then carries no address. A
    // foreign scheme, by contrast, shows its address in the text.
    for (auto const& [url, text, cause] : std::vector<Case> {
             { "127.0.0.1/seite", "builder error", "relative URL without a base" },
             { "www.example.ch", "builder error", "relative URL without a base" },
             { "", "builder error", "relative URL without a base" },
             { "file:///etc/hostname", "builder error for url (file:///etc/hostname)", "URL scheme is not allowed" },
             { "ftp://127.0.0.1/", "builder error for url (ftp://127.0.0.1/)", "URL scheme is not allowed" },
         }) {
        auto response = make_client().send(get(url));
        ASSERT_FALSE(response.has_value()) << url;
        EXPECT_EQ(response.error().text, text);
        EXPECT_EQ(response.error().causes, std::vector<std::string> { cause });
    }
}

TEST(Http, RefusesUnsafeHeaders)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200); });
    // CR, LF or NUL in a value, and a space, a colon or an empty name, are each refused as a
    // builder error. The empty request log after the loop proves that nothing was sent.
    for (auto const& header : std::vector<http::Header> {
             { "X-Test", "a\r\nInjected: yes" },
             { "X-Test", "a\nb" },
             { "X-Test", std::string("a\0b", 3) },
             { "X Test", "a" },
             { "X:Test", "a" },
             { "", "a" },
         }) {
        auto response = make_client().send(get(server.base() + "/", { header }));
        ASSERT_FALSE(response.has_value());
        EXPECT_EQ(response.error().text, "builder error");
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(Http, TimeLimitsBeforeAndAfterTheHead)
{
    // "/vorher" stalls before its head and "/nachher" right after it. Under the 300 ms limit the
    // first fails inside send, while the second returns status 200 and reports the timeout only in
    // body.
    LoopbackServer server([](RecordedRequest const& request) {
        if (request.path == "/vorher")
            return merovant::testing::stalled("spät", merovant::testing::until_stopped, 0ms);
        return merovant::testing::stalled("spät", 0ms, merovant::testing::until_stopped);
    });
    // The same client sends both requests, so one client serves more than one request.
    auto client = make_client(300ms);
    auto before = client.send(get(server.base() + "/vorher"));
    ASSERT_FALSE(before.has_value());
    EXPECT_EQ(before.error().to_string(),
        "error sending request for url (" + server.base() + "/vorher): operation timed out");

    auto after = client.send(get(server.base() + "/nachher"));
    ASSERT_TRUE(after.has_value()) << after.error().to_string();
    EXPECT_EQ(after->status, 200u);
    ASSERT_FALSE(after->body.has_value());
    EXPECT_EQ(after->body.error().to_string(), "error decoding response body: operation timed out");
}

TEST(Http, BodyLimit)
{
    LoopbackServer server([](RecordedRequest const&) { return reply(200, std::string(4096, 'a')); });
    // A 4096-byte answer against a 1000-byte cap still yields the status. Only the body holds the
    // error, and the error names the cap.
    auto response = make_client(5s, http::RedirectPolicy::Follow, 1000).send(get(server.base() + "/"));
    ASSERT_TRUE(response.has_value());
    ASSERT_FALSE(response->body.has_value());
    EXPECT_EQ(
        response->body.error().to_string(), "error decoding response body: response body is larger than 1000 bytes");
}

TEST(Http, RefusedConnection)
{
    // unused_port gives a port with no listener, so the connection is refused. The error keeps the
    // address in its text and has exactly one cause.
    auto url = "http://127.0.0.1:" + std::to_string(unused_port()) + "/";
    auto response = make_client().send(get(url));
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().text, "error sending request for url (" + url + ")");
    ASSERT_EQ(response.error().causes.size(), 1u);
    EXPECT_TRUE(response.error().causes[0].starts_with("tcp connect error: ")) << response.error().causes[0];
}

TEST(Http, RedirectsChangeThePostAsBrowsersDo)
{
    // A 303 turns the POST into a GET without body or Content-Type. A 307 repeats the method, body
    // and header unchanged.
    LoopbackServer server([](RecordedRequest const& request) {
        if (request.path == "/303")
            return merovant::testing::redirect_to("/ziel", 303);
        if (request.path == "/307")
            return merovant::testing::redirect_to("/ziel", 307);
        return reply(200, request.method + ":" + request.body);
    });
    auto client = make_client();
    auto request = post(server.base() + "/303", "inhalt", { { "Content-Type", "text/plain" } });
    EXPECT_EQ(*client.send(request)->body, "GET:");
    EXPECT_FALSE(server.last_request().header("content-type"));
    request.url = server.base() + "/307";
    EXPECT_EQ(*client.send(request)->body, "POST:inhalt");
    EXPECT_EQ(server.last_request().header("content-type"), "text/plain");
}

TEST(Http, CredentialsStayWithTheirOrigin)
{
    LoopbackServer other([](RecordedRequest const&) { return reply(200, "fremd"); });
    // "/weg" leads with 307 to the other server's origin, "/hier" stays within the same origin,
    // and every other path answers "eigen".
    LoopbackServer server([&](RecordedRequest const& request) {
        if (request.path == "/weg")
            return merovant::testing::redirect_to(other.base() + "/x", 307);
        if (request.path == "/hier")
            return merovant::testing::redirect_to("/x", 307);
        return reply(200, "eigen");
    });
    auto request = get(server.base() + "/weg",
        { { "Authorization", "Basic geheim", http::HeaderScope::SameOrigin }, { "X-Open", "1" } });

    auto followed = make_client().send(request);
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(*followed->body, "fremd");
    // Under Follow, the SameOrigin Authorization stays behind when the redirect leaves the origin,
    // while X-Open goes along.
    EXPECT_FALSE(other.last_request().header("authorization"));
    EXPECT_EQ(other.last_request().header("x-open"), "1");

    // Under SameOriginOnly the cross-origin 307 itself is the answer. The other server still holds
    // only the request from the Follow run.
    auto kept = make_client(5s, http::RedirectPolicy::SameOriginOnly).send(request);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->status, 307u);
    EXPECT_EQ(other.requests().size(), 1u);

    request.url = server.base() + "/hier";
    auto same = make_client(5s, http::RedirectPolicy::SameOriginOnly).send(request);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same->body, "eigen");
    // A redirect within the origin is followed, and the credential goes along with it.
    EXPECT_EQ(server.last_request().header("authorization"), "Basic geheim");
}

TEST(Http, UpperCaseProxyVariableIsUsed)
{
    // A proxy receives the full absolute address as the request target. The .invalid host never
    // resolves, so an answer can only have come through the proxy.
    LoopbackServer proxy([](RecordedRequest const& request) { return reply(200, "über proxy " + request.target); });
    ::setenv("HTTP_PROXY", proxy.base().c_str(), 1);
    // The variable is removed before any assertion, because a failed ASSERT ends the test and
    // would leave it set for later tests.
    auto response = make_client().send(get("http://jobs.example.invalid/inserat"));
    ::unsetenv("HTTP_PROXY");
    ASSERT_TRUE(response.has_value()) << response.error().to_string();
    EXPECT_EQ(*response->body, "über proxy http://jobs.example.invalid/inserat");
}

TEST(Http, NoProxyVariableIsHonoured)
{
    LoopbackServer proxy([](RecordedRequest const&) { return reply(200, "über proxy"); });
    LoopbackServer direct([](RecordedRequest const&) { return reply(200, "direkt"); });
    ::setenv("HTTP_PROXY", proxy.base().c_str(), 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    // NO_PROXY lists the loopback address, so the request goes direct even though HTTP_PROXY is
    // set, and the proxy log stays empty.
    auto response = make_client().send(get(direct.base() + "/"));
    ::unsetenv("HTTP_PROXY");
    ::unsetenv("NO_PROXY");
    ASSERT_TRUE(response.has_value()) << response.error().to_string();
    EXPECT_EQ(*response->body, "direkt");
    EXPECT_TRUE(proxy.requests().empty());
}

TEST(Http, ClientsRunSideBySide)
{
    LoopbackServer server([](RecordedRequest const& request) { return reply(200, request.path); });
    std::vector<std::thread> threads;
    std::vector<std::string> bodies(8);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Each of the eight threads uses its own client and writes only bodies[i], so no lock is
        // needed. A failed request leaves an empty string, which the check below reports.
        threads.emplace_back([&, i] {
            auto response = make_client().send(get(server.base() + "/" + std::to_string(i)));
            if (response && response->body)
                bodies[i] = *response->body;
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i], "/" + std::to_string(i));
}

TEST(Http, StatusTexts)
{
    EXPECT_EQ(http::status_text(404), "404 Not Found");
    EXPECT_EQ(http::status_text(401), "401 Unauthorized");
    EXPECT_EQ(http::status_text(500), "500 Internal Server Error");
    EXPECT_EQ(http::status_text(403), "403 Forbidden");
    // 529 and 299 have no standard phrase, so both get the placeholder after the code.
    EXPECT_EQ(http::status_text(529), "529 <unknown status code>");
    EXPECT_EQ(http::status_text(299), "299 <unknown status code>");
}

TEST(Http, BasicAuthorization)
{
    EXPECT_EQ(http::base64_encode(""), "");
    EXPECT_EQ(http::base64_encode("f"), "Zg==");
    EXPECT_EQ(http::base64_encode("fo"), "Zm8=");
    EXPECT_EQ(http::base64_encode("foo"), "Zm9v");
    // Bytes above 0x7f encode as unsigned values. Four bytes are one full group plus one byte,
    // hence two padding characters.
    EXPECT_EQ(http::base64_encode("\xff\xfe\xfd\xfc"), "//79/A==");
    EXPECT_EQ(http::basic_authorization("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // A colon inside the user name is not escaped, so "a:b" and "" join to "a:b:".
    EXPECT_EQ(http::basic_authorization("a:b", ""), "Basic " + http::base64_encode("a:b:"));
}

TEST(Http, RedactsSecretsInShownAddresses)
{
    http::Redaction query;
    query.query_keys = { "app_id", "app_key" };
    // Only the values of listed keys are hidden. A listed key that appears as a value stays.
    EXPECT_EQ(http::redact_url("https://h/v1?app_id=1&app_key=zz&what=a", query),
        "https://h/v1?app_id=***&app_key=***&what=a");
    EXPECT_EQ(http::redact_url("https://h/v1?what=app_id", query), "https://h/v1?what=app_id");
    http::Redaction path;
    path.path_prefix = "/api/";
    // Everything after the prefix, query and fragment included, becomes "***", and the port
    // survives. An empty rest stays as it is, and other paths are untouched.
    EXPECT_EQ(http::redact_url("https://h:8/api/geheim", path), "https://h:8/api/***");
    EXPECT_EQ(http::redact_url("https://h/api/", path), "https://h/api/");
    EXPECT_EQ(http::redact_url("https://h/api/ge?heim#x", path), "https://h/api/***");
    EXPECT_EQ(http::redact_url("https://h/other/geheim", path), "https://h/other/geheim");
}
