/*
 * Fetches job listings from one of five online job services and maps each service's JSON answer
 * onto JobListing. search_jobs_online picks the service by name. Each search function checks its
 * credentials, builds a request, calls fetch_json, and reads the answer's list through list_member
 * and text_of, cleaning descriptions with clean_listing_text and encoding query values with
 * url_encode. Failures come back as German message strings in std::unexpected, and a missing or
 * non-array list simply yields no listings.
 */
#include "jobs/search.h"

#include "core/unicode.h"
#include "fetch/http.h"
#include "fetch/json_members.h"
#include "fetch/services.h"

#include <algorithm>

namespace merovant::jobs {

namespace {

// Selects whether fetch_json treats a status outside 200 to 299 as an error or parses the body
// regardless.
enum class StatusCheck {
    Required,
    Ignored,
};

using fetch::text_of;

// Returns an empty string when object is not an object or lacks outer; otherwise the result is
// left to text_of on the outer member.
std::string nested_text_of(Json const& object, char const* outer, char const* inner)
{
    if (!object.is_object())
        return {};
    auto found = object.find(outer);
    if (found == object.end())
        return {};
    return text_of(*found, inner);
}

// Returns the member only when answer is an object and the member is an array. Every other shape
// gives nullptr, which the callers treat as zero listings.
Json const* list_member(Json const& answer, char const* key)
{
    if (!answer.is_object())
        return nullptr;
    auto found = answer.find(key);
    if (found == answer.end() || !found->is_array())
        return nullptr;
    return &*found;
}

// Each call creates a new client with the options' total timeout. Errors are checked in this
// order: client creation, transport, status (only under Required), unreadable text, invalid JSON.
// The status is checked before the body is read, so an error page is never parsed.
std::expected<Json, std::string> fetch_json(
    http::Request const& request, std::string_view label, StatusCheck check, SearchOptions const& options)
{
    http::ClientOptions client_options;
    client_options.total_timeout = options.request_timeout;
    auto client = http::Client::create(client_options);
    if (!client)
        return std::unexpected("Netzwerkfehler: " + client.error().to_string());
    auto response = client->send(request);
    if (!response)
        return std::unexpected("Netzwerkfehler: " + response.error().to_string());
    if (check == StatusCheck::Required && (response->status < 200 || response->status > 299))
        return std::unexpected(std::string(label) + " HTTP " + http::status_text(response->status));
    auto text = response->text();
    if (!text)
        return std::unexpected("Antwort unlesbar: " + text.error().to_string());
    auto parsed = json::parse(*text);
    if (!parsed)
        return std::unexpected(
            "Antwort unlesbar: " + http::Error { "error decoding response body", { parsed.error() } }.to_string());
    return std::move(*parsed);
}

// Pages are 1-based. Page 0 is sent as "1", so pages 0 and 1 fetch the same results.
std::string page_number(std::uint32_t page) { return std::to_string(std::max<std::uint32_t>(page, 1)); }

std::expected<std::vector<JobListing>, std::string> search_adzuna(
    SearchRequest const& search, SearchOptions const& options)
{
    if (search.adzuna_id.empty() || search.adzuna_key.empty())
        return std::unexpected("Adzuna braucht app_id und app_key (gratis auf der Entwicklerseite von Adzuna).");
    http::Request request;
    // Every user value is percent-encoded. The page goes in the path, and 50 results are asked for
    // per page.
    request.url = services::base_url(services::adzuna) + "/v1/api/jobs/ch/search/" + page_number(search.page)
        + "?app_id=" + url_encode(search.adzuna_id) + "&app_key=" + url_encode(search.adzuna_key)
        + "&results_per_page=50&what=" + url_encode(search.query) + "&where=" + url_encode(search.location)
        + "&content-type=application/json";
    // Both credentials travel in the query string, so both are named as query keys for the
    // request's redaction.
    request.redaction.query_keys = { "app_id", "app_key" };
    auto answer = fetch_json(request, "Adzuna", StatusCheck::Required, options);
    if (!answer)
        return std::unexpected(answer.error());
    std::vector<JobListing> listings;
    if (auto const* results = list_member(*answer, "results")) {
        for (auto const& hit : *results) {
            // The six values fill title, company, location, url, description and source in that
            // order. Company and location are nested objects in this answer and are read through
            // their display_name.
            listings.push_back({ text_of(hit, "title"), nested_text_of(hit, "company", "display_name"),
                nested_text_of(hit, "location", "display_name"), text_of(hit, "redirect_url"),
                clean_listing_text(text_of(hit, "description")), "Adzuna" });
        }
    }
    return listings;
}

std::expected<std::vector<JobListing>, std::string> search_jooble(
    SearchRequest const& search, SearchOptions const& options)
{
    if (search.jooble_key.empty())
        return std::unexpected("Jooble braucht einen API-Schlüssel (gratis auf der API-Seite von Jooble).");
    // The search goes out as a JSON POST body. The page is clamped to at least 1 as in
    // page_number, but it stays a number.
    Json body = Json::object();
    body["keywords"] = search.query;
    body["location"] = search.location;
    body["page"] = std::max<std::uint32_t>(search.page, 1);
    http::Request request;
    request.method = http::Method::Post;
    // The key is part of the URL path rather than the query, so redaction uses a path prefix
    // instead of query keys.
    request.url = services::base_url(services::jooble) + "/api/" + search.jooble_key;
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = json::dump_compact(body);
    request.redaction.path_prefix = "/api/";
    auto answer = fetch_json(request, "Jooble", StatusCheck::Required, options);
    if (!answer)
        return std::unexpected(answer.error());
    std::vector<JobListing> listings;
    if (auto const* jobs = list_member(*answer, "jobs")) {
        for (auto const& hit : *jobs) {
            listings.push_back({ text_of(hit, "title"), text_of(hit, "company"), text_of(hit, "location"),
                text_of(hit, "link"), clean_listing_text(text_of(hit, "snippet")), "Jooble" });
        }
    }
    return listings;
}

std::expected<std::vector<JobListing>, std::string> search_jsearch(
    SearchRequest const& search, SearchOptions const& options)
{
    if (search.rapidapi_key.empty())
        return std::unexpected("JSearch braucht einen RapidAPI-Schlüssel (gratis bei RapidAPI, API \"JSearch\").");
    // With a location, query and location are joined into one text: "Koch" and "Bern" give "Koch
    // in Bern". Without a location, the query stands alone.
    auto search_text = search.location.empty() ? search.query : search.query + " in " + search.location;
    auto base = services::base_url(services::jsearch);
    http::Request request;
    request.url = base + "/search?query=" + url_encode(search_text) + "&page=" + page_number(search.page)
        + "&num_pages=1&country=ch";
    // The key header is scoped SameOrigin, while the host header, derived from the base URL,
    // carries no scope.
    request.headers.emplace_back("X-RapidAPI-Key", search.rapidapi_key, http::HeaderScope::SameOrigin);
    request.headers.emplace_back("X-RapidAPI-Host", services::host_of(base));
    auto answer = fetch_json(request, "JSearch", StatusCheck::Required, options);
    if (!answer)
        return std::unexpected(answer.error());
    std::vector<JobListing> listings;
    if (auto const* data = list_member(*answer, "data")) {
        for (auto const& hit : *data) {
            std::string location;
            // Joins the non-empty parts with ", ": city "Bern" and country "CH" give "Bern, CH", a
            // country alone gives "CH", and neither gives an empty location.
            for (auto const& part : { text_of(hit, "job_city"), text_of(hit, "job_country") }) {
                if (part.empty())
                    continue;
                if (!location.empty())
                    location += ", ";
                location += part;
            }
            listings.push_back({ text_of(hit, "job_title"), text_of(hit, "employer_name"), std::move(location),
                text_of(hit, "job_apply_link"), clean_listing_text(text_of(hit, "job_description")), "JSearch" });
        }
    }
    return listings;
}

// The address under which the service sees this machine; "0.0.0.0" when the echo fails.
std::string public_address(SearchOptions const& options)
{
    // The response status is never checked, so any readable body, trimmed, becomes the address.
    // Every failure step returns the fallback, so a search still goes ahead.
    http::ClientOptions client_options;
    client_options.total_timeout = options.request_timeout;
    auto client = http::Client::create(client_options);
    if (!client)
        return "0.0.0.0";
    http::Request request;
    request.url = services::base_url(services::ip_echo) + "/";
    auto response = client->send(request);
    if (!response)
        return "0.0.0.0";
    auto text = response->text();
    if (!text)
        return "0.0.0.0";
    return std::string(unicode::trim(*text));
}

std::expected<std::vector<JobListing>, std::string> search_careerjet(
    SearchRequest const& search, SearchOptions const& options)
{
    if (search.careerjet_affid.empty())
        return std::unexpected("Careerjet braucht eine Affiliate-ID (gratis auf der Partnerseite von Careerjet).");
    // The address is looked up before the request is built, which adds one extra request per
    // search, and is sent as user_ip.
    auto address = public_address(options);
    http::Request request;
    request.url = services::base_url(services::careerjet) + "/search?affid=" + url_encode(search.careerjet_affid)
        + "&keywords=" + url_encode(search.query) + "&location=" + url_encode(search.location)
        + "&locale_code=de_CH&user_ip=" + url_encode(address)
        + "&user_agent=Merovant&pagesize=50&page=" + page_number(search.page);
    // Only affid is a credential in this URL, so it alone is named for redaction.
    request.redaction.query_keys = { "affid" };
    auto answer = fetch_json(request, "Careerjet", StatusCheck::Required, options);
    if (!answer)
        return std::unexpected(answer.error());
    std::vector<JobListing> listings;
    if (auto const* jobs = list_member(*answer, "jobs")) {
        for (auto const& hit : *jobs) {
            listings.push_back({ text_of(hit, "title"), text_of(hit, "company"), text_of(hit, "locations"),
                text_of(hit, "url"), clean_listing_text(text_of(hit, "description")), "Careerjet" });
        }
    }
    return listings;
}

std::expected<std::vector<JobListing>, std::string> search_arbeitnow(
    SearchRequest const& search, SearchOptions const& options)
{
    http::Request request;
    request.url = services::base_url(services::arbeitnow) + "/api/job-board-api";
    // The request carries no search terms and its status is ignored. Filtering by query and place,
    // and cutting pages, both happen below.
    auto answer = fetch_json(request, "Arbeitnow", StatusCheck::Ignored, options);
    if (!answer)
        return std::unexpected(answer.error());

    // The query is lowercased and split on single spaces. Empty pieces from repeated, leading or
    // trailing spaces are dropped, so "  data  engineer " gives "data" and "engineer". An empty
    // query gives no words.
    auto query = unicode::to_lower(search.query);
    auto place = unicode::to_lower(search.location);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto blank = query.find(' ', start);
        auto word = query.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (!word.empty())
            words.push_back(std::move(word));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }

