#pragma once

#include <functional>

namespace merovant::platform::gtk {

// Runs `work` on the window's thread from the event loop, once what runs now (a signal
// handler, a call from the page) has returned. Call it on the window's thread.
void run_from_event_loop(std::function<void()> work);

// Runs `work` on the window's thread: at once when called there, else from its event loop.
// Safe from any thread.
void run_on_window_thread(std::function<void()> work);

}
