#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// What the window does when the web view's process ends under the page: a crash, a process
// that outgrew its memory or one that was ended from outside. The first end reloads the
// page in a new process, and the reloaded page asks why (and says so). An end soon after the
// reload would only repeat itself, so the window shows a message with a button to reload
// instead; and where even that message's process ends, a native notice takes the view's
// place, so the window never stands dead.
namespace merovant::platform::gtk {

// In the order of the texts' table in the source.
enum class ViewEnd {
    Crashed,
    ExceededMemory,
    EndedByProgram,
};

enum class Recovery {
    Reload,
    ShowMessage,
    ShowNativeNotice,
};

class ViewRecovery {
public:
    using Clock = std::chrono::steady_clock;

    // How long after a reloaded page has loaded a further end still counts as a repeat.
    static constexpr Clock::duration repeat_window = std::chrono::minutes(2);

    // The process ended; says what to do about it.
    Recovery ended(ViewEnd, Clock::time_point now);
    // The page (not the message) has loaded.
    void page_loaded(Clock::time_point now);
    // The user asked for the page again from the message.
    void page_requested();

    // Why the page was last reloaded, once: the reloaded page takes it.
    std::optional<ViewEnd> take_reload_reason();

private:
    enum class Showing {
        Page,
        ReloadedPage,
        Message,
        NativeNotice,
    };
    Showing m_showing = Showing::Page;
    std::optional<Clock::time_point> m_reloaded_page_loaded;
    std::optional<ViewEnd> m_reload_reason;
};

// The reason as the page receives it: "crashed", "memory" or "ended".
[[nodiscard]] std::string_view page_name(ViewEnd);
// The reason for the log line on standard error.
[[nodiscard]] std::string_view log_text(ViewEnd);

// The message page shown after a repeated end, in German, with a button that loads
// `page_url` again; and the same message as plain text for the native notice.
[[nodiscard]] std::string repeated_end_page(ViewEnd, std::string_view page_url);
[[nodiscard]] std::string repeated_end_text(ViewEnd);

}
