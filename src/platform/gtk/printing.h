#pragma once

#include "app/call.h"
#include "core/json.h"
#include "platform/gtk/test_hooks.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace merovant::platform::gtk {

enum class Orientation {
    Portrait,
    Landscape,
};

// The orientation of "plugin:print|print" {orientation?: "portrait"|"landscape"};
// portrait when none is given.
[[nodiscard]] std::expected<Orientation, std::string> orientation_of(Json const& args);

// What a file was before a print wrote it, so the print's own file can be told from an
// older one of the same name.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified_ns = 0;
    std::uintmax_t inode = 0;

    bool operator==(FileStamp const&) const = default;
};

[[nodiscard]] std::optional<FileStamp> stamp_of(std::filesystem::path const&);

// True once `file` is a PDF written to its end (its last line is "%%EOF") and is not the
// file that `before` describes.
[[nodiscard]] bool print_file_complete(std::filesystem::path const& file, std::optional<FileStamp> const& before);

// Prints the page as it stands through the web view's print operation, on A4 with the
// margins of the page's prints and the orientation in the page setup (upright 42.34 pt at
// head and foot and 29.93 pt at the sides, across 36.3 pt all round): the web view takes
// neither page size nor margins from the page's style sheet, and window.print() tells the
// page neither when the print is done nor that it was cancelled. Through the print dialog, or into the test
// hooks' print folder without one. One print runs at a time.
class Printer {
public:
    using Done = std::function<void(app::Answer)>;

    explicit Printer(TestHooks&);

    void set_view(WebKitWebView* view, GtkWindow* parent)
    {
        m_view = view;
        m_parent = parent;
    }

    // Answers "printed" once the print has finished (into a file: once the file is whole),
    // "cancelled" when the user cancels the dialog, or "Drucken fehlgeschlagen: " and the
    // reason.
    void print(Json const& args, Done);

private:
    TestHooks& m_hooks;
    WebKitWebView* m_view = nullptr;
    GtkWindow* m_parent = nullptr;
    bool m_busy = false;
};

}