    std::vector<JobListing> kept;
    if (auto const* data = list_member(*answer, "data")) {
        for (auto const& hit : *data) {
            JobListing listing { text_of(hit, "title"), text_of(hit, "company_name"), text_of(hit, "location"),
                text_of(hit, "url"), clean_listing_text(text_of(hit, "description")), "Arbeitnow" };
            auto haystack = unicode::to_lower(listing.title + " " + listing.company + " " + listing.description);
            // Every word must occur as a substring of the lowercased title, company and
            // description. With no words, all_of is true and every listing passes this step.
            bool matches = std::all_of(
                words.begin(), words.end(), [&](auto const& word) { return haystack.find(word) != std::string::npos; });
            // A non-empty place must also occur in the lowercased listing location.
            if (matches && !place.empty())
                matches = unicode::to_lower(listing.location).find(place) != std::string::npos;
            if (matches)
                kept.push_back(std::move(listing));
        }
    }
    // Pages of 50 are cut from the filtered list, with the offset computed in 64 bits. Page 3
    // skips 100, so 120 kept listings give the last 20 and 90 give an empty page.
    std::uint64_t skip = (std::uint64_t(std::max<std::uint32_t>(search.page, 1)) - 1) * 50;
    if (skip >= kept.size())
        return std::vector<JobListing> {};
    auto first = kept.begin() + std::ptrdiff_t(skip);
    auto last = first + std::min<std::ptrdiff_t>(50, kept.end() - first);
    return std::vector<JobListing>(std::make_move_iterator(first), std::make_move_iterator(last));
}

}

