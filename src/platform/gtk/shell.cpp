/*
 * Hosts the program's page in a WebKitGTK web view inside one GTK window, serves the embedded
 * files under the program's own scheme, and routes each message from the page either to the app's
 * handlers or to the built-in shell functions. Shell owns a State whose address stays fixed, and
 * that address is handed as user data to every signal handler and deferred task. run() makes the
 * main loop, then build() creates the web context, view and window and starts the first load; the
 * loop runs until end() quits it. Answers and events go back into the page as function calls on
 * the window thread, using whatever view is current at that moment. Closing passes through
 * close_after_saves(), and the window's destroy handler clears the widget pointers and ends the
 * loop.
 */
#include "platform/gtk/shell.h"

#include "app/invoke_handler.h"
#include "core/json.h"
#include "platform/app_handle.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/dialogs.h"
#include "platform/gtk/downloads.h"
#include "platform/gtk/drag_drop.h"
#include "platform/gtk/font_coverage.h"
#include "platform/gtk/glib_errors.h"
#include "platform/gtk/idle.h"
#include "platform/gtk/page_scripts.h"
#include "platform/gtk/printing.h"
#include "platform/gtk/private_folder.h"
#include "platform/gtk/secrets.h"
#include "platform/gtk/shell_arguments.h"
#include "platform/gtk/shell_functions.h"
#include "platform/gtk/storage_reserve.h"
#include "platform/gtk/updater.h"
#include "platform/gtk/view_recovery.h"
#include "platform/gtk/zoom.h"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>

namespace merovant::platform::gtk {

namespace {

// Name of the script message handler; the signal connected in build() uses the same text as its
// detail ("::merovant"), so the two must change together.
constexpr char message_handler_name[] = "merovant";
// Where the message after a repeated end of the view's process stands; no file of the page
// has this name.
constexpr char view_ended_page[] = "ansicht-beendet.html";
// How long a closing window waits for the page's last saves.
constexpr guint close_wait_ms = 5000;

// Maps WebKit's reason to ViewEnd for recovery and logging; a crash, and any reason not listed,
// falls through to Crashed.
ViewEnd view_end_of(WebKitWebProcessTerminationReason reason)
{
    switch (reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return ViewEnd::ExceededMemory;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return ViewEnd::EndedByProgram;
    case WEBKIT_WEB_PROCESS_CRASHED:
        break;
    }
    return ViewEnd::Crashed;
}

}

// Strips every leading slash, so "/index.html", "//index.html" and "index.html" all give
// "<scheme>://localhost/index.html"; an empty content gives the root address.
std::string app_url(std::string_view content)
{
    std::string url = std::string(app_scheme) + "://localhost/";
    while (!content.empty() && content.front() == '/')
        content.remove_prefix(1);
    return url + std::string(content);
}

// Reads the /proc/self/exe link for the Updater; gives an empty string when the link cannot be
// read.
std::string current_program_file()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// The shell's whole state, held by Shell through a unique_ptr so that `this`, passed to GTK
// signals and captured by lambdas, stays valid until Shell is destroyed.
struct Shell::State {
    AppContext context;
    PluginList plugins;
    // Held by reference, so the runtime must outlive the Shell; workers spawned on it capture this
    // State.
    app::Runtime& runtime;
    Automation automation;
    TestHooks hooks;
    Updater updater;
    Dialogs dialogs;
    Printer printer;
    Downloads downloads;
    DragDrop drag_drop;
    SecretStore secrets;

    // Toplevel owned by GTK; set back to null by the destroy handler, which every user of it
    // checks.
    GtkWidget* window = nullptr;
    // The window's content: the web view, or the notice that takes its place when the
    // view's process keeps ending.
    GtkWidget* content = nullptr;
    // Also nulled on destroy; emit(), the deferred recovery step and the close path test it before
    // touching the view.
    WebKitWebView* view = nullptr;
    // This reference and content_manager's are released in ~Shell.
    WebKitWebContext* web_context = nullptr;
    WebKitUserContentManager* content_manager = nullptr;
    GMainLoop* loop = nullptr;
    // Content-Security-Policy text built in build() and sent with every file serve() returns.
    std::string policy;
    // Where the page's zoom is kept between starts; none without a data folder.
    std::optional<std::filesystem::path> zoom_file;
    ShellExit exit;
    // Set once by end(); later end() calls are ignored, and deferred work checks it before acting.
    bool ended = false;

