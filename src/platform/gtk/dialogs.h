#pragma once

#include "core/json.h"
#include "platform/gtk/test_hooks.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::platform::gtk {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

enum class FileDialogAction {
    Open,
    OpenFolder,
    Save,
};

// What a file dialog shows, read from the page's options {multiple?, directory?,
// filters?: [{name, extensions}], title?, defaultPath?}.
struct FileDialogOptions {
    FileDialogAction action = FileDialogAction::Open;
    std::string title;
    bool multiple = false;
    std::vector<FileFilter> filters;
    std::string default_path;

    [[nodiscard]] Json filters_json() const;
};

[[nodiscard]] FileDialogOptions open_dialog_options(Json const& args);
[[nodiscard]] FileDialogOptions save_dialog_options(Json const& args);
// The save dialog of a page download: the download's file name suggested, and a PDF
// filter when the name ends in ".pdf".
[[nodiscard]] FileDialogOptions download_dialog_options(std::string_view suggested_name);

// The glob pattern of a filter's extension, in any letter case: "pdf" → "*.[pP][dD][fF]".
[[nodiscard]] std::string extension_pattern(std::string_view extension);

struct MessageButton {
    // What the page gets back when the button is pressed, and what the button shows.
    std::string label;
    std::string text;
};

// A message box read from the page's options {message, title?, kind?, buttons?}; buttons
// is a preset ("Ok", "OkCancel", "YesNo", "YesNoCancel", with German texts) or custom
// labels {ok, no?, cancel?}.
struct MessageOptions {
    std::string message;
    std::string title;
    std::string kind;
    std::vector<MessageButton> buttons;

    [[nodiscard]] Json labels_json() const;
    // Closing the box counts as pressing its last button: "Cancel", "No", or the only "Ok".
    [[nodiscard]] std::string const& closed_label() const { return buttons.back().label; }
};

[[nodiscard]] MessageOptions message_options(Json const& args, std::string_view default_title);

// The answers a dialog of the test hooks gives, shaped as the native dialog answers:
// an open dialog a path (a list when several may be chosen) or null, a save dialog a path
// or null, a message box one of its labels (anything else closes it).
[[nodiscard]] Json file_dialog_answer(FileDialogOptions const&, Json const& queued);
[[nodiscard]] std::string message_answer(MessageOptions const&, Json const& queued);

// The native dialogs the page opens, or their stand-ins of the test hooks. Every answer
// arrives later, on the window's thread.
class Dialogs {
public:
    using Answer = std::function<void(Json)>;
    using Destination = std::function<void(std::optional<std::filesystem::path>)>;

    Dialogs(std::string product_name, TestHooks&);

    void set_parent(GtkWindow* parent) { m_parent = parent; }

    void open(Json const& args, Answer);
    void save(Json const& args, Answer);
    void message(Json const& args, Answer);
    // Asks where a page download goes: null when the user cancels.
    void download_destination(std::string_view suggested_name, Destination);

private:
    void file_dialog(FileDialogOptions const&, char const* dialog_name, Answer);

    std::string m_product_name;
    TestHooks& m_hooks;
    GtkWindow* m_parent = nullptr;
};

}
