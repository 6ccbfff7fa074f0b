/*
 * Turns the page's dialog options into file dialog and message box settings, then either answers
 * from the test hooks' queued answers or shows a native GTK dialog. In the test path the queued
 * value is shaped like a native answer, logged with a record of what would have been shown, and
 * delivered from the event loop. In the native path a heap-held Waiting record carries the
 * callback into the response signal, whose handler frees it and releases the dialog before calling
 * it.
 */
#include "platform/gtk/dialogs.h"

#include "platform/gtk/idle.h"
#include "platform/gtk/shell_arguments.h"

#include <utility>

namespace merovant::platform::gtk {

namespace {

// Without a filters array the list is empty; entries that are not objects are skipped and
// non-string extensions dropped, so a filter may end up with no extensions at all.
std::vector<FileFilter> filters_of(Json const& args)
{
    std::vector<FileFilter> filters;
    if (!args.is_object() || !args.contains("filters") || !args["filters"].is_array())
        return filters;
    for (auto const& entry : args["filters"]) {
        if (!entry.is_object())
            continue;
        FileFilter filter { text_of(entry, "name", "Dateien"), {} };
        if (entry.contains("extensions") && entry["extensions"].is_array()) {
            for (auto const& extension : entry["extensions"]) {
                if (extension.is_string())
                    filter.extensions.push_back(extension.get<std::string>());
            }
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}


// Compares the last four characters without regard to ASCII case, so "CV.PDF" counts; names
// shorter than four characters never do.
bool ends_with_pdf(std::string_view name)
{
    if (name.size() < 4)
        return false;
    auto extension = name.substr(name.size() - 4);
    return g_ascii_strncasecmp(extension.data(), ".pdf", 4) == 0;
}

}

Json FileDialogOptions::filters_json() const
{
    Json list = Json::array();
    for (auto const& filter : filters) {
        Json entry = Json::object();
        entry["name"] = filter.name;
        entry["extensions"] = filter.extensions;
        list.push_back(std::move(entry));
    }
    return list;
}

FileDialogOptions open_dialog_options(Json const& args)
{
    FileDialogOptions options;
    // The directory flag also picks the default title, and multiple is read for folder dialogs
    // too.
    options.action = flag_of(args, "directory") ? FileDialogAction::OpenFolder : FileDialogAction::Open;
    options.title
        = text_of(args, "title", options.action == FileDialogAction::OpenFolder ? "Ordner wählen" : "Datei öffnen");
    options.multiple = flag_of(args, "multiple");
    options.filters = filters_of(args);
    options.default_path = text_of(args, "defaultPath");
    return options;
}

FileDialogOptions save_dialog_options(Json const& args)
{
    FileDialogOptions options;
    options.action = FileDialogAction::Save;
    options.title = text_of(args, "title", "Speichern unter");
    options.filters = filters_of(args);
    options.default_path = text_of(args, "defaultPath");
    return options;
}

FileDialogOptions download_dialog_options(std::string_view suggested_name)
{
    FileDialogOptions options;
    options.action = FileDialogAction::Save;
    options.title = "Speichern unter";
    // A bare file name has no parent folder, so file_dialog normally uses it only as the suggested
    // name.
    options.default_path = std::string(suggested_name);
    if (ends_with_pdf(suggested_name))
        options.filters.push_back({ "PDF", { "pdf" } });
    return options;
}

std::string extension_pattern(std::string_view extension)
{
    // A lone "*" matches every file. Letters become bracket pairs and the glob characters [ ] * ?
    // become '?', so "tar.gz" gives "*.[tT][aA][rR].[gG][zZ]" and "a*" gives "*.[aA]?".
    if (extension == "*")
        return "*";
    std::string pattern = "*.";
    for (char c : extension) {
        auto lower = static_cast<char>(g_ascii_tolower(c));
        auto upper = static_cast<char>(g_ascii_toupper(c));
        if (lower != upper)
            pattern += std::string("[") + lower + upper + "]";
        else
            pattern += c == '[' || c == ']' || c == '*' || c == '?' ? '?' : c;
    }
    return pattern;
}

Json MessageOptions::labels_json() const
{
    Json labels = Json::array();
    // Labels rather than shown texts, since the labels are what an answer must match.
    for (auto const& button : buttons)
        labels.push_back(button.label);
    return labels;
}

MessageOptions message_options(Json const& args, std::string_view default_title)
{
    MessageOptions options;
    options.message = text_of(args, "message");
    options.title = text_of(args, "title", std::string(default_title));
    options.kind = text_of(args, "kind", "info");
    // Any kind other than warning or error, an unknown one included, falls back to info.
    if (options.kind != "warning" && options.kind != "error")
        options.kind = "info";
    // Without a buttons entry the Ok preset applies.
    Json choice = args.is_object() && args.contains("buttons") ? args["buttons"] : Json("Ok");
    if (choice.is_object()) {
        // Custom labels serve as both label and text, kept in ok, no, cancel order with empty ones
        // left out: {"ok": "Send", "cancel": "Back"} gives two buttons, and closing the box
        // returns "Back".
        for (char const* key : { "ok", "no", "cancel" }) {
            if (auto label = text_of(choice, key); !label.empty())
                options.buttons.push_back({ label, label });
        }
    } else {
        auto preset = choice.is_string() ? choice.get<std::string>() : std::string("Ok");
        if (preset == "OkCancel")
            options.buttons = { { "Ok", "OK" }, { "Cancel", "Abbrechen" } };
        else if (preset == "YesNo")
            options.buttons = { { "Yes", "Ja" }, { "No", "Nein" } };
        else if (preset == "YesNoCancel")
            options.buttons = { { "Yes", "Ja" }, { "No", "Nein" }, { "Cancel", "Abbrechen" } };
    }
    // Guarantees at least one button, so closed_label's back() always has an element; an unknown
    // preset or an object with no labels ends here.
    if (options.buttons.empty())
        options.buttons = { { "Ok", "OK" } };
    return options;
}

Json file_dialog_answer(FileDialogOptions const& options, Json const& queued)
{
    Json paths = Json::array();
    // Empty strings count as no path: ["", "/a", "/b"] gives "/a" for a single-choice dialog and
    // ["/a", "/b"] for an open dialog with multiple set; nothing usable gives null.
    if (queued.is_string() && !queued.get<std::string>().empty()) {
        paths.push_back(queued);
    } else if (queued.is_array()) {
        for (auto const& path : queued) {
            if (path.is_string() && !path.get<std::string>().empty())
                paths.push_back(path);
        }
    }
    if (paths.empty())
        return Json();
    if (options.action != FileDialogAction::Save && options.multiple)
        return paths;
    return paths[0];
}

std::string message_answer(MessageOptions const& options, Json const& queued)
{
    // The queued text must equal a label exactly; anything else acts as closing the box.
    if (queued.is_string()) {
        for (auto const& button : options.buttons) {
            if (button.label == queued.get<std::string>())
                return button.label;
        }
    }
    return options.closed_label();
}

// Only a reference to the hooks is kept, so they must outlive this object.
Dialogs::Dialogs(std::string product_name, TestHooks& hooks)
    : m_product_name(std::move(product_name))
    , m_hooks(hooks)
{
}

void Dialogs::open(Json const& args, Answer answer)
{
    file_dialog(open_dialog_options(args), "open", std::move(answer));
}

void Dialogs::save(Json const& args, Answer answer)
{
    file_dialog(save_dialog_options(args), "save", std::move(answer));
}

void Dialogs::download_destination(std::string_view suggested_name, Destination destination)
{
    // A string becomes the chosen path; null, the cancelled case, becomes nullopt.
    file_dialog(download_dialog_options(suggested_name), "download", [destination = std::move(destination)](Json path) {
        if (path.is_string())
            destination(std::filesystem::path(path.get<std::string>()));
        else
            destination(std::nullopt);
    });
}

void Dialogs::file_dialog(FileDialogOptions const& options, char const* dialog_name, Answer answer)
{
    // A non-null answer queue means no native dialog is shown at all.
    if (auto* answers = m_hooks.dialog_answers()) {
        auto given = file_dialog_answer(options, answers->next());
        // File dialogs log null for the message, kind and labels fields, and null for an empty
        // default path.
        DialogRecord record { dialog_name, options.title, Json(), Json(), Json(),
            options.default_path.empty() ? Json() : Json(options.default_path), options.filters_json() };
        answers->log(record, given);
        // A stand-in dialog answers from the event loop, as late as a real one.
        run_from_event_loop([answer = std::move(answer), given] { answer(given); });
        return;
    }

    bool saving = options.action == FileDialogAction::Save;
    auto action = saving                                 ? GTK_FILE_CHOOSER_ACTION_SAVE
        : options.action == FileDialogAction::OpenFolder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                         : GTK_FILE_CHOOSER_ACTION_OPEN;
    // m_parent stays null until set_parent is called, which leaves the dialog without a parent
    // window.
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        options.title.c_str(), m_parent, action, saving ? "_Speichern" : "_Öffnen", "_Abbrechen");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    bool multiple = !saving && options.multiple;
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    if (saving)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    for (auto const& entry : options.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, entry.name.c_str());
        for (auto const& extension : entry.extensions)
            gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
    // An existing folder opens as it is; otherwise its parent opens if that exists, and a save
    // dialog also proposes the file name: for "/home/u/cv.pdf" a save shows folder /home/u with
    // name cv.pdf, an open only the folder.
    if (!options.default_path.empty()) {
        std::filesystem::path path(options.default_path);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            gtk_file_chooser_set_current_folder(chooser, path.c_str());
        } else {
            if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error))
                gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
            if (saving && path.has_filename())
                gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        }
    }
    struct Waiting {
        Answer answer;
        bool multiple;
    };
    // Heap-held because it must live past this method until the response signal fires; the handler
    // deletes it.
    auto* waiting = new Waiting { std::move(answer), multiple };
    // The unary plus turns the capture-free lambda into a plain function pointer, as G_CALLBACK
    // needs.
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        auto* waiting = static_cast<Waiting*>(data);
        Json answer;
        // Any other response, cancelling or closing included, leaves the answer null.
        if (response == GTK_RESPONSE_ACCEPT) {
            GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
            Json paths = Json::array();
            for (GSList* item = names; item; item = item->next)
                paths.push_back(static_cast<char const*>(item->data));
            g_slist_free_full(names, g_free);
            // With several allowed the answer is a list even for one path; otherwise it is the
            // first path, or null if none came.
            if (waiting->multiple)
                answer = std::move(paths);
            else if (!paths.empty())
                answer = paths[0];
        }
        // The callback is moved out before the record is freed and the reference from
        // gtk_file_chooser_native_new dropped, so it runs after all cleanup.
        auto done = std::move(waiting->answer);
        delete waiting;
        g_object_unref(dialog);
        done(std::move(answer));
    }),
        waiting);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void Dialogs::message(Json const& args, Answer answer)
{
    auto options = message_options(args, m_product_name);
    if (auto* answers = m_hooks.dialog_answers()) {
        auto pressed = message_answer(options, answers->next());
        DialogRecord record { "message", options.title, options.message, options.kind, options.labels_json(), Json(),
            Json() };
        answers->log(record, pressed);
        run_from_event_loop([answer = std::move(answer), pressed] { answer(Json(pressed)); });
        return;
    }

    GtkMessageType type = options.kind == "warning" ? GTK_MESSAGE_WARNING
        : options.kind == "error"                   ? GTK_MESSAGE_ERROR
                                                    : GTK_MESSAGE_INFO;
    // The message is plain text: no markup, no format directives.
    GtkWidget* dialog
        = gtk_message_dialog_new(m_parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
            GTK_BUTTONS_NONE, "%s", options.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
    // Buttons are added last-first so the affirmative one sits on the right.
    for (std::size_t i = options.buttons.size(); i-- > 0;)
        gtk_dialog_add_button(GTK_DIALOG(dialog), options.buttons[i].text.c_str(), static_cast<gint>(i + 1));
    // Response ids are the button index plus one, so 1 is the first button and GTK's own negative
    // responses fall outside the button range.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 1);

    struct Waiting {
        Answer answer;
        MessageOptions options;
    };
    // The options move into the record so the handler can map a response back to a label.
    auto* waiting = new Waiting { std::move(answer), std::move(options) };
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        auto* waiting = static_cast<Waiting*>(data);
        auto const& buttons = waiting->options.buttons;
        std::string label = waiting->options.closed_label();
        // A response outside 1 to the button count, as when the window is closed, yields the
        // closed label.
        if (response >= 1 && static_cast<std::size_t>(response) <= buttons.size())
            label = buttons[static_cast<std::size_t>(response) - 1].label;
        auto done = std::move(waiting->answer);
        delete waiting;
        gtk_widget_destroy(GTK_WIDGET(dialog));
        done(Json(label));
    }),
        waiting);
    // Showing does not block; the answer arrives through the response signal.
    gtk_widget_show(dialog);
}

}