    ViewRecovery recovery;

    // Guards last_offer, which updater_check's worker writes and the install worker reads, both
    // off the window thread.
    std::mutex offer_mutex;
    std::optional<UpdateOffer> last_offer;
    // Lets only one download-and-install run at a time across threads.
    std::atomic<bool> installing { false };

    // Members start in declaration order, so context and hooks are already moved in when updater,
    // dialogs and printer read them; downloads and drag_drop capture this to turn their payloads
    // into page events.
    State(AppContext c, PluginList p, app::Runtime& r, Automation a, TestHooks h)
        : context(std::move(c))
        , plugins(std::move(p))
        , runtime(r)
        , automation(a)
        , hooks(std::move(h))
        , updater(context.updater, context.version, current_program_file())
        , dialogs(context.product_name, hooks)
        , printer(hooks)
        , downloads(
              dialogs, [this](Json const& payload) { emit(std::string(shell_function::download_event), payload); })
        , drag_drop([this](Json const& payload) { emit(std::string(shell_function::drag_drop_event), payload); })
        , secrets(platform_secret_backend())
    {
    }

    // Answers one call later on the window's thread; safe from any thread. The page shown
    // then gets it, so an answer never reaches a window that has gone.
    void answer_later(std::string call_id, app::Answer answer)
    {
        run_on_window_thread(
            [this, call_id = std::move(call_id), answer = std::move(answer)] { deliver(view, call_id, answer); });
    }

    // The answer of one call, to be given once, from any thread.
    std::function<void(app::Answer)> answer_once_later(std::string const& call_id)
    {
        // The id is copied into the returned function, so it stays valid for dialog, print and
        // secret callbacks that run after the caller's reference is gone.
        return [this, call_id](app::Answer answer) { answer_later(call_id, std::move(answer)); };
    }

    // Sends an event to the page: a name (text) for listen() or a channel number. Target and
    // payload travel as one JSON text argument that the page parses, never as script text;
    // the web view takes only texts, numbers and containers of them as arguments (a boolean
    // makes it drop the call).
    void emit(Json const& target, Json const& payload)
    {
        // Without a view (after the window's destroy) the event is dropped.
        if (!view)
            return;
        // A channel event for channel 3, for example, becomes {"target":3,"payload":{...}}, dumped
        // compactly and passed as the single string argument named event.
        Json event = Json::object();
        event["target"] = target;
        event["payload"] = payload;
        call_page_function(view,
            "const { target, payload } = JSON.parse(event);"
            "if (window.__merovant) window.__merovant.__emit(target, payload);",
            { { "event", json::dump_compact(event) } });
    }

    // The first call wins: process_exit records its code and quits the loop, and the destroy
    // handler's later end({0,false}) then leaves that code as it is.
    void end(ShellExit how)
    {
        if (ended)
            return;
        ended = true;
        exit = how;
        // Quitting the loop lets run() return the recorded exit.
        if (loop)
            g_main_loop_quit(loop);
    }

    std::string page_address() const { return app_url(context.window.content); }
    // decide_policy and the load-changed handler compare against this address so that showing the
    // message page counts neither as a page request nor as a page load for recovery.
    std::string message_address() const { return app_url(view_ended_page); }

    // The two ways the close goes on (the page's answer, the time limit) each hold it; the
    // shell lets go of it when it ends first.
    struct CloseWait {
        // Nulled by ~Shell so that a callback arriving after the shell is gone does not touch the
        // State.
        State* state;
        // One holder is the page's flush callback, one the timeout; each calls done() exactly
        // once. The first closes the window, the second finds the window already nulled by the
        // destroy handler and frees this object.
        int holders = 2;

