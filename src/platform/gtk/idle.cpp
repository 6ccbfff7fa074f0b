/*
 * Schedules a heap-held function on the default main context. run_once calls it and removes the
 * source, and forget deletes it whenever GLib drops the source, whether or not it ever ran.
 */
#include "platform/gtk/idle.h"

#include <glib.h>

namespace merovant::platform::gtk {

namespace {

using Work = std::function<void()>;

gboolean run_once(gpointer data)
{
    (*static_cast<Work*>(data))();
    return G_SOURCE_REMOVE;
}

void forget(gpointer data) { delete static_cast<Work*>(data); }

}

void run_from_event_loop(std::function<void()> work)
{
    g_idle_add_full(G_PRIORITY_DEFAULT, run_once, new Work(std::move(work)), forget);
}

void run_on_window_thread(std::function<void()> work)
{
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_once, new Work(std::move(work)), forget);
}

}
