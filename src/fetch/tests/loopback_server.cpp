#include "fetch/tests/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace merovant::testing {

namespace {

// ASCII only, so header names with non-ASCII bytes compare byte for byte.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool send_all(int socket, std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a peer that already hung up into an error return instead of a SIGPIPE
        // that would kill the test process. The loop resends after partial writes.
        auto sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data.remove_prefix(std::size_t(sent));
    }
    return true;
}

}

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (auto const& [key, value] : headers) {
        if (same_name(key, name))
            return value;
    }
    return std::nullopt;
}

std::size_t RecordedRequest::header_count(std::string_view name) const
{
    // Counts repeats too, for example two "Accept" lines give 2, which header() cannot show.
    return std::size_t(
        std::count_if(headers.begin(), headers.end(), [&](auto const& entry) { return same_name(entry.first, name); }));
}

unsigned short unused_port()
{
    // Binding with port 0 lets the kernel pick a free port, which is read back and then released.
    // Another process may take it before the test uses it.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

std::string closed_address() { return "http://127.0.0.1:" + std::to_string(unused_port()); }

Reply redirect_to(std::string location, unsigned status)
{
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

LoopbackServer::LoopbackServer(Handler handler)
    : m_handler(std::move(handler))
{
    // Port 0 again lets the kernel choose, so parallel test servers never collide. The acceptor
    // thread starts last, after m_port and the listener are ready.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        throw std::runtime_error("socket");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 64) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        // Set under the lock, so that a stalled reply cannot miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The acceptor is joined before the listener is closed, so its poll never runs on a closed
    // descriptor.
    m_acceptor.join();
    ::close(m_listener);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (auto& connection : connections)
        connection.join();
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

RecordedRequest LoopbackServer::last_request() const
{
    std::lock_guard lock(m_mutex);
    // With no request yet, this returns an empty RecordedRequest, so a test reading a field sees
    // empty strings instead of failing.
    return m_requests.empty() ? RecordedRequest {} : m_requests.back();
}

bool LoopbackServer::pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // wait_for returns the predicate's value, true once stopping, so true means cut short and is
    // inverted here. A one-hour until_stopped stall thus ends at destruction.
    return !m_wake.wait_for(lock, duration, [this] { return m_stopping.load(); });
}

void LoopbackServer::accept_loop()
{
    while (!m_stopping) {
        pollfd waiting { m_listener, POLLIN, 0 };
        // The 20 ms timeout bounds how long m_stopping can go unchecked, so destruction never
        // waits on a client that never connects.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        std::lock_guard lock(m_mutex);
        // Added under the lock because the destructor takes m_connections over under the same
        // lock.
        m_connections.emplace_back([this, socket] {
            serve(socket);
            ::close(socket);
        });
    }
}

void LoopbackServer::serve(int socket)
{
    std::string data;
    auto receive_more = [&]() {
        while (!m_stopping) {
            pollfd waiting { socket, POLLIN, 0 };
            // Polls instead of blocking in recv, so a client that sends nothing cannot keep the
            // thread alive past the server's stop. Returns false on stop, close or error.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            char buffer[16384];
            auto received = ::recv(socket, buffer, sizeof buffer, 0);
            if (received <= 0)
                return false;
            data.append(buffer, std::size_t(received));
            return true;
        }
        return false;
    };

    std::size_t head_end;
    // Reads until the blank line that ends the head. Later bytes stay in data and count toward the
    // body.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        if (!receive_more())
            return;
    }
    RecordedRequest request;
    std::string_view head(data.data(), head_end);
    auto line_end = head.find("\r\n");
    auto request_line = head.substr(0, line_end);
    auto first_blank = request_line.find(' ');
    // Example: "GET /a?b=1 HTTP/1.1" gives method GET, target /a?b=1, path /a and query b=1.
    auto second_blank = request_line.find(' ', first_blank + 1);
    request.method = std::string(request_line.substr(0, first_blank));
    request.target = std::string(request_line.substr(first_blank + 1, second_blank - first_blank - 1));
    auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    std::size_t content_length = 0;
    if (line_end != std::string_view::npos) {
        auto rest = head.substr(line_end + 2);
        while (!rest.empty()) {
            auto end = rest.find("\r\n");
            auto line = rest.substr(0, end);
            auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                std::string name(line.substr(0, colon));
                auto value = line.substr(colon + 1);
                // Only leading blanks are removed; trailing ones stay part of the recorded value.
                while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                    value.remove_prefix(1);
                if (same_name(name, "content-length"))
                    content_length = std::stoul(std::string(value));
                request.headers.emplace_back(std::move(name), std::string(value));
            }
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 2);
        }
    }
    auto body_start = head_end + 4;
    // Waits for exactly Content-Length body bytes. A missing header means an empty body.
    while (data.size() < body_start + content_length) {
        if (!receive_more())
            return;
    }
    request.body = data.substr(body_start, content_length);
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the handler runs, so requests() shows the request even while its reply
        // is still stalled.
        m_requests.push_back(request);
    }

    Reply reply = m_handler(request);
    if (reply.raw) {
        // A raw reply goes out verbatim, with no status line or headers added.
        send_all(socket, *reply.raw);
        return;
    }
    if (reply.stall_before_head.count() > 0 && !pause(reply.stall_before_head))
        return;
    // The reason phrase is always "Scripted", whatever the status.
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
    bool has_length = false;
    for (auto const& [name, value] : reply.headers) {
        answer += name + ": " + value + "\r\n";
        has_length = has_length || same_name(name, "content-length");
    }
    // A Content-Length from the handler is kept as given, so a test can announce a length that
    // differs from the body.
    if (!has_length)
        answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // Connection: close means each request gets its own connection and thread.
    answer += "Connection: close\r\n\r\n";
    if (!send_all(socket, answer))
        return;
    if (reply.stall_after_head.count() > 0 && !pause(reply.stall_after_head))
        return;
    // Shutting down the write side marks the end of the body for the client before the socket is
    // closed.
    send_all(socket, reply.body);
    ::shutdown(socket, SHUT_WR);
}

}
