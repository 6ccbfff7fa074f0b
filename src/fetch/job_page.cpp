/*
 * Turns the address of a job ad into plain ad text, or into a German message for the user.
 * fetch_job_url checks the scheme and sends one GET through an http::Client that carries a browser
 * user agent and language. It then refuses any non-2xx status, any unreadable body and any
 * challenge page. What remains is tried first as a structured JobPosting block and then as the
 * page's visible text. Every success passes through truncate_chars, and is_challenge_page also
 * stands alone for other callers.
 */
#include "fetch/job_page.h"

#include "core/unicode.h"
#include "fetch/ad_text.h"
#include "fetch/http.h"

namespace merovant::fetch {

namespace {

constexpr std::string_view bot_wall_message
    = "Diese Seite ist durch einen Bot-Schutz (z. B. Cloudflare) geschützt und lässt sich nicht automatisch lesen. "
      "Bitte öffne sie mit \u201e\u2197 Im Browser\" und kopiere den Text von Hand ins Feld.";

// This is a plain substring search, so every marker must already be lower case to match the
// lowered page.
bool contains_any(std::string_view text, std::initializer_list<std::string_view> markers)
{
    for (auto marker : markers) {
        if (text.find(marker) != std::string_view::npos)
            return true;
    }
    return false;
}

}

std::string no_ad_text_error()
{
    return "Konnte keinen Anzeigentext finden — die Seite lädt den Inhalt vermutlich erst per JavaScript oder "
           "verlangt einen Login. Bitte den Text von Hand einfügen.";
}

bool is_challenge_page(std::string_view page)
{
    // The page is lowered once, so each lower-case marker matches whatever case the page uses.
    auto lower = unicode::to_lower(page);
    // A single one of these markers is enough to mark a challenge page.
    if (contains_any(lower,
            { "cf_el.dataset.sitekey", "cf-browser-verification", "/cdn-cgi/challenge-platform", "challenge-platform",
                "_cf_chl_opt", "cf_chl_", "attention required! | cloudflare" }))
        return true;
    bool waiting = contains_any(lower,
        { "verification required", "verifizierung erforderlich", "just a moment", "checking your browser",
            "checking if the site connection is secure" });
    bool robot = contains_any(lower,
        { "unusual traffic", "ungewöhnlichen datenverkehr", "ungewoehnlichen datenverkehr", "kein roboter",
            "not a robot", "enable javascript and cookies", "sitekey" });
    // The softer phrases count only together: a waiting phrase also needs a robot or script hint,
    // so an ad that merely mentions verification is not refused.
    return waiting && robot;
}

std::string truncate_chars(std::string_view text)
{
    return std::string(unicode::prefix_code_points(text, maximum_ad_characters));
}

std::expected<std::string, std::string> fetch_job_url(std::string_view raw_url, FetchOptions const& options)
{
    std::string url(unicode::trim(raw_url));
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return std::unexpected("Bitte einen vollständigen Link mit https:// angeben.");

    http::ClientOptions client_options;
    client_options.user_agent = std::string(browser_user_agent);
    client_options.total_timeout = options.total_timeout;
    auto client = http::Client::create(client_options);
    if (!client)
        return std::unexpected("Verbindungsfehler: " + client.error().to_string());

    http::Request request;
    request.url = url;
    request.headers.emplace_back("Accept-Language", std::string(accept_language));
    auto response = client->send(request);
    if (!response)
        return std::unexpected("Seite nicht erreichbar: " + response.error().to_string());
    // Any status outside 200 to 299 becomes a message with its standard phrase. For example, 403
    // shows as "403 Forbidden".
    if (response->status < 200 || response->status > 299)
        return std::unexpected("Die Seite antwortete mit Status " + http::status_text(response->status)
            + " — evtl. nur mit Login erreichbar.");
    auto page = response->text();
    if (!page)
        return std::unexpected("Antwort nicht lesbar: " + page.error().to_string());

    if (is_challenge_page(*page))
        return std::unexpected(std::string(bot_wall_message));
    // A structured posting is taken only with more than 80 letters or digits, so a bare title
    // falls through to the page text. The page text in turn needs more than 79, that is at least
    // 80.
    if (auto posting = extract_job_posting_ld_json(*page); posting && unicode::count_alphanumeric(*posting) > 80)
        return truncate_chars(*posting);
    auto text = page_text_from_html(*page);
    if (unicode::count_alphanumeric(text) > 79)
        return truncate_chars(text);
    return std::unexpected(no_ad_text_error());
}

}
