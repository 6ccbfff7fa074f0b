#include "platform/gtk/shell.h"

#include "app/invoke_handler.h"
#include "core/json.h"
#include "platform/app_handle.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/page_scripts.h"
#include "platform/gtk/shell_functions.h"
#include "platform/gtk/updater.h"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>

namespace merovant::platform::gtk {

namespace {

constexpr char message_handler_name[] = "merovant";

std::string text_of(Json const& args, char const* key, std::string fallback = {})
{
    if (args.is_object()) {
        auto it = args.find(key);
        if (it != args.end() && it->is_string())
            return it->get<std::string>();
    }
    return fallback;
}

bool flag_of(Json const& args, char const* key)
{
    if (!args.is_object())
        return false;
    auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

// One reply of the page's message, answered on the window's thread.
struct PendingReply {
    WebKitScriptMessageReply* reply = nullptr;
    app::Answer answer;
};

std::string format_gerror(GError* error)
{
    std::string text = error ? error->message : "unbekannter Fehler";
    if (error)
        g_error_free(error);
    return text;
}

}

std::string app_url(std::string_view content)
{
    std::string url = std::string(app_scheme) + "://localhost/";
    while (!content.empty() && content.front() == '/')
        content.remove_prefix(1);
    return url + std::string(content);
}

std::string current_program_file()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

struct Shell::State {
    AppContext context;
    PluginList plugins;
    app::Runtime& runtime;
    Automation automation;
    Updater updater;

    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitWebContext* web_context = nullptr;
    WebKitUserContentManager* content_manager = nullptr;
    GMainLoop* loop = nullptr;
    std::string policy;
    ShellExit exit;
    bool ended = false;

    std::mutex offer_mutex;
    std::optional<UpdateOffer> last_offer;
    std::atomic<bool> installing { false };

    // Drag-and-drop: GTK sends "leave" right before a drop, so a leave is held back briefly.
    guint pending_leave = 0;
    bool dragging = false;
    bool entering = false;
    bool dropping = false;
    double drop_x = 0;
    double drop_y = 0;

    State(AppContext c, PluginList p, app::Runtime& r, Automation a)
        : context(std::move(c))
        , plugins(std::move(p))
        , runtime(r)
        , automation(a)
        , updater(context.updater, context.version, current_program_file())
    {
    }

    // Answers one call later on the window's thread; safe from any thread.
    void answer_later(WebKitScriptMessageReply* reply, app::Answer answer)
    {
        auto* pending = new PendingReply { reply, std::move(answer) };
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* pending = static_cast<PendingReply*>(data);
                deliver(pending->reply, pending->answer);
                return G_SOURCE_REMOVE;
            },
            pending,
            [](gpointer data) {
                auto* pending = static_cast<PendingReply*>(data);
                webkit_script_message_reply_unref(pending->reply);
                delete pending;
            });
    }

