#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The small HTTP client that every online service of the program uses, over libcurl.
// A client is built per call and does blocking transfers on the calling thread. It speaks
// http and https only (for the first request and for every redirect), follows at most ten
// redirects, accepts compressed answers, takes its proxies from the environment and keeps
// no cookies. Nothing it sends or receives is ever logged.
namespace merovant::http {

// Prepares libcurl for the whole process. Must run before a second thread starts; the
// client calls it as well, so a forgotten call only costs the thread-safety guarantee.
void global_init();

// An error as the page and the users see it: the client's text ("error sending request
// for url (…)") and the chain of its underlying causes, outermost first.
struct Error {
    std::string text;
    std::vector<std::string> causes;

    // The text followed by each cause behind ": ".
    std::string to_string() const;
    // The text followed by each cause behind `separator`.
    std::string joined(std::string_view separator) const;
};

enum class Method {
    Get,
    Post,
};

// Whether a header may go along when a redirect leads to another origin (scheme, host
// and port). Credentials are bound to the service they were given for.
enum class HeaderScope {
    AnyOrigin,
    SameOrigin,
};

struct Header {
    Header(std::string name, std::string value, HeaderScope scope = HeaderScope::AnyOrigin)
        : name(std::move(name))
        , value(std::move(value))
        , scope(scope)
    {
    }

    std::string name;
    std::string value;
    HeaderScope scope;
};

enum class RedirectPolicy {
    // Follow up to ten redirects; headers bound to the origin stay behind when one leaves it.
    Follow,
    // Follow only redirects within the same origin; any other redirect is the answer.
    SameOriginOnly,
};

// Secrets that a service carries in its address, hidden as "***" in every address that
// an error text shows.
struct Redaction {
    std::vector<std::string> query_keys;
    // Everything after this path prefix (for example a key as the last segment) is hidden.
    std::optional<std::string> path_prefix;
};

struct ClientOptions {
    std::optional<std::string> user_agent;
    // The whole exchange, from connecting until the body has been read, redirects included.
    std::optional<std::chrono::milliseconds> total_timeout;
    RedirectPolicy redirects = RedirectPolicy::Follow;
    // Larger answers fail as unreadable instead of filling the memory.
    std::size_t maximum_body_bytes = 32 * 1024 * 1024;
};

struct Request {
    Method method = Method::Get;
    std::string url;
    std::vector<Header> headers;
    std::string body;
    Redaction redaction;
};

struct Response {
    unsigned status = 0;
    std::string final_url;
    // The raw body bytes, or the reason why the body could not be read completely.
    std::expected<std::string, Error> body;

    // The body decoded as UTF-8, invalid sequences replaced by U+FFFD.
    std::expected<std::string, Error> text() const;
};

class Client {
public:
    [[nodiscard]] static std::expected<Client, Error> create(ClientOptions = {});

    Client(Client&&) noexcept;
    Client& operator=(Client&&) noexcept;
    ~Client();

    // Fails when the request could not be sent or no answer head arrived; a failure while
    // reading the body is reported in `Response::body`, so the status is still known.
    [[nodiscard]] std::expected<Response, Error> send(Request const&);

private:
    struct State;
    explicit Client(std::unique_ptr<State>);
    std::unique_ptr<State> m_state;
};

// "404 Not Found"; "<unknown status code>" stands in for a code without a standard phrase.
[[nodiscard]] std::string status_text(unsigned status);

// Whether a header name is an HTTP token and its value holds no CR, LF or NUL.
[[nodiscard]] bool is_valid_header_name(std::string_view);
[[nodiscard]] bool is_valid_header_value(std::string_view);

// The address with the secrets of `redaction` replaced by "***".
[[nodiscard]] std::string redact_url(std::string_view url, Redaction const&);

// RFC 4648 Base64 with padding.
[[nodiscard]] std::string base64_encode(std::string_view bytes);

// The value of an "Authorization" header for HTTP basic authentication (RFC 7617).
[[nodiscard]] std::string basic_authorization(std::string_view user, std::string_view password);

}