Json JobListing::to_json() const
{
    Json object = Json::object();
    object["title"] = title;
    object["company"] = company;
    object["location"] = location;
    object["url"] = url;
    object["description"] = description;
    object["source"] = source;
    return object;
}

Json listings_to_json(std::vector<JobListing> const& listings)
{
    Json list = Json::array();
    for (auto const& listing : listings)
        list.push_back(listing.to_json());
    return list;
}

std::expected<std::vector<JobListing>, std::string> search_jobs_online(
    SearchRequest const& search, SearchOptions const& options)
{
    // Names are compared exactly, so case matters. Any other name, the empty one included, falls
    // through to Arbeitnow, the only service here that needs no credentials.
    if (search.source == "adzuna")
        return search_adzuna(search, options);
    if (search.source == "jooble")
        return search_jooble(search, options);
    if (search.source == "jsearch")
        return search_jsearch(search, options);
    if (search.source == "careerjet")
        return search_careerjet(search, options);
    return search_arbeitnow(search, options);
}

std::string clean_listing_text(std::string_view text)
{
    // Tags go first: each character from a '<' up to the next '>' is dropped, both brackets
    // included.
    std::string out;
    out.reserve(text.size());
    bool in_tag = false;
    for (char c : text) {
        if (c == '<') {
            in_tag = true;
            continue;
        }
        if (c == '>') {
            in_tag = false;
            continue;
        }
        if (!in_tag)
            out += c;
    }
    static constexpr std::pair<std::string_view, std::string_view> references[] = {
        { "&nbsp;", " " },
        { "&amp;", "&" },
        { "&lt;", "<" },
        { "&gt;", ">" },
        { "&#39;", "'" },
    };
    // Each entry rescans the whole text once, copying the parts between matches, plus the
    // replacement, into a new string. Matches never overlap because the search resumes after each
    // one.
    for (auto const& [from, to] : references) {
        std::string replaced;
        std::size_t position = 0;
        while (true) {
            auto found = out.find(from, position);
            if (found == std::string::npos)
                break;
            replaced.append(out, position, found - position).append(to);
            position = found + from.size();
        }
        replaced.append(out, position);
        out = std::move(replaced);
    }
    return out;
}

// Keeps only letters, digits and - . _ ~ as they are. A space becomes %20 rather than +, and every
// other byte, each byte of a multibyte character included, becomes % followed by two uppercase hex
// digits, so "&" gives "%26".
std::string url_encode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            // The high four bits and then the low four bits each pick one digit from hex.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}