        void done()
        {
            if (state)
                state->close_now();
            if (--holders == 0)
                delete this;
        }
    };
    // Set by close_after_saves(); while it is set, a second delete-event or close signal starts no
    // second wait.
    CloseWait* close_wait = nullptr;

    // Asks the page to save what it holds (what the user typed within the last moment waits
    // for a pause) and closes the window when it has, or after a few seconds at the latest.
    void close_after_saves()
    {
        if (close_wait || !window)
            return;
        // With no view there is nothing to flush, so the window is destroyed at once.
        if (!view) {
            gtk_widget_destroy(window);
            return;
        }
        close_wait = new CloseWait { this };
        // The script awaits the page's flush function only when the page defines one and returns 0
        // so the result is a plain number; no arguments, world, source URI or cancellable are
        // passed.
        webkit_web_view_call_async_javascript_function(view,
            "if (typeof window.__merovantFlush === 'function') await window.__merovantFlush(); return 0;", -1, nullptr,
            nullptr, nullptr, nullptr,
            +[](GObject* view, GAsyncResult* result, gpointer wait) {
                // A page that failed or went away lets the window close all the same.
                if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                        WEBKIT_WEB_VIEW(view), result, nullptr))
                    g_object_unref(value);
                static_cast<CloseWait*>(wait)->done();
            },
            close_wait);
        // Fires once, since the callback returns G_SOURCE_REMOVE.
        g_timeout_add(
            close_wait_ms,
            +[](gpointer wait) -> gboolean {
                static_cast<CloseWait*>(wait)->done();
                return G_SOURCE_REMOVE;
            },
            close_wait);
    }

    // Destroying the window runs its destroy handler, which clears the pointers and ends the loop.
    void close_now()
    {
        if (window)
            gtk_widget_destroy(window);
    }

    void web_process_ended(WebKitWebProcessTerminationReason);
    void show_native_notice(ViewEnd);
    void handle_message(JSCValue* message, WebKitScriptMessageReply* reply);
    void call_shell_function(std::string const& call_id, std::string const& name, Json const& args);
    app::Answer open_url(std::string const& url);
    void serve(WebKitURISchemeRequest* request);
    gboolean decide_policy(WebKitPolicyDecision*, WebKitPolicyDecisionType);
    void follow_page_title();
    std::expected<void, std::string> build();
};

// Looks the request path up among the embedded files: a found file that expands gives 200 with its
// content type, a failed expansion gives 500 with the error text, and a missing file gives 404
// naming the key. Every response carries the policy, nosniff and no-cache headers.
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
    // g_bytes_new copies the body, so the local string may go out of scope; the local references
    // to bytes, stream and response are released once the request is finished.
    auto* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    // The reason phrase follows the only three statuses this method sets.
    webkit_uri_scheme_response_set_status(response, status,
        status == 200       ? "OK"
            : status == 404 ? "Not Found"
                            : "Internal Server Error");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // The content type is set both on the response and among the HTTP headers sent with it.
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

// Only navigation and new-window decisions are handled here; for any other type FALSE leaves
// WebKit's default, and for these two TRUE is always returned after a decision is made.
gboolean Shell::State::decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto* request = webkit_navigation_action_get_request(action);
    std::string uri = webkit_uri_request_get_uri(request);
    std::string own = std::string(app_scheme) + "://localhost/";
    // Navigation within the own scheme is allowed; anything other than the message page counts as
    // a page request for recovery.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri.starts_with(own)) {
        if (uri != message_address())
            recovery.page_requested();
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // A file the page offers as its own blob: or data: address is saved, never shown in
    // place of the page. Only from a link in the page itself: a link that opens a new
    // window is how the page shows outside addresses, and those are never saved.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_page_download_address(uri)) {
        webkit_policy_decision_download(decision);
        return TRUE;
    }
    // The window never leaves the page. A link the user followed to the web, a mail or a
    // phone number goes to the system's handler; everything else is dropped.
    bool followed = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
        || webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    // The address goes to the system only when the opener rules allow it and the user's gesture
    // caused it; the result is discarded, and the view ignores the navigation either way.
    if (followed && opener_allows(context, uri) && webkit_navigation_action_is_user_gesture(action))
        (void)open_url(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The window's title is the page's own ("Bewerbungen – Kestrune"), so a screen reader and the
// task switcher name the screen that shows; without one it is the program's name.
void Shell::State::follow_page_title()
{
    // The configured title stands in when the page's title is null or empty.
    if (!window || !view)
        return;
    char const* title = webkit_web_view_get_title(view);
    gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : context.window.title.c_str());
}

