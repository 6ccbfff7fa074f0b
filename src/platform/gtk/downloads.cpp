/*
 * Filters WebKit downloads and saves the accepted ones. Only blob: and data: addresses of the
 * attached view may proceed. Each accepted download goes through the save dialog and is written to
 * a hidden partial file, which is then flushed and renamed over the chosen path. A Transfer is
 * made in started, stored on the WebKitDownload as object data and freed with it; the
 * decide-destination, failed and finished handlers all reach it there. The failed handler only
 * records a cancel or an error text, and finished sends the single outcome to the page, with
 * `reported` guarding against a second event.
 */
#include "platform/gtk/downloads.h"

#include "core/files.h"
#include "platform/gtk/glib_errors.h"

#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

namespace merovant::platform::gtk {

namespace {

constexpr char failure_prefix[] = "Speichern fehlgeschlagen: ";

// What the shell knows of one download, kept on the download object.
struct Transfer {
    // A copy of the Downloads callback, so the failed and finished handlers, which get no
    // Downloads pointer, can still report.
    Downloads::Emit emit;
    std::string name;
    // Stays empty until the dialog returns a path; finished treats a transfer without one as
    // failed, with the fallback text when no error was recorded.
    std::optional<std::filesystem::path> destination;
    // Stays empty until a destination is chosen, and remove_partial then has nothing to delete.
    std::filesystem::path partial;
    std::string failure;
    // Set by a cancel in the dialog or by WebKit's cancelled-by-user error; finished then deletes
    // the partial file and reports "cancelled" rather than a failure.
    bool cancelled = false;
    // Set once an event has gone out. After a dialog cancel, the later finished signal therefore
    // sends nothing.
    bool reported = false;
};

Json event(char const* state, std::string const& name)
{
    Json payload = Json::object();
    payload["state"] = state;
    payload["name"] = name;
    return payload;
}

// Forces the written bytes to disk before the rename makes them visible under the destination
// name.
std::expected<void, std::string> flush_to_disk(std::filesystem::path const& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(files::system_message(errno));
    int result = ::fsync(descriptor);
    // errno is read before close, which may overwrite it.
    int error = errno;
    ::close(descriptor);
    if (result != 0)
        return std::unexpected(files::system_message(error));
    return {};
}

void remove_partial(Transfer const& transfer)
{
    if (transfer.partial.empty())
        return;
    std::error_code error;
    // The error_code overload keeps a missing or undeletable partial file from throwing; the
    // result is ignored.
    std::filesystem::remove(transfer.partial, error);
}

// Cases are tried in order: cancel, then success, then failure.
void finished(WebKitDownload*, Transfer& transfer)
{
    if (transfer.reported)
        return;
    transfer.reported = true;
    if (transfer.cancelled) {
        remove_partial(transfer);
        transfer.emit(event("cancelled", transfer.name));
        return;
    }
    if (transfer.failure.empty() && transfer.destination) {
        // Example: destination "/home/u/a.pdf" and partial "/home/u/.a.pdf.0000000000000abc.part";
        // after fsync, the rename replaces any existing a.pdf in one step.
        auto flushed = flush_to_disk(transfer.partial);
        std::error_code error;
        if (flushed)
            std::filesystem::rename(transfer.partial, *transfer.destination, error);
        if (flushed && !error) {
            auto payload = event("saved", transfer.name);
            payload["path"] = transfer.destination->string();
            transfer.emit(payload);
            return;
        }
        // The text comes from the step that failed: the rename's error if the flush succeeded,
        // otherwise the flush's own message.
        transfer.failure = flushed ? files::system_message(error) : flushed.error();
    }
    remove_partial(transfer);
    auto payload = event("failed", transfer.name);
    payload["error"]
        = failure_prefix + (transfer.failure.empty() ? std::string("unbekannter Fehler") : transfer.failure);
    transfer.emit(payload);
}

}

bool is_page_download_address(std::string_view uri)
{
    // Only blob addresses of the app's own origin and any data: address qualify; http and every
    // other address is refused in started.
    return uri.starts_with("blob:merovant://localhost/") || uri.starts_with("data:");
}

std::filesystem::path partial_download_path(std::filesystem::path const& destination)
{
    // Seeded once per process from random_device, so partial names differ between runs and between
    // downloads.
    static std::mt19937_64 generator { std::random_device {}() };
    char random[17];
    // "%016llx" yields exactly 16 hex digits, which fills the 17-byte buffer together with its
    // terminator.
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(generator()));
    return destination.parent_path() / ("." + destination.filename().string() + "." + random + ".part");
}

