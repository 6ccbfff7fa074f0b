/*
 * Keeps later starts of the program from opening a second window and lets them bring the running
 * window to the front. `InstanceClaim::take` holds an exclusive `flock` on the lock file. The
 * holder then calls `listen`, which serves a Unix socket beside that file on the main context. A
 * later start finds the lock taken and calls `ask_running_instance_to_present` with the id from
 * `startup_notification_id`. Each exchange is one line each way: "present", optionally followed by
 * a space and the id, is answered with "ok".
 */
#include "platform/gtk/single_instance.h"

#include "core/files.h"

#include <gio/gunixsocketaddress.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace merovant::platform::gtk {

namespace {

constexpr char present_request[] = "present";
constexpr char presented_answer[] = "ok";
// How long a later start waits for the running program to answer.
constexpr guint answer_timeout_seconds = 5;

// The socket's path, or nothing when it is too long for a socket address.
std::optional<std::string> socket_path(std::filesystem::path const& folder)
{
    // A socket address needs room for the path and its terminating NUL, so a path filling
    // `sun_path` exactly is rejected as well.
    auto path = (folder / instance_socket_file_name).native();
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

// One request of a later start, read line by line without blocking the window.
struct Request {
    // Each `Request` holds its own reference on the connection and the input stream. `present`
    // points at the claim's `m_present`.
    GSocketConnection* connection;
    GDataInputStream* input;
    std::function<void(std::string const&)>* present;
};

void answer_request(GObject* source, GAsyncResult* result, gpointer data);

gboolean take_request(GSocketService*, GSocketConnection* connection, GObject*, gpointer present)
{
    // GIO drops the service's reference on the connection once this handler returns, so the
    // request takes its own. Returning TRUE marks the connection as handled.
    auto* input = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)));
    auto* request = new Request { G_SOCKET_CONNECTION(g_object_ref(connection)), input,
        static_cast<std::function<void(std::string const&)>*>(present) };
    g_data_input_stream_read_line_async(input, G_PRIORITY_DEFAULT, nullptr, answer_request, request);
    return TRUE;
}

void answer_request(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    gsize length = 0;
    gchar* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, nullptr);
    // A null line (read error or end of stream) gets no answer, and the connection is only closed.
    if (line) {
        std::string_view text(line, length);
        // "presenting" or any other line is not a request. It gets no "ok", so the later start
        // reports that it could not reach the window.
        if (text == present_request || text.starts_with(std::string(present_request) + " ")) {
            // `sizeof` counts the NUL, giving 8, so the substring skips "present" and the space:
            // "present abc" gives "abc". A bare "present" gives min(7, 8) = 7 and an empty id.
            std::string startup_id(text.substr(std::min(text.size(), sizeof(present_request))));
            (*request->present)(startup_id);
            auto* output = g_io_stream_get_output_stream(G_IO_STREAM(request->connection));
            std::string answer = std::string(presented_answer) + "\n";
            g_output_stream_write_all(output, answer.data(), answer.size(), nullptr, nullptr, nullptr);
        }
        g_free(line);
    }
    // The connection is closed and both references are dropped on every path, answered or not.
    g_io_stream_close(G_IO_STREAM(request->connection), nullptr, nullptr);
    g_object_unref(request->input);
    g_object_unref(request->connection);
    delete request;
}

}

