#pragma once

#include "core/json.h"
#include "platform/gtk/dialogs.h"

#include <filesystem>
#include <functional>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitDownload WebKitDownload;

namespace merovant::platform::gtk {

// Whether an address is one the page may save as a file: its own blob: addresses and
// data: addresses. A navigation to one becomes a download; it never replaces the page.
[[nodiscard]] bool is_page_download_address(std::string_view uri);

// Where a download is written until it is complete: a hidden file beside the destination
// with a random part, "<folder>/.<name>.<random>.part". Renaming it over the destination
// then replaces the destination whole or not at all.
[[nodiscard]] std::filesystem::path partial_download_path(std::filesystem::path const& destination);

// Page downloads. The page offers a file through an <a download> of a blob: or data:
// address; the user picks the destination in the save dialog (the download's file name
// suggested, a PDF filter for ".pdf", overwrite confirmation) and a cancel cancels. The
// file is written beside the destination first and renamed over it once complete. Every
// other download is refused. The page hears of each through the event "download":
//   {state: "saved", name, path}, {state: "cancelled", name}, {state: "failed", name,
//   error: "Speichern fehlgeschlagen: …"}, {state: "refused", url}
class Downloads {
public:
    using Emit = std::function<void(Json const&)>;

    Downloads(Dialogs&, Emit);
    void attach(WebKitWebContext*, WebKitWebView*);

private:
    void started(WebKitDownload*);

    Dialogs& m_dialogs;
    Emit m_emit;
    WebKitWebView* m_view = nullptr;
};

}
