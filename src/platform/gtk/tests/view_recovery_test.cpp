/*
 * Drives ViewRecovery through scripted runs of page loads, user requests for the page, and
 * web-process ends. All times are offsets from one captured start, so no test waits in real time.
 * For each end, the tests check which Recovery the window should take and, where given, that the
 * reloaded page is told the reason exactly once. A second test checks that the page name, the log
 * text, the HTML message and the plain message for each kind of end carry the expected wording and
 * reload link.
 */
#include "platform/gtk/view_recovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace merovant::platform::gtk;
using namespace std::chrono_literals;

namespace {

using Clock = ViewRecovery::Clock;

// One event of a run: the process ends (with what the window should do and what the
// reloaded page then learns), the page finishes loading, or the user asks for it again.
struct Step {
    // kind picks which ViewRecovery call the step makes. at is the offset from the case's start.
    // end, wanted and told are read only for End steps, and told is set only when a reason must be
    // handed to the page.
    enum Kind { End, Loaded, Requested } kind;
    Clock::duration at;
    ViewEnd end = ViewEnd::Crashed;
    Recovery wanted = Recovery::Reload;
    std::optional<ViewEnd> told = std::nullopt;
};

Step end(Clock::duration at, ViewEnd end, Recovery wanted, std::optional<ViewEnd> told = std::nullopt)
{
    return { Step::End, at, end, wanted, told };
}
// These leave the End-only fields at their defaults, which the loop never reads for these kinds.
Step loaded(Clock::duration at) { return { Step::Loaded, at }; }
Step requested(Clock::duration at) { return { Step::Requested, at }; }

}

TEST(ViewRecovery, ReloadsOnceAndShowsAMessageWhenTheEndRepeatsSoon)
{
    struct Case {
        char const* what;
        std::vector<Step> steps;
    };
    auto const crashed = ViewEnd::Crashed;
    auto const memory = ViewEnd::ExceededMemory;
    auto const ended = ViewEnd::EndedByProgram;
    // Taken together, the cases expect the following. A first end reloads. A second end while the
    // reloaded page is still loading, or less than repeat_window after it loaded, shows the
    // message. Exactly repeat_window after the load counts as long enough and reloads again. Once
    // the message itself has ended, every later end gives the native notice, even 400 s on.
    for (auto const& [what, steps] : {
             Case { "one end reloads and the page learns why",
                 { loaded(0s), end(10s, memory, Recovery::Reload, memory) } },
             Case { "an end while the reloaded page still loads shows the message",
                 { loaded(0s), end(10s, crashed, Recovery::Reload), end(12s, ended, Recovery::ShowMessage) } },
             Case { "an end soon after the reloaded page loaded shows the message",
                 { loaded(0s), end(10s, crashed, Recovery::Reload), loaded(20s),
                     end(20s + ViewRecovery::repeat_window - 1s, crashed, Recovery::ShowMessage) } },
             Case { "an end long after the reloaded page loaded reloads again",
                 { loaded(0s), end(10s, crashed, Recovery::Reload), loaded(20s),
                     end(20s + ViewRecovery::repeat_window, ended, Recovery::Reload, ended) } },
             Case { "an end of the message's own process gives the native notice",
                 { end(1s, crashed, Recovery::Reload), end(2s, crashed, Recovery::ShowMessage),
                     end(3s, crashed, Recovery::ShowNativeNotice), end(400s, crashed, Recovery::ShowNativeNotice) } },
             Case { "the page asked for from the message is watched like a reloaded one",
                 { end(1s, crashed, Recovery::Reload), end(2s, crashed, Recovery::ShowMessage), requested(30s),
                     loaded(31s), end(40s, memory, Recovery::ShowMessage) } },
             Case { "a page the user reloads by hand before any end changes nothing",
                 { requested(0s), loaded(1s), end(5s, crashed, Recovery::Reload, crashed) } },
         }) {
        // A fresh object per case keeps state from one case out of the next.
        ViewRecovery recovery;
        auto const start = Clock::now();
        for (auto const& step : steps) {
            if (step.kind == Step::Loaded) {
                recovery.page_loaded(start + step.at);
            } else if (step.kind == Step::Requested) {
                recovery.page_requested();
            } else {
                EXPECT_EQ(recovery.ended(step.end, start + step.at), step.wanted) << what;
                // The second take must be empty, so a reason reaches the page once only.
                if (step.told) {
                    EXPECT_EQ(recovery.take_reload_reason(), step.told) << what;
                    EXPECT_EQ(recovery.take_reload_reason(), std::nullopt) << what << ": told once";
                }
            }
        }
    }
}

TEST(ViewRecovery, NamesTheReasonForThePageTheLogAndTheMessage)
{
    struct Case {
        ViewEnd end;
        char const* page;
        char const* because;
    };
    for (auto const& [end, page, because] : {
             Case { ViewEnd::Crashed, "crashed", "weil sie abgestürzt ist." },
             Case { ViewEnd::ExceededMemory, "memory", "weil sie mehr Arbeitsspeicher brauchte, als das System ihr gibt." },
             Case { ViewEnd::EndedByProgram, "ended", "weil sie von aussen beendet wurde." },
         }) {
        // The HTML must name the reason, link back to the given page URL, and contain no script
        // element.
        EXPECT_EQ(page_name(end), page);
        EXPECT_FALSE(log_text(end).empty());
        auto html = repeated_end_page(end, "merovant://localhost/index.html");
        EXPECT_NE(html.find(because), std::string::npos) << html;
        EXPECT_NE(html.find("href=\"merovant://localhost/index.html\">Neu laden</a>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<script"), std::string::npos);
        EXPECT_NE(repeated_end_text(end).find(because), std::string::npos);
    }
}