std::unique_ptr<InstanceClaim> InstanceClaim::take(std::filesystem::path const& folder)
{
    // The claim keeps descriptor -1, so `guards()` is false and `listen` does nothing, but the
    // program still starts.
    auto unguarded = [&](char const* step, int error_number) {
        std::cerr << "merovant: " << step << " " << (folder / instance_lock_file_name).native() << ": "
                  << files::system_message(error_number) << "; a second start is not kept out\n";
        return std::unique_ptr<InstanceClaim>(new InstanceClaim(folder, -1));
    };
    std::error_code error;
    // A failure here is left to `open`, which then reports it.
    std::filesystem::create_directories(folder, error);
    // Not inherited by the programs this one starts, and let go on a restart, which starts
    // the program file anew in this process.
    int lock = ::open((folder / instance_lock_file_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return unguarded("cannot open", errno);
    // `LOCK_NB` keeps a later start from waiting on the holder. An interrupted call is retried.
    // `EWOULDBLOCK` means another program holds the lock, and only that case gives null.
    while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        int const error_number = errno;
        if (error_number == EINTR)
            continue;
        ::close(lock);
        if (error_number == EWOULDBLOCK)
            return nullptr;
        return unguarded("cannot lock", error_number);
    }
    return std::unique_ptr<InstanceClaim>(new InstanceClaim(folder, lock));
}

InstanceClaim::~InstanceClaim()
{
    // The service is stopped and its listener closed before the last reference goes, so no new
    // request reaches `m_present` once it is destroyed.
    if (m_service) {
        g_socket_service_stop(m_service);
        g_socket_listener_close(G_SOCKET_LISTENER(m_service));
        g_object_unref(m_service);
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

void InstanceClaim::listen(std::function<void(std::string const& startup_id)> present)
{
    auto path = socket_path(m_folder);
    // Does nothing without a lock, with an overlong path, or when already listening.
    if (!guards() || !path || m_service)
        return;
    m_present = std::move(present);
    // Only the holder of the lock listens, so a socket file found here is one that a
    // program that ended left behind.
    ::unlink(path->c_str());
    GSocketAddress* address = g_unix_socket_address_new(path->c_str());
    m_service = g_socket_service_new();
    GError* failure = nullptr;
    bool listening = g_socket_listener_add_address(G_SOCKET_LISTENER(m_service), address, G_SOCKET_TYPE_STREAM,
        G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &failure);
    g_object_unref(address);
    // Clearing `m_service` lets a later `listen` try again and keeps the destructor from stopping
    // a service that never ran.
    if (!listening) {
        std::cerr << "merovant: later starts cannot reach this window: " << failure->message << "\n";
        g_clear_error(&failure);
        g_clear_object(&m_service);
        return;
    }
    ::chmod(path->c_str(), 0600);
    g_signal_connect(m_service, "incoming", G_CALLBACK(take_request), &m_present);
    g_socket_service_start(m_service);
}

bool ask_running_instance_to_present(std::filesystem::path const& folder, std::string_view startup_id)
{
    auto path = socket_path(folder);
    if (!path)
        return false;
    GSocketAddress* address = g_unix_socket_address_new(path->c_str());
    GSocketClient* client = g_socket_client_new();
    // The timeout covers connecting and each read and write, so a holder that never answers ends
    // the wait after five seconds.
    g_socket_client_set_timeout(client, answer_timeout_seconds);
    GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    g_object_unref(address);
    g_object_unref(client);
    // No socket file, or nothing listening on it, means no holder can be asked.
    if (!connection)
        return false;
    std::string request(present_request);
    if (!startup_id.empty())
        request += " " + std::string(startup_id);
    request += "\n";
    bool presented = false;
    auto* output = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    if (g_output_stream_write_all(output, request.data(), request.size(), nullptr, nullptr, nullptr)) {
        auto* input = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)));
        gsize length = 0;
        if (gchar* line = g_data_input_stream_read_line(input, &length, nullptr, nullptr)) {
            // Only an exact "ok" line counts as presented.
            presented = std::string_view(line, length) == presented_answer;
            g_free(line);
        }
        g_object_unref(input);
    }
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
    return presented;
}

std::string startup_notification_id()
{
    // The Wayland token is preferred. A variable that is unset, empty, or holds only dropped
    // characters moves on to the next variable.
    for (auto name : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        char const* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string id;
        for (char const* character = value; *character; ++character) {
            auto byte = static_cast<unsigned char>(*character);
            // Control characters, space and DEL are dropped, since the id follows a space on a
            // single request line. Bytes above 0x7f are kept.
            if (byte > 0x20 && byte != 0x7f)
                id += *character;
        }
        if (!id.empty())
            return id;
    }
    return {};
}

}
