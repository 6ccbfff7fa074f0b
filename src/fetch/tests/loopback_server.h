#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for the tests of the online services: it records
// every request and answers each with what the test's handler scripts, one connection per
// request.
namespace merovant::testing {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without regard to ASCII case.
    std::optional<std::string> header(std::string_view name) const;
    std::size_t header_count(std::string_view name) const;
};

struct Reply {
    unsigned status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds stall_before_head { 0 };
    std::chrono::milliseconds stall_after_head { 0 };
    // Sent as the whole answer instead of the fields above, when set.
    std::optional<std::string> raw;
};

Reply redirect_to(std::string location, unsigned status = 302);

// A port on 127.0.0.1 that was free a moment ago and has nothing listening on it, for
// tests of a service that cannot be reached.
unsigned short unused_port();
// "http://127.0.0.1:<unused port>"
std::string closed_address();

class LoopbackServer {
public:
    using Handler = std::function<Reply(RecordedRequest const&)>;

    explicit LoopbackServer(Handler);
    ~LoopbackServer();
    LoopbackServer(LoopbackServer const&) = delete;
    LoopbackServer& operator=(LoopbackServer const&) = delete;

    unsigned short port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string base() const;
    std::vector<RecordedRequest> requests() const;
    RecordedRequest last_request() const;

private:
    void accept_loop();
    void serve(int socket);
    // Waits, unless the server is going away; false when it is.
    bool pause(std::chrono::milliseconds);

    Handler m_handler;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping { false };
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<RecordedRequest> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}

namespace merovant::testing {

inline Reply reply(
    unsigned status, std::string body = {}, std::vector<std::pair<std::string, std::string>> headers = {})
{
    Reply answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

// A stall that ends only when the server stops, so that the client's time limit always
// comes first, however slowly a busy machine runs the test.
inline constexpr std::chrono::milliseconds until_stopped = std::chrono::hours(1);

inline Reply stalled(std::string body, std::chrono::milliseconds before, std::chrono::milliseconds after)
{
    Reply answer = reply(200, std::move(body));
    answer.stall_before_head = before;
    answer.stall_after_head = after;
    return answer;
}

}