    // Sends an event to the page: a name (text) for listen() or a channel number. Target and
    // payload travel as one JSON text argument that the page parses, never as script text;
    // the web view takes only texts, numbers and containers of them as arguments (a boolean
    // makes it drop the call).
    void emit(Json const& target, Json const& payload)
    {
        if (!view)
            return;
        Json event = Json::object();
        event["target"] = target;
        event["payload"] = payload;
        GVariantDict arguments;
        g_variant_dict_init(&arguments, nullptr);
        g_variant_dict_insert(&arguments, "event", "s", json::dump_compact(event).c_str());
        webkit_web_view_call_async_javascript_function(view,
            "const { target, payload } = JSON.parse(event);"
            "if (window.__merovant) window.__merovant.__emit(target, payload);",
            -1, g_variant_dict_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // Runs `work` on the window's thread.
    static void on_main_thread(std::function<void()> work)
    {
        auto* job = new std::function<void()>(std::move(work));
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    void end(ShellExit how)
    {
        if (ended)
            return;
        ended = true;
        exit = how;
        if (loop)
            g_main_loop_quit(loop);
    }

    void handle_message(JSCValue* message, WebKitScriptMessageReply* reply);
    void call_shell_function(std::string const& name, Json const& args, WebKitScriptMessageReply* reply);
    void open_dialog(Json const& args, GtkFileChooserAction, WebKitScriptMessageReply* reply);
    void message_dialog(Json const& args, WebKitScriptMessageReply* reply);
    app::Answer open_url(std::string const& url);
    void serve(WebKitURISchemeRequest* request);
    gboolean decide_policy(WebKitPolicyDecision*, WebKitPolicyDecisionType);
    std::expected<void, std::string> build();
};

void Shell::State::serve(WebKitURISchemeRequest* request)
{
    auto key = asset_key_for(webkit_uri_scheme_request_get_path(request));
    EmbeddedFile const* file = context.files ? context.files->find(key) : nullptr;
    std::string body;
    int status = 200;
    std::string type;
    if (file) {
        auto expanded = expand(*file);
        if (expanded) {
            body = std::move(*expanded);
            type = content_type_for(key);
        } else {
            status = 500;
            body = expanded.error();
            type = "text/plain; charset=utf-8";
        }
    } else {
        status = 404;
        body = "Nicht gefunden: " + key;
        type = "text/plain; charset=utf-8";
    }
    auto* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_status(response, status,
        status == 200       ? "OK"
            : status == 404 ? "Not Found"
                            : "Internal Server Error");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean Shell::State::decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto* request = webkit_navigation_action_get_request(action);
    std::string uri = webkit_uri_request_get_uri(request);
    std::string own = std::string(app_scheme) + "://localhost/";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri.starts_with(own)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // The window never leaves the page. A link the user followed to the web, a mail or a
    // phone number goes to the system's handler; everything else is dropped.
    bool followed = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
        || webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    if (followed && opener_allows(context, uri) && webkit_navigation_action_is_user_gesture(action))
        (void)open_url(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

app::Answer Shell::State::open_url(std::string const& url)
{
    if (!opener_allows(context, url))
        return std::unexpected("Diese Adresse darf nicht geöffnet werden: " + url);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error))
        return std::unexpected("Adresse konnte nicht geöffnet werden: " + format_gerror(error));
    return Json();
}

void Shell::State::handle_message(JSCValue* message, WebKitScriptMessageReply* reply)
{
    // Only the embedded page may call the program.
    char const* page = view ? webkit_web_view_get_uri(view) : nullptr;
    std::string own = std::string(app_scheme) + "://localhost/";
    if (!page || !std::string_view(page).starts_with(own)) {
        deliver(reply, std::unexpected(std::string("Aufruf von fremder Seite abgelehnt")));
        return;
    }
    BridgeCall call;
    if (char* text = jsc_value_to_json(message, 0)) {
        call = decode_call(text);
        g_free(text);
    }
    if (call.name.empty()) {
        deliver(reply, std::unexpected(std::string("Aufruf ohne Befehlsnamen")));
        return;
    }
    if (call.name.starts_with(shell_function::prefix)) {
        call_shell_function(call.name, call.args, reply);
        return;
    }
    webkit_script_message_reply_ref(reply);
    app::CallPayload payload;
    payload.value = std::move(call.args);
    app::Reply channel([this, reply](app::Answer answer) { answer_later(reply, std::move(answer)); });
    if (!app::invoke_handler(runtime, call.name, std::move(payload), AppHandle::from_platform(), channel))
        channel.send(std::unexpected(app::not_found_message(call.name)));
}

void Shell::State::call_shell_function(std::string const& name, Json const& args, WebKitScriptMessageReply* reply)
{
    namespace f = shell_function;
    auto permitted = std::find(context.permitted_shell_functions.begin(), context.permitted_shell_functions.end(), name)
        != context.permitted_shell_functions.end();
    auto plugin = plugin_of(name);
    if (!permitted || (plugin != "app" && !plugins.contains(plugin))) {
        deliver(reply, std::unexpected(app::not_found_message(name)));
        return;
    }
    if (name == f::app_version) {
        deliver(reply, Json(context.version));
    } else if (name == f::opener_open_url) {
        deliver(reply, open_url(text_of(args, "url")));
    } else if (name == f::dialog_open) {
        open_dialog(args,
            flag_of(args, "directory") ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, reply);
    } else if (name == f::dialog_save) {
        open_dialog(args, GTK_FILE_CHOOSER_ACTION_SAVE, reply);
    } else if (name == f::dialog_message) {
        message_dialog(args, reply);
    } else if (name == f::process_exit) {
        int code = 0;
        if (args.is_object() && args.contains("code") && args["code"].is_number_integer())
            code = static_cast<int>(args["code"].get<std::int64_t>() & 0xff);
        deliver(reply, Json());
        end({ code, false });
    } else if (name == f::process_restart) {
        deliver(reply, Json());
        end({ 0, true });
    } else if (name == f::updater_check) {
        webkit_script_message_reply_ref(reply);
        runtime.spawn([this, reply] {
            auto offer = updater.check();
            app::Answer answer = Json();
            if (!offer) {
                answer = std::unexpected(offer.error());
            } else {
                std::lock_guard lock(offer_mutex);
                last_offer = *offer;
                if (*offer)
                    answer = (*offer)->to_page();
            }
            answer_later(reply, std::move(answer));
        });
    } else if (name == f::updater_download_and_install) {
        std::optional<std::int64_t> channel;
        if (args.is_object() && args.contains("channel") && args["channel"].is_number_integer())
            channel = args["channel"].get<std::int64_t>();
        if (installing.exchange(true)) {
            deliver(reply, std::unexpected(std::string("Ein Update wird bereits installiert.")));
            return;
        }
        webkit_script_message_reply_ref(reply);
        runtime.spawn([this, reply, channel] {
            std::optional<UpdateOffer> offer;
            {
                std::lock_guard lock(offer_mutex);
                offer = last_offer;
            }
            app::Answer answer = Json();
            if (!offer) {
                auto checked = updater.check();
                if (!checked)
                    answer = std::unexpected(checked.error());
                else
                    offer = *checked;
            }
            if (answer && !offer)
                answer = std::unexpected(std::string("Kein Update verfügbar."));
            if (answer) {
                auto progress = [this, channel](UpdateEvent event, std::optional<std::uint64_t> value) {
                    if (!channel)
                        return;
                    Json payload = Json::object();
                    Json data = Json::object();
                    if (event == UpdateEvent::Started) {
                        payload["event"] = "Started";
                        data["contentLength"] = value ? Json(*value) : Json();
                    } else if (event == UpdateEvent::Progress) {
                        payload["event"] = "Progress";
                        data["chunkLength"] = value.value_or(0);
                    } else {
                        payload["event"] = "Finished";
                    }
                    payload["data"] = std::move(data);
                    on_main_thread([this, channel, payload] { emit(Json(*channel), payload); });
                };
                auto installed = updater.download_and_install(*offer, progress);
                if (!installed)
                    answer = std::unexpected(installed.error());
            }
            installing = false;
            answer_later(reply, std::move(answer));
        });
    } else {
        deliver(reply, std::unexpected(app::not_found_message(name)));
    }
}

void Shell::State::open_dialog(Json const& args, GtkFileChooserAction action, WebKitScriptMessageReply* reply)
{
    bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
    auto title = text_of(args, "title",
        saving                                                ? "Speichern unter"
            : action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER ? "Ordner wählen"
                                                              : "Datei öffnen");
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title.c_str(), GTK_WINDOW(window), action, saving ? "_Speichern" : "_Öffnen", "_Abbrechen");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    bool multiple = !saving && flag_of(args, "multiple");
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    if (saving)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (args.is_object() && args.contains("filters") && args["filters"].is_array()) {
        for (auto const& entry : args["filters"]) {
            if (!entry.is_object())
                continue;
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, text_of(entry, "name", "Dateien").c_str());
            if (entry.contains("extensions") && entry["extensions"].is_array()) {
                for (auto const& extension : entry["extensions"]) {
                    if (!extension.is_string())
                        continue;
                    auto text = extension.get<std::string>();
                    if (text == "*") {
                        gtk_file_filter_add_pattern(filter, "*");
                        continue;
                    }
                    // Case-insensitive, so "Zeugnis.PDF" matches the "pdf" filter too.
                    std::string pattern = "*.";
                    for (char c : text) {
                        auto lower = static_cast<char>(g_ascii_tolower(c));
                        auto upper = static_cast<char>(g_ascii_toupper(c));
                        if (lower == upper)
                            pattern += c == '[' || c == ']' || c == '*' || c == '?' ? '?' : c;
                        else
                            pattern += std::string("[") + lower + upper + "]";
                    }
                    gtk_file_filter_add_pattern(filter, pattern.c_str());
                }
            }
            gtk_file_chooser_add_filter(chooser, filter);
        }
    }
    auto default_path = text_of(args, "defaultPath");
    if (!default_path.empty()) {
        std::filesystem::path path(default_path);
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
        WebKitScriptMessageReply* reply;
        bool multiple;
    };
    webkit_script_message_reply_ref(reply);
    auto* waiting = new Waiting { reply, multiple };
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        auto* waiting = static_cast<Waiting*>(data);
        Json answer;
        if (response == GTK_RESPONSE_ACCEPT) {
            GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
            Json paths = Json::array();
            for (GSList* item = names; item; item = item->next)
                paths.push_back(static_cast<char const*>(item->data));
            g_slist_free_full(names, g_free);
            if (waiting->multiple)
                answer = std::move(paths);
            else if (!paths.empty())
                answer = paths[0];
        }
        deliver(waiting->reply, answer);
        webkit_script_message_reply_unref(waiting->reply);
        delete waiting;
        g_object_unref(dialog);
    }),
        waiting);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void Shell::State::message_dialog(Json const& args, WebKitScriptMessageReply* reply)
{
    auto kind = text_of(args, "kind", "info");
    GtkMessageType type = kind == "warning" ? GTK_MESSAGE_WARNING
        : kind == "error"                   ? GTK_MESSAGE_ERROR
                                            : GTK_MESSAGE_INFO;
    // Each button: the label the page gets back and the text shown.
    std::vector<std::pair<std::string, std::string>> buttons;
    Json choice = args.is_object() && args.contains("buttons") ? args["buttons"] : Json("Ok");
    if (choice.is_object()) {
        if (auto ok = text_of(choice, "ok"); !ok.empty())
            buttons.emplace_back(ok, ok);
        if (auto no = text_of(choice, "no"); !no.empty())
            buttons.emplace_back(no, no);
        if (auto cancel = text_of(choice, "cancel"); !cancel.empty())
            buttons.emplace_back(cancel, cancel);
    } else {
        auto preset = choice.is_string() ? choice.get<std::string>() : std::string("Ok");
        if (preset == "OkCancel")
            buttons = { { "Ok", "OK" }, { "Cancel", "Abbrechen" } };
        else if (preset == "YesNo")
            buttons = { { "Yes", "Ja" }, { "No", "Nein" } };
        else if (preset == "YesNoCancel")
            buttons = { { "Yes", "Ja" }, { "No", "Nein" }, { "Cancel", "Abbrechen" } };
    }
    if (buttons.empty())
        buttons = { { "Ok", "OK" } };

    // The message is plain text: no markup, no format directives.
    GtkWidget* dialog
        = gtk_message_dialog_new(GTK_WINDOW(window), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
            type, GTK_BUTTONS_NONE, "%s", text_of(args, "message").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), text_of(args, "title", context.product_name).c_str());
    // Buttons are added last-first so the affirmative one sits on the right.
    for (std::size_t i = buttons.size(); i-- > 0;)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].second.c_str(), static_cast<gint>(i + 1));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 1);

    struct Waiting {
        WebKitScriptMessageReply* reply;
        std::vector<std::string> labels;
    };
    webkit_script_message_reply_ref(reply);
    auto* waiting = new Waiting { reply, {} };
    for (auto const& button : buttons)
        waiting->labels.push_back(button.first);
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        auto* waiting = static_cast<Waiting*>(data);
        // Closing the box counts as its last button: "Cancel", "No", or the only "Ok".
        std::string label = waiting->labels.back();
        if (response >= 1 && static_cast<std::size_t>(response) <= waiting->labels.size())
            label = waiting->labels[static_cast<std::size_t>(response) - 1];
        deliver(waiting->reply, Json(label));
        webkit_script_message_reply_unref(waiting->reply);
        delete waiting;
        gtk_widget_destroy(GTK_WIDGET(dialog));
    }),
        waiting);
    gtk_widget_show(dialog);
}

