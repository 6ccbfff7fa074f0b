/*
 * Tests the frame around asynchronous commands: the texts for jobs that end abnormally, the guard
 * that turns exceptions into German failures, the blocking pool's concurrency, limit and
 * cancellation at shutdown, the worker-thread helper, and invoke_command's single answer for each
 * outcome. The bodies and Command constants in the anonymous namespace feed run_command, which
 * blocks on a promise until the Reply fires. Latches force jobs to overlap, and futures are
 * awaited for at most ten seconds.
 */
#include "app/blocking_pool.h"
#include "app/catalogue.h"
#include "app/invoke_handler.h"
#include "app/runtime.h"
#include "app/worker_thread.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

using namespace merovant;

TEST(AsyncFrame, DescribesAbnormalEnds)
{
    EXPECT_EQ(app::panic_description(7, std::string("kaputt")), "task 7 panicked with message \"kaputt\"");
    EXPECT_EQ(app::panic_description(7, std::string("sagte \"nein\"\\\n")),
        "task 7 panicked with message \"sagte \\\"nein\\\"\\\\\\n\"");
    // Without a message the description stops after "panicked".
    EXPECT_EQ(app::panic_description(3, std::nullopt), "task 3 panicked");
    EXPECT_EQ(app::cancelled_description(4), "task 4 was cancelled");
}

TEST(AsyncFrame, GuardTurnsExceptionsIntoGermanText)
{
    // The exception's message follows the fixed prefix "Interner Fehler: ".
    auto answer = app::run_guarded([]() -> app::Answer { throw std::runtime_error("boom"); });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "Interner Fehler: boom");
    // A body that returns normally has its answer passed through unchanged.
    auto fine = app::run_guarded([]() -> app::Answer { return Json(nullptr); });
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->is_null());
}