Downloads::Downloads(Dialogs& dialogs, Emit emit)
    : m_dialogs(dialogs)
    , m_emit(std::move(emit))
{
}

void Downloads::attach(WebKitWebContext* context, WebKitWebView* view)
{
    // Kept so started can refuse downloads that come from any other view of the same context.
    m_view = view;
    g_signal_connect(context, "download-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer self) {
            static_cast<Downloads*>(self)->started(download);
        }),
        this);
}

void Downloads::started(WebKitDownload* download)
{
    char const* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    // A missing address, a foreign view or a non-page address is refused.
    if (!uri || webkit_download_get_web_view(download) != m_view || !is_page_download_address(uri)) {
        // Refused before any destination is chosen, so nothing is written anywhere.
        webkit_download_cancel(download);
        Json payload = Json::object();
        payload["state"] = "refused";
        payload["url"] = uri ? uri : "";
        m_emit(payload);
        return;
    }
    // A Transfer is made only for accepted downloads, and the destroy notify deletes it when the
    // download object is finalized.
    auto* transfer = new Transfer { m_emit, {}, {}, {}, {}, false, false };
    g_object_set_data_full(
        G_OBJECT(download), "merovant-transfer", transfer, [](gpointer data) { delete static_cast<Transfer*>(data); });

    g_signal_connect(download, "decide-destination",
        G_CALLBACK(+[](WebKitDownload* download, gchar* suggested_name, gpointer self) -> gboolean {
            auto* transfer = static_cast<Transfer*>(g_object_get_data(G_OBJECT(download), "merovant-transfer"));
            transfer->name = suggested_name ? suggested_name : "";
            // The download waits, holding its data, until the destination is set or it is
            // cancelled; the reference keeps it alive while the dialog is open.
            g_object_ref(download);
            // The dialog's answer may arrive later. It captures the raw Transfer pointer, which
            // stays valid because the reference taken above keeps the download and its data alive.
            static_cast<Downloads*>(self)->m_dialogs.download_destination(
                transfer->name, [download, transfer](std::optional<std::filesystem::path> destination) {
                    if (!destination) {
                        // Nothing was written yet: the page hears of the cancel at once.
                        transfer->cancelled = true;
                        // Marked reported before the cancel, so the finished signal that follows
                        // emits nothing more.
                        transfer->reported = true;
                        transfer->emit(event("cancelled", transfer->name));
                        webkit_download_cancel(download);
                    } else {
                        transfer->destination = *destination;
                        transfer->partial = partial_download_path(*destination);
                        // WebKit writes only to the partial path; the destination is touched only
                        // by the rename in finished.
                        webkit_download_set_destination(download, transfer->partial.c_str());
                    }
                    g_object_unref(download);
                });
            // Returning TRUE tells WebKit the destination will be set by this handler, so it waits
            // for the dialog.
            return TRUE;
        }),
        this);
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload* download, GError* error, gpointer) {
        auto* transfer = static_cast<Transfer*>(g_object_get_data(G_OBJECT(download), "merovant-transfer"));
        // This also matches the cancel issued in started or after the dialog. Any other error
        // keeps its text for finished.
        if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
            transfer->cancelled = true;
        else
            transfer->failure = glib_error_text(error);
    }),
        nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* download, gpointer) {
        auto* transfer = static_cast<Transfer*>(g_object_get_data(G_OBJECT(download), "merovant-transfer"));
        // All reporting for a download that passed started happens here, except a dialog cancel,
        // which already reported.
        finished(download, *transfer);
    }),
        nullptr);
}

}
