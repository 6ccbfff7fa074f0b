#include "platform/gtk/view_recovery.h"

#include <array>
#include <cstddef>

namespace merovant::platform::gtk {

namespace {

struct EndTexts {
    // As the page receives it, for the log, and the end of "… zuletzt, weil sie …".
    std::string_view page;
    std::string_view log;
    std::string_view because;
};

EndTexts const& texts_of(ViewEnd end)
{
    static constexpr std::array<EndTexts, 3> table { {
        { "crashed", "crashed or was killed", "abgestürzt ist" },
        { "memory", "exceeded its memory limit", "mehr Arbeitsspeicher brauchte, als das System ihr gibt" },
        { "ended", "was ended by the program", "von aussen beendet wurde" },
    } };
    return table.at(static_cast<std::size_t>(end));
}

std::string because(ViewEnd end)
{
    return std::string(texts_of(end).because);
}

}

Recovery ViewRecovery::ended(ViewEnd end, Clock::time_point now)
{
    switch (m_showing) {
    case Showing::Message:
    case Showing::NativeNotice:
        // Not even the message lives: nothing the view shows can be trusted any more.
        m_showing = Showing::NativeNotice;
        return Recovery::ShowNativeNotice;
    case Showing::ReloadedPage:
        // Before the reloaded page has loaded, or soon after: a reload would only repeat it.
        if (!m_reloaded_page_loaded || now - *m_reloaded_page_loaded < repeat_window) {
            m_showing = Showing::Message;
            m_reload_reason.reset();
            return Recovery::ShowMessage;
        }
        break;
    case Showing::Page:
        break;
    }
    m_showing = Showing::ReloadedPage;
    m_reloaded_page_loaded.reset();
    m_reload_reason = end;
    return Recovery::Reload;
}

void ViewRecovery::page_loaded(Clock::time_point now)
{
    if (m_showing == Showing::ReloadedPage && !m_reloaded_page_loaded)
        m_reloaded_page_loaded = now;
}

void ViewRecovery::page_requested()
{
    if (m_showing != Showing::Message)
        return;
    // A page the user asked for after the message counts as reloaded: should it end soon
    // again, the message comes back rather than a reload.
    m_showing = Showing::ReloadedPage;
    m_reloaded_page_loaded.reset();
}

std::optional<ViewEnd> ViewRecovery::take_reload_reason()
{
    auto reason = m_reload_reason;
    m_reload_reason.reset();
    return reason;
}

std::string_view page_name(ViewEnd end)
{
    return texts_of(end).page;
}

std::string_view log_text(ViewEnd end)
{
    return texts_of(end).log;
}

std::string repeated_end_text(ViewEnd end)
{
    return "Die Ansicht von Kestrune wurde kurz nacheinander wieder beendet, zuletzt, weil sie " + because(end)
        + ". Bitte schliesse das Fenster und starte Kestrune neu. Was gespeichert war, bleibt erhalten; ist die "
          "Festplatte voll, schaffe zuerst Platz.";
}

std::string repeated_end_page(ViewEnd end, std::string_view page_url)
{
    // Self-contained, in the page's colours, without a script: it must show even where
    // little else works.
    return "<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>Kestrune</title><style>"
           "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;background:#11141e;"
           "color:#f6f9fc;font:14px Poppins,system-ui,sans-serif}"
           "main{max-width:520px;margin:24px;padding:24px 28px;background:#181c28;border:1px solid #2b3242;"
           "border-radius:14px}h1{margin:0 0 12px;font-size:20px}p{margin:0 0 16px;line-height:1.5;color:#c9d1dc}"
           "a{display:inline-block;padding:10px 18px;border-radius:9px;background:linear-gradient(135deg,#3fb88e,#1e8e6b);"
           "color:#fff;font-weight:600;text-decoration:none}"
           "</style></head><body><main id=\"view-ended\"><h1>Die Ansicht wurde wieder beendet</h1>"
           "<p>Die Ansicht von Kestrune wurde kurz nacheinander zweimal beendet, zuletzt, weil sie "
        + because(end)
        + ". Damit das Fenster bedienbar bleibt, lädt Kestrune sie nicht mehr von selbst neu.</p>"
          "<p>Was gespeichert war, bleibt erhalten. Ist die Festplatte voll, schaffe zuerst Platz; dann lade die Ansicht "
          "neu.</p><a id=\"reload-view\" href=\""
        + std::string(page_url) + "\">Neu laden</a></main></body></html>";
}

}
