/*
 * Sends HTTP requests through one reused libcurl easy handle and follows redirects itself, so each
 * hop's origin is checked and same-origin headers are dropped once a request leaves its first
 * origin. Client::create initialises libcurl once per process and owns the handle in State. Each
 * pass of send resets and configures the handle, gathers the head and body into a Transfer through
 * the two callbacks, and then returns, refuses or moves on to the redirect target. Failures are
 * Error values: a leading text and causes joined after it. Free functions check header names and
 * values, redact secrets from URLs shown in messages, name status codes and build Basic
 * authorisation values.
 */
#include "fetch/http.h"

#include "core/unicode.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace merovant::http {

void global_init()
{
    // The once flag makes curl_global_init run a single time, however many clients are created and
    // from whichever threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Error::joined(std::string_view separator) const
{
    // Text first, then each cause after the separator: "error sending request" with the cause
    // "operation timed out" gives "error sending request: operation timed out"; with no causes,
    // the text alone.
    std::string out = text;
    for (auto const& cause : causes) {
        out += separator;
        out += cause;
    }
    return out;
}

std::string Error::to_string() const { return joined(": "); }

std::expected<std::string, Error> Response::text() const
{
    // A body that failed to arrive passes its error on; otherwise the bytes go through
    // unicode::repair_utf8 before being returned as text.
    if (!body)
        return std::unexpected(body.error());
    return unicode::repair_utf8(*body);
}

namespace {

bool is_token_character(char c)
{
    // Letters, digits and the listed punctuation make up a header name for is_valid_header_name,
    // so a name holding a blank, a colon or a control character is refused.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    // Only ASCII letters fold; other bytes compare as they are. The sizes are compared first, so
    // std::equal never reads past b.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(Origin const&) const = default;
};

// The scheme of an address, when it begins with one ("name:" with a letter first).
std::optional<std::string> scheme_of(std::string_view url)
{
    // A colon at 0 would mean an empty scheme. "/x" and "//h:8080/x" give none, but "host:8080/x"
    // gives "host", which parse_origin then refuses.
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    auto first = url[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return std::nullopt;
    std::string scheme;
    for (auto c : url.substr(0, colon)) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+'
            || c == '-' || c == '.';
        if (!allowed)
            return std::nullopt;
        scheme += ascii_lower(c);
    }
    return scheme;
}

// Reads the origin of an http or https address. Every other address is refused, so
// libcurl never reads files or speaks another protocol for a page or a redirect.
std::expected<Origin, std::string> parse_origin(std::string const& url)
{
    // The scheme is checked before libcurl parses the address, so a relative address and a non-web
    // scheme each get their own message.
    auto scheme = scheme_of(url);
    if (!scheme)
        return std::unexpected("relative URL without a base");
    if (*scheme != "http" && *scheme != "https")
        return std::unexpected("URL scheme is not allowed");
    // The parsed-URL handle is freed by curl_url_cleanup on every return path.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle)
        return std::unexpected("out of memory");
    if (auto rc = curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
        return std::unexpected(curl_url_strerror(rc));
    Origin origin;
    // An absent or unreadable part becomes an empty string; the string libcurl allocates is copied
    // and then freed with curl_free.
    auto part = [&](CURLUPart which, unsigned flags) -> std::string {
        char* value = nullptr;
        if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK || !value)
            return {};
        std::string text(value);
        curl_free(value);
        return text;
    };
    origin.scheme = part(CURLUPART_SCHEME, 0);
    origin.host = part(CURLUPART_HOST, 0);
    origin.port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (origin.host.empty())
        return std::unexpected("empty host");
    return origin;
}

bool is_redirect(long status)
{
    // The statuses whose target send follows; 300 and 304 are not among them, so such a response
    // is returned as it came.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Per-hop state the callbacks fill. head_status is the status of the latest head seen;
// head_complete says a final head (status 200 or more) reached its empty line, which send uses to
// tell a failure inside the body from one before any answer.
struct Transfer {
    std::string body;
    std::size_t maximum_body_bytes = 0;
    bool body_too_large = false;
    long head_status = 0;
    bool head_complete = false;
};

std::size_t on_header(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    std::string_view line(buffer, size * count);
    // A status line starts a new head: "HTTP/1.1 404 Not Found" gives 404 from the three
    // characters after the first blank; with no blank the status is 0.
    if (line.starts_with("HTTP/")) {
        transfer.head_complete = false;
        auto blank = line.find(' ');
        transfer.head_status
            = blank == std::string_view::npos ? 0 : std::atol(std::string(line.substr(blank + 1, 3)).c_str());
    } else if (line == "\r\n" || line == "\n") {
        // An interim answer (100 Continue and the like) is followed by the real one.
        if (transfer.head_status >= 200)
            transfer.head_complete = true;
    }
    // Returning the full count tells libcurl to go on with the transfer.
    return size * count;
}

std::size_t on_body(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    auto bytes = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole. Returning 0, fewer bytes
    // than given, makes libcurl abort the transfer with a write error, which send reports as a
    // body that is too large.
    if (transfer.body.size() + bytes > transfer.maximum_body_bytes) {
        transfer.body_too_large = true;
        return 0;
    }
    transfer.body.append(buffer, bytes);
    return bytes;
}

std::string detail_of(CURLcode rc, char const* error_buffer)
{
    // libcurl's own message when it wrote one into the error buffer, else the generic text for the
    // code.
    if (error_buffer && *error_buffer)
        return error_buffer;
    return curl_easy_strerror(rc);
}

std::string network_cause(CURLcode rc, char const* error_buffer)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "dns error: " + detail_of(rc, error_buffer);
    case CURLE_COULDNT_CONNECT:
        return "tcp connect error: " + detail_of(rc, error_buffer);
    case CURLE_OPERATION_TIMEDOUT:
        return "operation timed out";
    default:
        return detail_of(rc, error_buffer);
    }
}

std::string size_text(std::size_t bytes)
{
    // Whole mebibytes read as MiB: 5242880 gives "5 MiB", 5000000 gives "5000000 bytes", 0 gives
    // "0 MiB".
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Owns a curl_slist and frees it on scope exit. A failed append keeps the old list, so only that
// line is lost. CURLOPT_HTTPHEADER stores the pointer, so the list must outlive the transfer that
// uses it.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool append(std::string const& line)
    {
        auto* grown = curl_slist_append(list, line.c_str());
        if (!grown)
            return false;
        list = grown;
        return true;
    }
};

}