// Ignored once the shell has ended or the view is gone; otherwise recovery.ended() chooses reload,
// message page or native notice from this end and the time of the ones before.
void Shell::State::web_process_ended(WebKitWebProcessTerminationReason reason)
{
    auto end = view_end_of(reason);
    if (ended || !view)
        return;
    auto recovery_step = recovery.ended(end, ViewRecovery::Clock::now());
    std::cerr << "merovant: the page's web process " << log_text(end) << "; "
              << (recovery_step == Recovery::Reload ? "the page is reloaded in a new process"
                         : recovery_step == Recovery::ShowMessage
                         ? "it ended again soon after the reload, so the window shows a message instead"
                         : "even the message's process ended, so the window shows a notice in place of the view")
              << "\n";
    // WebKit makes the new process once the view loads again; that waits until the signal
    // has been handled.
    run_from_event_loop([this, end, recovery_step] {
        // Checked again because the window may have been destroyed or the loop ended between the
        // signal and this task.
        if (ended || !view)
            return;
        if (recovery_step == Recovery::Reload)
            webkit_web_view_load_uri(view, page_address().c_str());
        else if (recovery_step == Recovery::ShowMessage)
            webkit_web_view_load_alternate_html(
                view, repeated_end_page(end, page_address()).c_str(), message_address().c_str(), nullptr);
        else
            show_native_notice(end);
    });
}

// Puts a wrapped, centred label into the content stack as child "notice" and shows it; the view
// stays in the stack as "page". A second call adds nothing once the notice exists.
void Shell::State::show_native_notice(ViewEnd end)
{
    if (!content || gtk_stack_get_child_by_name(GTK_STACK(content), "notice"))
        return;
    auto* notice = gtk_label_new(repeated_end_text(end).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(notice), TRUE);
    // Wraps at about 60 characters, with 24-pixel side margins.
    gtk_label_set_max_width_chars(GTK_LABEL(notice), 60);
    gtk_label_set_justify(GTK_LABEL(notice), GTK_JUSTIFY_CENTER);
    gtk_widget_set_margin_start(notice, 24);
    gtk_widget_set_margin_end(notice, 24);
    gtk_widget_show(notice);
    gtk_stack_add_named(GTK_STACK(content), notice, "notice");
    gtk_stack_set_visible_child(GTK_STACK(content), notice);
}

// Checks the opener rules itself, since the shell function reaches it directly; success answers
// null, failure answers a text with GLib's message.
app::Answer Shell::State::open_url(std::string const& url)
{
    if (!opener_allows(context, url))
        return std::unexpected("Diese Adresse darf nicht geöffnet werden: " + url);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error))
        return std::unexpected("Adresse konnte nicht geöffnet werden: " + take_glib_error_text(error));
    return Json();
}