TEST(BlockingPool, RunsJobsSideBySide)
{
    // The first argument is the thread limit, and 8 leaves room for both jobs to hold a thread at
    // the same time.
    app::BlockingPool pool(8);
    std::latch both(2);
    std::promise<void> first;
    std::promise<void> second;
    // Each job waits for the other: this only finishes when they run at the same time.
    pool.submit({ [&] { both.arrive_and_wait(); first.set_value(); }, {} });
    pool.submit({ [&] { both.arrive_and_wait(); second.set_value(); }, {} });
    EXPECT_EQ(first.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(second.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(BlockingPool, WaitsForAFreeThreadBeyondItsLimitAndLetsIdleThreadsGo)
{
    // At most one thread, and an idle thread is let go after 50 ms. The five jobs therefore share
    // one thread in turn, and the pool can shrink to none afterwards.
    app::BlockingPool pool(1, std::chrono::milliseconds(50));
    std::atomic<int> finished { 0 };
    std::promise<void> all;
    for (int index = 0; index < 5; ++index) {
        pool.submit({ [&] {
                         // The atomic increment lets exactly one job see 5, and that job fulfils
                         // the promise.
                         if (++finished == 5)
                             all.set_value();
                     },
            {} });
    }
    EXPECT_EQ(all.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Even with five jobs submitted, the pool never holds more than its limit of one thread.
    EXPECT_LE(pool.thread_count(), 1u);
    // With no work left, the idle timeout lets the last thread end within the wait.
    EXPECT_TRUE(pool.wait_for_no_threads(std::chrono::seconds(10)));
}

TEST(BlockingPool, CancelsJobsThatHaveNotStartedAtShutdown)
{
    app::BlockingPool pool(1);
    std::promise<void> start;
    std::promise<void> release;
    std::promise<void> all_cancelled;
    auto released = release.get_future().share();
    std::atomic<int> cancelled { 0 };
    std::atomic<int> ran { 0 };
    // The first job signals start and then blocks on the shared future. This keeps the only thread
    // busy, so the three later jobs stay queued.
    pool.submit({ [&start, released, &ran] {
                     start.set_value();
                     released.wait();
                     ++ran;
                 },
        [&] { ++cancelled; } });
    for (int index = 0; index < 3; ++index) {
        pool.submit({ [&] { ++ran; },
            [&] {
                if (++cancelled == 3)
                    all_cancelled.set_value();
            } });
    }
    // The first job holds the only thread until the queued ones have been cancelled.
    EXPECT_EQ(start.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Shutdown runs on its own thread because it waits for the running job, and that job is
    // released only after the cancellations have been seen.
    std::thread stopper([&] { pool.shutdown(); });
    // All three queued jobs are cancelled while the first job still holds the thread.
    EXPECT_EQ(all_cancelled.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    release.set_value();
    stopper.join();
    // Only the job that was already running completes. Its cancel callback is never called, so the
    // count stays at 3.
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(cancelled.load(), 3);
}

TEST(WorkerThread, PassesResultsAndErrorsOnAndSurvivesCrashes)
{
    using Result = std::expected<std::uint32_t, std::string>;
    // The path is handed to the body and the body's result comes back: "a.pdf" has 5 characters.
    auto value = app::run_on_worker_thread("a.pdf", [](std::string path) -> Result {
        return static_cast<std::uint32_t>(path.size());
    });
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 5u);

    auto error = app::run_on_worker_thread("", [](std::string) -> Result {
        return std::unexpected(std::string("Datei nicht lesbar: weg"));
    });
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error(), "Datei nicht lesbar: weg");

    // An escaping exception does not reach the caller; it comes back as the fixed text "OCR-Thread
    // abgestürzt".
    auto crashed = app::run_on_worker_thread("x", [](std::string) -> Result { throw std::runtime_error("boom"); });
    ASSERT_FALSE(crashed);
    EXPECT_EQ(crashed.error(), "OCR-Thread abgestürzt");

    // An extra argument after the body is passed on to it: 30 doubled gives 60.
    auto limited = app::run_on_worker_thread(
        "x", [](std::string, std::uint32_t limit) -> Result { return limit * 2; }, std::uint32_t { 30 });
    ASSERT_TRUE(limited);
    EXPECT_EQ(*limited, 60u);
}

TEST(WorkerThread, ParallelCallersGetTheirOwnThreads)
{
    using Result = std::expected<std::thread::id, std::string>;
    // Both bodies wait on the latch, so the calls can only return if each runs at the same time on
    // its own thread. Distinct thread ids confirm this.
    std::latch both(2);
    auto job = [&](std::string) -> Result {
        both.arrive_and_wait();
        return std::this_thread::get_id();
    };
    std::thread::id first;
    std::thread::id second;
    std::thread a([&] { first = *app::run_on_worker_thread("a", job); });
    std::thread b([&] { second = *app::run_on_worker_thread("b", job); });
    a.join();
    b.join();
    EXPECT_NE(first, second);
}

namespace {

// Points at the current test's latch so that waiting_body, a plain function, can reach it; the
// test resets it to null after use.
std::latch* side_by_side = nullptr;

// The message holds quotes, to check how the panic description escapes them.
app::Answer throwing_body(app::Arguments const& arguments)
{
    throw std::runtime_error("Seite " + arguments.text("path") + " sagte \"nein\"");
}

// An int carries no message, so the description ends at "panicked".
app::Answer throwing_anything_body(app::Arguments const&) { throw 42; }

app::Answer waiting_body(app::Arguments const& arguments)
{
    side_by_side->arrive_and_wait();
    return Json(arguments.text("path"));
}

app::Answer failing_body(app::Arguments const&) { return std::unexpected(std::string("Datei nicht gefunden.")); }

app::Answer nothing_body(app::Arguments const&) { return Json(nullptr); }

// Sends one call through invoke_command and blocks until the Reply hands over the answer.
// future.get() waits for that one reply, so the promise captured by reference is still alive when
// the reply uses it.
app::Answer run_command(app::Runtime& runtime, app::Command const& command, std::string_view arguments)
{
    std::promise<app::Answer> promise;
    auto future = promise.get_future();
    app::CallPayload payload;
    payload.value = *json::parse(arguments);
    app::invoke_command(runtime, command, std::move(payload), AppHandle::from_platform(),
        app::Reply([&](app::Answer answer) { promise.set_value(std::move(answer)); }));
    return future.get();
}

// Each entry gives a name, a mode, the declared parameters with their kinds, and a body. Several
// entries share a name because they are passed straight to invoke_command, never looked up.
app::Command const async_throwing { "throwing_cmd", app::Mode::Asynchronous, { { "path", app::ParameterKind::Text } },
    throwing_body };
app::Command const async_throwing_anything { "throwing_cmd", app::Mode::Asynchronous, {}, throwing_anything_body };
app::Command const async_waiting { "waiting_cmd", app::Mode::Asynchronous, { { "path", app::ParameterKind::Text } },
    waiting_body };
app::Command const async_failing { "failing_cmd", app::Mode::Asynchronous, {}, failing_body };
app::Command const sync_throwing { "throwing_cmd", app::Mode::Synchronous, { { "path", app::ParameterKind::Text } },
    throwing_body };
app::Command const sync_nothing { "nothing_cmd", app::Mode::Synchronous, {}, nothing_body };

}

TEST(AsyncFrame, AnswersEveryOutcomeOnce)
{
    app::Runtime runtime(2);
    // An exception in an asynchronous body becomes a panic description after "Hintergrund-Aufgabe
    // fehlgeschlagen: task ". The task number in between is not pinned by the check.
    auto panicked = run_command(runtime, async_throwing, R"({"path":"a.pdf"})");
    ASSERT_FALSE(panicked);
    EXPECT_TRUE(panicked.error().starts_with("Hintergrund-Aufgabe fehlgeschlagen: task ")) << panicked.error();
    EXPECT_TRUE(panicked.error().ends_with(" panicked with message \"Seite a.pdf sagte \\\"nein\\\"\""))
        << panicked.error();

    // An int thrown from an asynchronous body still gets the prefix, but it has no message to
    // quote.
    auto silent = run_command(runtime, async_throwing_anything, "{}");
    ASSERT_FALSE(silent);
    EXPECT_TRUE(silent.error().starts_with("Hintergrund-Aufgabe fehlgeschlagen: task "));
    EXPECT_TRUE(silent.error().ends_with(" panicked")) << silent.error();

    // An error the body returns itself is passed on unchanged, without the prefix.
    auto failed = run_command(runtime, async_failing, "{}");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Datei nicht gefunden.");

    // An exception from a synchronous body goes through the guard instead and yields "Interner
    // Fehler: …".
    auto guarded = run_command(runtime, sync_throwing, R"({"path":"b"})");
    ASSERT_FALSE(guarded);
    EXPECT_EQ(guarded.error(), "Interner Fehler: Seite b sagte \"nein\"");

    auto nothing = run_command(runtime, sync_nothing, "{}");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(json::dump_compact(*nothing), "null");
}

TEST(AsyncFrame, TwoCallsRunSideBySide)
{
    // There is only one task thread, yet both calls still finish, because the work of asynchronous
    // commands runs on the blocking pool.
    app::Runtime runtime(1);
    std::latch both(2);
    side_by_side = &both;
    std::promise<app::Answer> first;
    std::promise<app::Answer> second;
    // Each call gets its own path and promise, so the two answers can be told apart.
    for (auto [path, promise] : { std::pair { "eins", &first }, std::pair { "zwei", &second } }) {
        app::CallPayload payload;
        payload.value = Json::object();
        payload.value["path"] = path;
        app::invoke_command(runtime, async_waiting, std::move(payload), AppHandle::from_platform(),
            app::Reply([promise](app::Answer answer) { promise->set_value(std::move(answer)); }));
    }
    auto a = first.get_future();
    auto b = second.get_future();
    ASSERT_EQ(a.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(b.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(*a.get(), Json("eins"));
    EXPECT_EQ(*b.get(), Json("zwei"));
    side_by_side = nullptr;
}

TEST(AsyncFrame, JobsQueuedAtShutdownAreAnsweredAsCancelled)
{
    auto runtime = std::make_unique<app::Runtime>(1);
    // The blocking pool is stopped before the call, so the job is cancelled instead of run, and
    // the answer reports "was cancelled".
    runtime->blocking_pool().shutdown();
    auto answer = run_command(*runtime, async_failing, "{}");
    ASSERT_FALSE(answer);
    EXPECT_TRUE(answer.error().starts_with("Hintergrund-Aufgabe fehlgeschlagen: task "));
    EXPECT_TRUE(answer.error().ends_with(" was cancelled")) << answer.error();
}