// The one easy handle, reused for every hop of every request so libcurl can keep its connections;
// it is cleaned up together with the client.
struct Client::State {
    CURL* easy = nullptr;
    ClientOptions options;
    ~State()
    {
        if (easy)
            curl_easy_cleanup(easy);
    }
};

Client::Client(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;
Client::~Client() = default;

std::expected<Client, Error> Client::create(ClientOptions options)
{
    global_init();
    auto state = std::make_unique<State>();
    state->easy = curl_easy_init();
    if (!state->easy)
        return std::unexpected(Error { "builder error", { "the HTTP library could not be initialised" } });
    state->options = std::move(options);
    return Client(std::move(state));
}

std::expected<Response, Error> Client::send(Request const& request)
{
    auto const& options = m_state->options;
    CURL* easy = m_state->easy;

    // Every header is checked before anything is sent, so a bad header never leaves a half-made
    // request.
    for (auto const& header : request.headers) {
        if (!is_valid_header_name(header.name))
            return std::unexpected(Error { "builder error", { "invalid HTTP header name" } });
        if (!is_valid_header_value(header.value))
            return std::unexpected(Error { "builder error", { "failed to parse header value" } });
    }

    // A URL appears in an error only after redact_url has hidden the secrets the request names.
    auto shown = [&](std::string const& url) { return " for url (" + redact_url(url, request.redaction) + ")"; };

    // One deadline covers all hops: each hop gets only the time left of the total.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (options.total_timeout)
        deadline = std::chrono::steady_clock::now() + *options.total_timeout;

    auto first = parse_origin(request.url);
    if (!first) {
        // The message carries the redacted URL only when the address has a scheme.
        auto text = scheme_of(request.url) ? "builder error" + shown(request.url) : std::string("builder error");
        return std::unexpected(Error { std::move(text), { first.error() } });
    }
    Origin const first_origin = *first;

    std::string url = request.url;
    Method method = request.method;
    // Only a POST sends a body; a redirect that turns it into a GET clears this.
    bool send_body = method == Method::Post;
    // Once any hop leaves the first origin this stays true, even if a later hop comes back.
    bool left_origin = false;

    for (int redirects = 0;; ++redirects) {
        // Reset clears the previous hop's options while libcurl keeps its live connections and
        // caches.
        curl_easy_reset(easy);
        Transfer transfer;
        transfer.maximum_body_bytes = options.maximum_body_bytes;
        char error_buffer[CURL_ERROR_SIZE] = {};

        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are followed by the loop below, not by libcurl, so each hop's origin is
        // checked and its headers filtered.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Timeouts then work without signals, which matters when other threads are running.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // An empty string offers every encoding libcurl supports and has it decode the body, so
        // the size limit counts decoded bytes.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // A proxy's answer to CONNECT does not reach on_header, so head_status stays the server's.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        if (options.user_agent)
            curl_easy_setopt(easy, CURLOPT_USERAGENT, options.user_agent->c_str());

        auto origin = parse_origin(url);
        // libcurl honours only the lower-case http_proxy, a guard meant for CGI programs;
        // a desktop program takes the upper-case variable as well.
        if (origin && origin->scheme == "http") {
            char const* lower = std::getenv("http_proxy");
            char const* upper = std::getenv("HTTP_PROXY");
            if ((!lower || !*lower) && upper && *upper)
                curl_easy_setopt(easy, CURLOPT_PROXY, upper);
        }

        if (deadline) {
            auto remaining
                = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            // With 1500 ms left the hop gets a 1500 ms timeout; at zero or below no hop is tried.
            if (remaining.count() <= 0)
                return std::unexpected(Error { "error sending request" + shown(url), { "operation timed out" } });
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(remaining.count()));
        }

        HeaderList headers;
        bool has_content_type = false;
        for (auto const& header : request.headers) {
            // Headers scoped to the first origin are not sent once a hop has left it.
            if (left_origin && header.scope == HeaderScope::SameOrigin)
                continue;
            bool is_content_type = equals_ignoring_ascii_case(header.name, "content-type");
            if (is_content_type && !send_body)
                continue;
            has_content_type = has_content_type || is_content_type;
            // libcurl drops a header written "Name:" with nothing behind it; "Name;" sends it empty.
            headers.append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
        }
        // "Expect:" with nothing behind it removes the Expect header libcurl may add to a POST.
        headers.append("Expect:");
        // An empty "Content-Type:" removes the form type libcurl would give a POST by default.
        if (send_body && !has_content_type)
            headers.append("Content-Type:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);

        if (send_body) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            // libcurl reads the body from request.body itself, which stays alive for the whole
            // call.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }

        auto rc = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // After a failed transfer libcurl may report no status; the head seen by on_header then
        // stands in.
        if (status == 0)
            status = transfer.head_status;

        std::optional<std::string> location;
        // Only a completed redirect yields a target. CURLINFO_REDIRECT_URL gives the address
        // libcurl resolved from Location against the current one; the string belongs to the
        // handle, so it is copied before the reset.
        if (char* target = nullptr; rc == CURLE_OK && is_redirect(status)
            && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target)
            location = target;
        // The handle keeps its connections for the next hop but must not keep pointers to
        // this hop's buffers and header list once they go away.
        curl_easy_reset(easy);

        if (rc != CURLE_OK) {
            // A final head has arrived, so the answer is returned with its status and the body's
            // failure: the size limit or a network cause.
            if (transfer.head_complete && !is_redirect(status)) {
                std::string cause = transfer.body_too_large
                    ? "response body is larger than " + size_text(options.maximum_body_bytes)
                    : network_cause(rc, error_buffer);
                return Response { unsigned(status), url,
                    std::unexpected(Error { "error decoding response body", { cause } }) };
            }
            return std::unexpected(Error { "error sending request" + shown(url), { network_cause(rc, error_buffer) } });
        }

        // No target means a final answer, and that includes a redirect status without a Location.
        if (!location)
            return Response { unsigned(status), url, std::move(transfer.body) };

        std::string next = std::move(*location);
        auto next_origin = parse_origin(next);
        // Under SameOriginOnly, a target on another origin or one that cannot be read is not
        // followed: the redirect answer itself is returned.
        if (options.redirects == RedirectPolicy::SameOriginOnly && (!next_origin || *next_origin != first_origin))
            return Response { unsigned(status), url, std::move(transfer.body) };
        // Ten redirects are followed; the eleventh target gives this error.
        if (redirects >= 10)
            return std::unexpected(Error { "error following redirect" + shown(url), { "too many redirects" } });
        if (!next_origin)
            return std::unexpected(Error { "error following redirect" + shown(url), { next_origin.error() } });

        // A redirect that is not 307 or 308 turns a posting into a plain fetch of the new address.
        if (method == Method::Post && status != 307 && status != 308) {
            method = Method::Get;
            send_body = false;
        }
        // Compared with the first origin, not the previous hop's.
        if (*next_origin != first_origin)
            left_origin = true;
        url = std::move(next);
    }
}

std::string status_text(unsigned status)
{
    // The status and its phrase: 404 gives "404 Not Found"; 299 is not listed and gives "299
    // <unknown status code>".
    static constexpr std::pair<unsigned, std::string_view> phrases[] = {
        { 100, "Continue" },
        { 101, "Switching Protocols" },
        { 102, "Processing" },
        { 103, "Early Hints" },
        { 200, "OK" },
        { 201, "Created" },
        { 202, "Accepted" },
        { 203, "Non-Authoritative Information" },
        { 204, "No Content" },
        { 205, "Reset Content" },
        { 206, "Partial Content" },
        { 207, "Multi-Status" },
        { 208, "Already Reported" },
        { 226, "IM Used" },
        { 300, "Multiple Choices" },
        { 301, "Moved Permanently" },
        { 302, "Found" },
        { 303, "See Other" },
        { 304, "Not Modified" },
        { 305, "Use Proxy" },
        { 307, "Temporary Redirect" },
        { 308, "Permanent Redirect" },
        { 400, "Bad Request" },
        { 401, "Unauthorized" },
        { 402, "Payment Required" },
        { 403, "Forbidden" },
        { 404, "Not Found" },
        { 405, "Method Not Allowed" },
        { 406, "Not Acceptable" },
        { 407, "Proxy Authentication Required" },
        { 408, "Request Timeout" },
        { 409, "Conflict" },
        { 410, "Gone" },
        { 411, "Length Required" },
        { 412, "Precondition Failed" },
        { 413, "Payload Too Large" },
        { 414, "URI Too Long" },
        { 415, "Unsupported Media Type" },
        { 416, "Range Not Satisfiable" },
        { 417, "Expectation Failed" },
        { 418, "I'm a teapot" },
        { 421, "Misdirected Request" },
        { 422, "Unprocessable Entity" },
        { 423, "Locked" },
        { 424, "Failed Dependency" },
        { 425, "Too Early" },
        { 426, "Upgrade Required" },
        { 428, "Precondition Required" },
        { 429, "Too Many Requests" },
        { 431, "Request Header Fields Too Large" },
        { 451, "Unavailable For Legal Reasons" },
        { 500, "Internal Server Error" },
        { 501, "Not Implemented" },
        { 502, "Bad Gateway" },
        { 503, "Service Unavailable" },
        { 504, "Gateway Timeout" },
        { 505, "HTTP Version Not Supported" },
        { 506, "Variant Also Negotiates" },
        { 507, "Insufficient Storage" },
        { 508, "Loop Detected" },
        { 510, "Not Extended" },
        { 511, "Network Authentication Required" },
    };
    for (auto const& [code, phrase] : phrases) {
        if (code == status)
            return std::to_string(status) + " " + std::string(phrase);
    }
    return std::to_string(status) + " <unknown status code>";
}

bool is_valid_header_name(std::string_view name)
{
    // An empty name is refused, as is any name with a character outside the token set.
    return !name.empty() && std::all_of(name.begin(), name.end(), is_token_character);
}

bool is_valid_header_value(std::string_view value)
{
    // The length 3 keeps the NUL in the set; a bare literal would end at it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string redact_url(std::string_view url, Redaction const& redaction)
{
    // The fragment is split off first, then the query, so a '?' inside a fragment is never read as
    // a query.
    auto fragment_at = url.find('#');
    auto fragment = fragment_at == std::string_view::npos ? std::string_view() : url.substr(fragment_at);
    auto rest = url.substr(0, fragment_at);
    auto query_at = rest.find('?');
    auto before_query = rest.substr(0, query_at);
    auto query = query_at == std::string_view::npos ? std::string_view() : rest.substr(query_at + 1);

    std::string out;
    if (redaction.path_prefix) {
        auto authority_at = before_query.find("://");
        auto path_at = authority_at == std::string_view::npos ? 0 : before_query.find('/', authority_at + 3);
        if (path_at != std::string_view::npos && before_query.substr(path_at).starts_with(*redaction.path_prefix)
            && before_query.size() > path_at + redaction.path_prefix->size()) {
            // Whatever follows the secret may still hold part of it: nothing of it is shown.
            out.append(before_query.substr(0, path_at + redaction.path_prefix->size()));
            out += "***";
            return out;
        } else {
            out.append(before_query);
        }
    } else {
        out.append(before_query);
    }

    if (query_at != std::string_view::npos) {
        out += '?';
        bool first = true;
        while (true) {
            auto amp = query.find('&');
            auto pair = query.substr(0, amp);
            if (!first)
                out += '&';
            first = false;
            auto equals = pair.find('=');
            auto key = pair.substr(0, equals);
            // Keys compare exactly and case-sensitively: "?token=abc&page=2" with the key "token"
            // gives "?token=***&page=2", and a bare "?token" gives "?token=***".
            if (std::find(redaction.query_keys.begin(), redaction.query_keys.end(), key) != redaction.query_keys.end())
                out.append(key).append("=***");
            else
                out.append(pair);
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
    }
    out.append(fragment);
    return out;
}

std::string base64_encode(std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // (n + 2) / 3 * 4 is the exact length of the output, padding included.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned value = (unsigned(std::uint8_t(bytes[i])) << 16) | (unsigned(std::uint8_t(bytes[i + 1])) << 8)
            | unsigned(std::uint8_t(bytes[i + 2]));
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += alphabet[value & 63];
    }
    // One byte left gives two characters and "==" ("M" gives "TQ=="); two give three and "=".
    // Three bytes "Man" give "TWFu" in the loop.
    auto left = bytes.size() - i;
    if (left == 1) {
        unsigned value = unsigned(std::uint8_t(bytes[i])) << 16;
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += "==";
    } else if (left == 2) {
        unsigned value = (unsigned(std::uint8_t(bytes[i])) << 16) | (unsigned(std::uint8_t(bytes[i + 1])) << 8);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string basic_authorization(std::string_view user, std::string_view password)
{
    std::string credentials;
    // User and password joined by a colon: "a" and "b" give "Basic YTpi".
    credentials.append(user).append(":").append(password);
    return "Basic " + base64_encode(credentials);
}

}