// Refuses calls from any page but the embedded one and calls without a name or id, then hands
// shell functions to call_shell_function and everything else to the app's handlers.
void Shell::State::handle_message(JSCValue* message, WebKitScriptMessageReply* reply)
{
    // The message's own reply only acknowledges it, or refuses it with a text, so the
    // program never makes a script value for the web view; the answer follows as a call
    // into the page (see deliver()).
    char const* page = view ? webkit_web_view_get_uri(view) : nullptr;
    std::string own = std::string(app_scheme) + "://localhost/";
    // Only the embedded page may call the program.
    if (!page || !std::string_view(page).starts_with(own)) {
        webkit_script_message_reply_return_error_message(reply, "Aufruf von fremder Seite abgelehnt");
        return;
    }
    // When the message cannot be turned into JSON, the call keeps its empty name and is refused
    // below.
    BridgeCall call;
    if (char* text = jsc_value_to_json(message, 0)) {
        call = decode_call(text);
        g_free(text);
    }
    if (call.name.empty()) {
        webkit_script_message_reply_return_error_message(reply, "Aufruf ohne Befehlsnamen");
        return;
    }
    if (call.id.empty()) {
        webkit_script_message_reply_return_error_message(reply, "Aufruf ohne Kennung");
        return;
    }
    // Names with the shell-function prefix never reach the app's handlers.
    if (call.name.starts_with(shell_function::prefix)) {
        call_shell_function(call.id, call.name, call.args);
        return;
    }
    app::CallPayload payload;
    payload.value = std::move(call.args);
    // The handler's reply is queued onto the window thread; an unknown command answers through the
    // same channel with the not-found text.
    app::Reply channel([this, id = call.id](app::Answer answer) { answer_later(id, std::move(answer)); });
    if (!app::invoke_handler(runtime, call.name, std::move(payload), AppHandle::from_platform(), channel))
        channel.send(std::unexpected(app::not_found_message(call.name)));
}