namespace {

std::vector<std::string> dropped_paths(GtkSelectionData* data)
{
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
            paths.emplace_back(path);
            g_free(path);
        }
    }
    g_strfreev(uris);
    return paths;
}

Json position(double x, double y)
{
    Json at = Json::object();
    at["x"] = x;
    at["y"] = y;
    return at;
}

}

std::expected<void, std::string> Shell::State::build()
{
    policy = context.files ? content_security_policy(*context.files) : content_security_policy({});

    // Local storage and the rest of the web view's data live in the program's data folder,
    // so the page's settings survive a restart.
    WebKitWebsiteDataManager* data_manager = nullptr;
    if (auto folder = AppHandle::from_platform().app_data_folder()) {
        auto base = *folder / "webview";
        auto cache = std::filesystem::path(g_get_user_cache_dir()) / context.identifier / "webview";
        std::error_code error;
        std::filesystem::create_directories(base, error);
        data_manager = webkit_website_data_manager_new(
            "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    } else {
        std::cerr << "merovant: " << folder.error() << "; the page's settings are kept only until the program ends\n";
        data_manager = webkit_website_data_manager_new_ephemeral();
    }
    web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);

    webkit_web_context_register_uri_scheme(
        web_context, app_scheme,
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<State*>(self)->serve(request); }, this,
        nullptr);
    auto* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);

    if (automation == Automation::Allowed) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started",
            G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                auto* state = static_cast<State*>(self);
                auto* info = webkit_application_info_new();
                webkit_application_info_set_name(info, "merovant");
                if (auto version = parse_version(state->context.version))
                    webkit_application_info_set_version(info, version->major, version->minor, version->patch);
                webkit_automation_session_set_application_info(session, info);
                webkit_application_info_unref(info);
                g_signal_connect(session, "create-web-view",
                    G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                        return static_cast<State*>(self)->view;
                    }),
                    self);
            }),
            this);
    }

    content_manager = webkit_user_content_manager_new();
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(
            content_manager, message_handler_name, nullptr))
        return std::unexpected(std::string("the command bridge could not be registered"));
    g_signal_connect(content_manager, "script-message-with-reply-received::merovant",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                        gpointer self) -> gboolean {
            static_cast<State*>(self)->handle_message(message, reply);
            return TRUE;
        }),
        this);
    std::vector<std::string_view> scripts { bridge_page_script };
    for (auto const& plugin : plugins.entries()) {
        if (!plugin.page_script.empty())
            scripts.push_back(plugin.page_script);
    }
    for (auto script : scripts) {
        std::string source(script);
        WebKitUserScript* user_script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_manager, user_script);
        webkit_user_script_unref(user_script);
    }

    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
        content_manager, "is-controlled-by-automation", automation == Automation::Allowed, nullptr));
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, g_getenv("MEROVANT_DEVELOPER_TOOLS") != nullptr);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, g_getenv("MEROVANT_PAGE_CONSOLE") != nullptr);

    g_signal_connect(view, "decide-policy",
        G_CALLBACK(
            +[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                 gpointer self) -> gboolean { return static_cast<State*>(self)->decide_policy(decision, type); }),
        this);
    g_signal_connect(view, "create",
        G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }), nullptr);
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
        auto* state = static_cast<State*>(self);
        if (state->window)
            gtk_widget_destroy(state->window);
    }),
        this);

    // Files dropped on the window reach the page as events with their paths; the web view
    // itself never sees the drop, so a drop never navigates it.
    g_signal_connect(view, "drag-motion",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* state = static_cast<State*>(self);
            if (state->pending_leave) {
                g_source_remove(state->pending_leave);
                state->pending_leave = 0;
            }
            if (!state->dragging) {
                // The paths of an entering drag are known only once its data arrived.
                state->dragging = true;
                state->entering = true;
                state->drop_x = x;
                state->drop_y = y;
                gtk_drag_get_data(widget, drag, gdk_atom_intern_static_string("text/uri-list"), time);
            } else if (!state->entering) {
                Json event = Json::object();
                event["type"] = "over";
                event["position"] = position(x, y);
                state->emit(std::string(shell_function::drag_drop_event), event);
            }
            gdk_drag_status(drag, GDK_ACTION_COPY, time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-leave", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext*, guint, gpointer self) {
        auto* state = static_cast<State*>(self);
        g_signal_stop_emission_by_name(widget, "drag-leave");
        if (state->pending_leave)
            g_source_remove(state->pending_leave);
        state->pending_leave = g_timeout_add(
            60,
            +[](gpointer self) -> gboolean {
                auto* state = static_cast<State*>(self);
                state->pending_leave = 0;
                if (state->dragging && !state->dropping) {
                    state->dragging = false;
                    state->entering = false;
                    Json event = Json::object();
                    event["type"] = "leave";
                    state->emit(std::string(shell_function::drag_drop_event), event);
                }
                return G_SOURCE_REMOVE;
            },
            self);
    }),
        this);
    g_signal_connect(view, "drag-drop",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* state = static_cast<State*>(self);
            if (state->pending_leave) {
                g_source_remove(state->pending_leave);
                state->pending_leave = 0;
            }
            state->entering = false;
            state->dropping = true;
            state->drop_x = x;
            state->drop_y = y;
            gtk_drag_get_data(widget, drag, gdk_atom_intern_static_string("text/uri-list"), time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-data-received",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint, guint time,
                        gpointer self) {
            auto* state = static_cast<State*>(self);
            g_signal_stop_emission_by_name(widget, "drag-data-received");
            if (!state->dropping && !state->entering)
                return;
            Json paths = Json::array();
            for (auto& path : dropped_paths(data))
                paths.push_back(std::move(path));
            Json event = Json::object();
            event["type"] = state->dropping ? "drop" : "enter";
            event["paths"] = paths;
            event["position"] = position(state->drop_x, state->drop_y);
            state->emit(std::string(shell_function::drag_drop_event), event);
            state->entering = false;
            if (state->dropping) {
                state->dropping = false;
                state->dragging = false;
                gtk_drag_finish(drag, !paths.empty(), FALSE, time);
            }
        }),
        this);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), context.window.title.c_str());
    gtk_window_set_default_size(
        GTK_WINDOW(window), static_cast<int>(context.window.width), static_cast<int>(context.window.height));
    gtk_widget_set_name(window, context.window.label.c_str());
    if (context.files) {
        if (auto const* icon = context.files->find(context.window_icon)) {
            if (auto bytes = expand(*icon)) {
                GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
                if (gdk_pixbuf_loader_write(
                        loader, reinterpret_cast<guchar const*>(bytes->data()), bytes->size(), nullptr)
                    && gdk_pixbuf_loader_close(loader, nullptr)) {
                    if (GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(loader))
                        gtk_window_set_icon(GTK_WINDOW(window), image);
                } else {
                    gdk_pixbuf_loader_close(loader, nullptr);
                }
                g_object_unref(loader);
            }
        }
    }
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
        auto* state = static_cast<State*>(self);
        state->window = nullptr;
        state->view = nullptr;
        state->end({ 0, false });
    }),
        this);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    webkit_web_view_load_uri(view, app_url(context.window.content).c_str());
    gtk_widget_show_all(window);
    return {};
}

Shell::Shell(AppContext context, PluginList plugins, app::Runtime& runtime, Automation automation)
    : m_state(std::make_unique<State>(std::move(context), std::move(plugins), runtime, automation))
{
}

Shell::~Shell()
{
    auto& state = *m_state;
    if (state.pending_leave)
        g_source_remove(state.pending_leave);
    if (state.window)
        gtk_widget_destroy(state.window);
    if (state.content_manager)
        g_object_unref(state.content_manager);
    if (state.web_context)
        g_object_unref(state.web_context);
    if (state.loop)
        g_main_loop_unref(state.loop);
}

std::expected<ShellExit, std::string> Shell::run()
{
    auto& state = *m_state;
    state.loop = g_main_loop_new(nullptr, FALSE);
    if (auto built = state.build(); !built)
        return std::unexpected(built.error());
    if (!state.ended)
        g_main_loop_run(state.loop);
    return state.exit;
}

}
