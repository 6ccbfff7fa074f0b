/*
 * Searches Zefix for companies by name and turns the hits into JSON. check_company checks its
 * inputs before any network use and then sends one authenticated POST with the name as JSON. Each
 * failure (client setup, transport, 401, any other non-2xx status, an unreadable or unparsable
 * body) becomes a German message for the user. A successful reply is read as a list of objects,
 * each becoming a CompanyHit that to_json renders.
 */
#include "zefix/company.h"

#include "core/unicode.h"
#include "fetch/http.h"
#include "fetch/json_members.h"
#include "fetch/services.h"

namespace merovant::zefix {

using fetch::text_of;

Json CompanyHit::to_json() const
{
    Json object = Json::object();
    object["name"] = name;
    object["uid"] = uid;
    object["seat"] = seat;
    object["canton"] = canton;
    object["status"] = status;
    return object;
}

Json hits_to_json(std::vector<CompanyHit> const& hits)
{
    Json list = Json::array();
    for (auto const& hit : hits)
        list.push_back(hit.to_json());
    return list;
}

std::expected<std::vector<CompanyHit>, std::string> check_company(
    std::string_view raw_name, std::string_view raw_user, std::string_view password, LookupOptions const& options)
{
    // The length check counts bytes of the trimmed name, so one two-byte letter such as "Ä" passes
    // while one ASCII letter does not.
    auto name = unicode::trim(raw_name);
    if (name.size() < 2)
        return std::unexpected("Bitte einen Firmennamen eingeben");
    auto user = unicode::trim(raw_user);
    if (user.empty())
        return std::unexpected(
            "Zefix braucht einen kostenlosen Zugang. Registriere dich auf der Zefix-Website (Bereich "
            "API) und trag Benutzername + Passwort in den \u2699\ufe0f KI-Einstellungen ein.");

    http::ClientOptions client_options;
    client_options.user_agent = "Merovant/1.0 (Bewerbungs-Assistent)";
    // The caller's timeout bounds the whole exchange, not just connecting.
    client_options.total_timeout = options.timeout;
    auto client = http::Client::create(client_options);
    if (!client)
        return std::unexpected(client.error().to_string());

    Json body = Json::object();
    body["languageKey"] = "de";
    body["name"] = std::string(name);
    http::Request request;
    request.method = http::Method::Post;
    request.url = services::base_url(services::zefix) + "/ZefixPublicREST/api/v1/company/search";
    // Encoded here rather than by the library, so a colon in the user name stays part of it.
    request.headers.emplace_back(
        "Authorization", http::basic_authorization(user, password), http::HeaderScope::SameOrigin);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = json::dump_compact(body);

    auto response = client->send(request);
    if (!response)
        return std::unexpected("Zefix nicht erreichbar: " + response.error().to_string());
    // 401 is tested before the general range so a wrong login gets its own hint rather than the
    // bare status.
    if (response->status == 401)
        return std::unexpected("Zefix-Zugang ungültig (401) — Benutzername/Passwort prüfen.");
    if (response->status < 200 || response->status > 299)
        return std::unexpected("Zefix-Antwort: HTTP " + http::status_text(response->status));
    auto text = response->text();
    if (!text)
        return std::unexpected("Zefix-Antwort unlesbar: " + text.error().to_string());
    auto parsed = json::parse(*text);
    if (!parsed)
        return std::unexpected("Zefix-Antwort unlesbar: "
            + http::Error { "error decoding response body", { parsed.error() } }.to_string());

    std::vector<CompanyHit> hits;
    // A reply that parses but is no array, such as an error object, yields an empty hit list
    // rather than an error.
    if (!parsed->is_array())
        return hits;
    for (auto const& element : *parsed) {
        if (!element.is_object())
            continue;
        auto company = text_of(element, "name");
        if (company.empty())
            continue;
        // The formatted UID is preferred; an empty one falls back to the plain "uid" field.
        auto uid = text_of(element, "uidFormatted");
        if (uid.empty())
            uid = text_of(element, "uid");
        hits.push_back({ std::move(company), std::move(uid), text_of(element, "legalSeat"), text_of(element, "canton"),
            text_of(element, "status") });
    }
    return hits;
}

}