void Shell::State::call_shell_function(std::string const& call_id, std::string const& name, Json const& args)
{
    namespace f = shell_function;
    // Captures call_id by reference, so it is only used while this call runs; deliver() gets the
    // view as it is now.
    auto answer_now = [this, &call_id](app::Answer const& answer) { deliver(view, call_id, answer); };
    // A name must be both permitted and belong to a plugin that is present or to the shell's own
    // parts; failing either gives the same not-found answer as an unknown name, so the page cannot
    // tell them apart.
    auto permitted = std::find(context.permitted_shell_functions.begin(), context.permitted_shell_functions.end(), name)
        != context.permitted_shell_functions.end();
    auto plugin = plugin_of(name);
    bool present
        = plugins.contains(plugin) || std::find(f::own_parts.begin(), f::own_parts.end(), plugin) != f::own_parts.end();
    if (!permitted || !present) {
        answer_now(std::unexpected(app::not_found_message(name)));
        return;
    }
    // Adapts answer_once_later to callbacks that hand over a plain Json value, as the dialogs do.
    auto answer_json = [this, &call_id] {
        auto answer = answer_once_later(call_id);
        return [answer](Json value) { answer(std::move(value)); };
    };
    if (name == f::app_version) {
        answer_now(Json(context.version));
    } else if (name == f::app_reload_reason) {
        auto reason = recovery.take_reload_reason();
        // Answers the taken reason's page name, or null when there is none.
        answer_now(reason ? Json(std::string(page_name(*reason))) : Json());
    } else if (name == f::opener_open_url) {
        answer_now(open_url(text_of(args, "url")));
    } else if (name == f::dialog_open) {
        dialogs.open(args, answer_json());
    } else if (name == f::dialog_save) {
        dialogs.save(args, answer_json());
    } else if (name == f::dialog_message) {
        dialogs.message(args, answer_json());
    } else if (name == f::print_print) {
        printer.print(args, answer_once_later(call_id));
    } else if (name == f::print_missing_glyphs) {
        answer_now(Json(characters_without_font(text_of(args, "text"))));
    } else if (name == f::zoom_step) {
        auto step = zoom_step_named(text_of(args, "step"));
        if (!step) {
            answer_now(std::unexpected(std::string("Unbekannter Zoom-Schritt: ") + text_of(args, "step")));
            return;
        }
        // Steps from the view's current level, applies it, stores it when a zoom file exists, and
        // answers the new level.
        double level = next_zoom(webkit_web_view_get_zoom_level(view), *step);
        webkit_web_view_set_zoom_level(view, level);
        if (zoom_file)
            write_zoom(*zoom_file, level);
        answer_now(Json(level));
    } else if (name == f::secrets_load) {
        secrets.load(answer_once_later(call_id));
    } else if (name == f::secrets_store) {
        secrets.store(args, answer_once_later(call_id));
    } else if (name == f::process_exit) {
        int code = 0;
        // The code is masked to its low byte: 256 gives 0, -1 gives 255, and a missing or
        // non-integer code gives 0.
        if (args.is_object() && args.contains("code") && args["code"].is_number_integer())
            code = static_cast<int>(args["code"].get<std::int64_t>() & 0xff);
        // Answered before end() quits the loop.
        answer_now(Json());
        end({ code, false });
    } else if (name == f::process_restart) {
        answer_now(Json());
        // Records exit code 0 with the flag process_exit leaves false set to true.
        end({ 0, true });
    } else if (name == f::updater_check) {
        // The check runs on a runtime worker; a successful check replaces last_offer even when it
        // found nothing, which clears an earlier offer, and answers null in that case or the
        // offer's page form.
        runtime.spawn([this, call_id] {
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
            answer_later(call_id, std::move(answer));
        });
    } else if (name == f::updater_download_and_install) {
        // Progress goes out as events on this channel number; without an integer channel none is
        // sent.
        std::optional<std::int64_t> channel;
        if (args.is_object() && args.contains("channel") && args["channel"].is_number_integer())
            channel = args["channel"].get<std::int64_t>();
        // exchange returns the old value, so a second request while one install runs is refused at
        // once.
        if (installing.exchange(true)) {
            answer_now(std::unexpected(std::string("Ein Update wird bereits installiert.")));
            return;
        }
        runtime.spawn([this, call_id, channel] {
            std::optional<UpdateOffer> offer;
            {
                std::lock_guard lock(offer_mutex);
                offer = last_offer;
            }
            app::Answer answer = Json();
            // Without a remembered offer the worker checks now; a failed check answers its error.
            if (!offer) {
                auto checked = updater.check();
                if (!checked)
                    answer = std::unexpected(checked.error());
                else
                    offer = *checked;
            }
            // A check that succeeded but found no update answers "Kein Update verfügbar."
            if (answer && !offer)
                answer = std::unexpected(std::string("Kein Update verfügbar."));
            if (answer) {
                auto progress = [this, channel](UpdateEvent event, std::optional<std::uint64_t> value) {
                    if (!channel)
                        return;
                    Json payload = Json::object();
                    Json data = Json::object();
                    // A Started event carries contentLength, or null when the length is unknown;
                    // Progress carries chunkLength, 0 when absent, as in
                    // {"event":"Progress","data":{"chunkLength":4096}}; anything else is Finished
                    // with empty data.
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
                    // Events are sent from the window thread, as emit() touches the view.
                    run_on_window_thread([this, channel, payload] { emit(Json(*channel), payload); });
                };
                auto installed = updater.download_and_install(*offer, progress);
                if (!installed)
                    answer = std::unexpected(installed.error());
            }
            // Cleared on every path before the answer is queued, so a page that gets the answer
            // may start another install.
            installing = false;
            answer_later(call_id, std::move(answer));
        });
    } else {
        answer_now(std::unexpected(app::not_found_message(name)));
    }
}

