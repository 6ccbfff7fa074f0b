/*
 * Relays one POST from the page to an AI service and hands back its status and body, whatever the
 * status is. ai_post builds a client with the caller's total timeout and same-origin redirects,
 * and copies the caller's headers. It adds a JSON content type only when none of them names one,
 * and turns client, connection and body-reading failures into German error texts. to_json shapes
 * the result for the page.
 */
#include "ai/relay.h"

#include "fetch/http.h"

#include <algorithm>

namespace merovant::ai {

namespace {

bool is_content_type(std::string_view name)
{
    constexpr std::string_view wanted = "content-type";
    // The length check comes first, so the three-iterator std::equal never reads past wanted; only
    // ASCII capitals in name are lowered, so "Content-Type" and "CONTENT-TYPE" both match.
    return name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
    });
}

}

Json AiPostResult::to_json() const
{
    Json object = Json::object();
    object["status"] = status;
    object["body"] = body;
    return object;
}

std::expected<AiPostResult, std::string> ai_post(std::string const& url,
    std::vector<std::pair<std::string, std::string>> const& headers, std::string const& body,
    RelayOptions const& options)
{
    http::ClientOptions client_options;
    client_options.total_timeout = options.timeout;
    // The caller's headers carry its API key: they go to the address it named and to no other origin.
    client_options.redirects = http::RedirectPolicy::SameOriginOnly;
    auto client = http::Client::create(client_options);
    if (!client)
        return std::unexpected("HTTP-Client-Fehler: " + client.error().to_string());

    http::Request request;
    request.method = http::Method::Post;
    request.url = url;
    request.body = body;
    bool has_content_type = false;
    for (auto const& [name, value] : headers) {
        has_content_type = has_content_type || is_content_type(name);
        request.headers.emplace_back(name, value);
    }
    if (!has_content_type)
        request.headers.emplace_back("content-type", "application/json");

    auto response = client->send(request);
    if (!response)
        return std::unexpected("Verbindung zur KI fehlgeschlagen: " + response.error().joined(" | "));
    auto text = response->text();
    if (!text)
        return std::unexpected("Antwort nicht lesbar: " + text.error().to_string());
    return AiPostResult { std::uint16_t(response->status), std::move(*text) };
}

}