// Builds in order: policy, data manager and web context, scheme and automation, message bridge and
// page scripts, then view, signals, window, and finally the first load, so every signal is
// connected before loading starts. It fails only when the bridge cannot be registered.
std::expected<void, std::string> Shell::State::build()
{
    // The policy is built from the embedded files, or from an empty list when there are none.
    policy = context.files ? content_security_policy(*context.files) : content_security_policy({});

    // Local storage and the rest of the web view's data live in the program's data folder,
    // so the page's settings survive a restart. They hold the CV, the profile, the letters
    // and the applications, so both folders are the user's alone, as the store's are; the
    // web view's processes make their files with the usual modes, which the private
    // folders keep from others, and what an earlier version left open is closed here.
    WebKitWebsiteDataManager* data_manager = nullptr;
    // With a data folder the view's data goes to <data>/webview and its cache to <user
    // cache>/<identifier>/webview; failures to make the folders private are only logged.
    if (auto folder = AppHandle::from_platform().app_data_folder()) {
        auto base = *folder / "webview";
        auto cache = std::filesystem::path(g_get_user_cache_dir()) / context.identifier;
        for (auto const& own : { base, cache }) {
            if (auto failure = make_private_folder(own); !failure.empty())
                std::cerr << "merovant: the page's data folder cannot be kept private: " << failure << "\n";
        }
        // Any result but Kept is logged and the build goes on.
        if (keep_storage_reserve(*folder / "webview-reserve") != StorageReserve::Kept)
            std::cerr << "merovant: the disk is nearly full; the page's storage opens on what room is left\n";
        cache /= "webview";
        data_manager = webkit_website_data_manager_new(
            "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
        // Set only here, so a run without a data folder neither reads nor writes zoom.
        zoom_file = *folder / "zoom-level";
    } else {
        std::cerr << "merovant: " << folder.error() << "; the page's settings are kept only until the program ends\n";
        data_manager = webkit_website_data_manager_new_ephemeral();
    }
    web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    // The context keeps the manager, so the local reference is dropped.
    g_object_unref(data_manager);

    // The handler gets this State as user data with no destroy notify; the context is released in
    // ~Shell before the State goes.
    webkit_web_context_register_uri_scheme(
        web_context, app_scheme,
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<State*>(self)->serve(request); }, this,
        nullptr);
    auto* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);

    // Automation is enabled only when allowed; a session's create-web-view request gets the
    // existing view, so it drives this window and no new one.
    if (automation == Automation::Allowed) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started",
            G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                auto* state = static_cast<State*>(self);
                auto* info = webkit_application_info_new();
                webkit_application_info_set_name(info, "merovant");
                // The version is set only when parse_version succeeds.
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
    // Returning TRUE tells WebKit the handler has taken the reply.
    g_signal_connect(content_manager, "script-message-with-reply-received::merovant",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                        gpointer self) -> gboolean {
            static_cast<State*>(self)->handle_message(message, reply);
            return TRUE;
        }),
        this);
    // The bridge script comes first, then each plugin's non-empty script in plugin order, all
    // injected into the top frame at document start so they exist before the page's own scripts
    // run.
    std::vector<std::string_view> scripts { bridge_page_script };
    for (auto const& plugin : plugins.entries()) {
        if (!plugin.page_script.empty())
            scripts.push_back(plugin.page_script);
    }
    for (auto script : scripts) {
        // Copied into a std::string because the view's text is not promised to end in a null byte.
        std::string source(script);
        WebKitUserScript* user_script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_manager, user_script);
        webkit_user_script_unref(user_script);
    }

    // The context, content manager and automation flag are construction properties, so the view is
    // made through g_object_new.
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
        content_manager, "is-controlled-by-automation", automation == Automation::Allowed, nullptr));
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // Developer tools and console output are on only when their variable is set, to any value.
    webkit_settings_set_enable_developer_extras(settings, g_getenv("MEROVANT_DEVELOPER_TOOLS") != nullptr);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, g_getenv("MEROVANT_PAGE_CONSOLE") != nullptr);

    g_signal_connect(view, "decide-policy",
        G_CALLBACK(
            +[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                 gpointer self) -> gboolean { return static_cast<State*>(self)->decide_policy(decision, type); }),
        this);
    // Returning null means no new web view is ever made; new-window requests are settled in
    // decide_policy.
    g_signal_connect(view, "create",
        G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }), nullptr);
    // The page's own window.close() takes the same saving path as the window's close button.
    g_signal_connect(view, "close",
        G_CALLBACK(+[](WebKitWebView*, gpointer self) { static_cast<State*>(self)->close_after_saves(); }), this);

    g_signal_connect(view, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
            static_cast<State*>(self)->web_process_ended(reason);
        }),
        this);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        auto* state = static_cast<State*>(self);
        char const* uri = webkit_web_view_get_uri(view);
        // Each finished load of any address but the message page tells recovery that the page came
        // up.
        if (event == WEBKIT_LOAD_FINISHED && uri && uri != state->message_address())
            state->recovery.page_loaded(ViewRecovery::Clock::now());
    }),
        this);

    g_signal_connect(view, "notify::title",
        G_CALLBACK(+[](WebKitWebView*, GParamSpec*, gpointer self) { static_cast<State*>(self)->follow_page_title(); }),
        this);
    // A stored zoom level is applied only when it can be read.
    if (zoom_file) {
        if (auto level = read_zoom(*zoom_file))
            webkit_web_view_set_zoom_level(view, *level);
    }

    drag_drop.attach(GTK_WIDGET(view));
    downloads.attach(web_context, view);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), context.window.title.c_str());
    gtk_window_set_default_size(
        GTK_WINDOW(window), static_cast<int>(context.window.width), static_cast<int>(context.window.height));
    gtk_widget_set_name(window, context.window.label.c_str());
    // Both write and close must succeed for the decoded image to become the icon; after a failed
    // write the loader is still closed before it is released, and any failure leaves the default
    // icon.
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
    // Returning TRUE stops GTK from destroying the window now; close_after_saves destroys it once
    // the page has saved or time runs out.
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        static_cast<State*>(self)->close_after_saves();
        return TRUE;
    }),
        this);
    // Pointers are cleared before end() so that later emits, answers and deferred recovery steps
    // see the window as gone; the exit is 0 unless an earlier end() recorded another.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
        auto* state = static_cast<State*>(self);
        state->window = nullptr;
        state->content = nullptr;
        state->view = nullptr;
        state->end({ 0, false });
    }),
        this);
    // The stack holds the view as "page"; show_native_notice() may later add "notice".
    content = gtk_stack_new();
    gtk_stack_add_named(GTK_STACK(content), GTK_WIDGET(view), "page");
    gtk_container_add(GTK_CONTAINER(window), content);
    dialogs.set_parent(GTK_WINDOW(window));
    printer.set_view(view, GTK_WINDOW(window));
    // The page is loaded before the window is shown.
    webkit_web_view_load_uri(view, page_address().c_str());
    gtk_widget_show_all(window);
    return {};
}

Shell::Shell(AppContext context, PluginList plugins, app::Runtime& runtime, Automation automation, TestHooks hooks)
    : m_state(std::make_unique<State>(std::move(context), std::move(plugins), runtime, automation, std::move(hooks)))
{
}

// Detaches a pending close wait, destroys a window still open (its destroy handler runs end(),
// ignored if already ended), then releases the content manager, web context and loop.
Shell::~Shell()
{
    auto& state = *m_state;
    if (state.close_wait)
        state.close_wait->state = nullptr;
    if (state.window)
        gtk_widget_destroy(state.window);
    if (state.content_manager)
        g_object_unref(state.content_manager);
    if (state.web_context)
        g_object_unref(state.web_context);
    if (state.loop)
        g_main_loop_unref(state.loop);
}

// The loop exists before build(), so end() can be called during build; a build failure returns its
// text.
std::expected<ShellExit, std::string> Shell::run()
{
    auto& state = *m_state;
    state.loop = g_main_loop_new(nullptr, FALSE);
    if (auto built = state.build(); !built)
        return std::unexpected(built.error());
    // When end() already happened during build(), the loop is not run.
    if (!state.ended)
        g_main_loop_run(state.loop);
    return state.exit;
}

// Brings the window to the front when it exists; the startup id is set only when one was given.
void Shell::present(std::string const& startup_id)
{
    auto* window = m_state->window;
    if (!window)
        return;
    // The id tells the desktop that the user asked for the window, which lets it take the
    // focus where focus-stealing prevention would otherwise only mark it.
    if (!startup_id.empty())
        gtk_window_set_startup_id(GTK_WINDOW(window), startup_id.c_str());
    gtk_window_present(GTK_WINDOW(window));
}

}
