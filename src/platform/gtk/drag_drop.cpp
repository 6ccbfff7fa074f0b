/*
 * Turns GTK drag-and-drop signals on the web view into page events, with the DragDrop flags
 * tracking one drag at a time. The first drag-motion requests the URI list, and drag-data-received
 * answers it with "enter"; later motions send "over". drag-drop requests the list again, and its
 * answer sends "drop" and finishes the drag. drag-leave only arms a 60 ms timer that the next
 * motion or drop cancels, so the leave GTK sends just before a drop never reaches the page.
 */
#include "platform/gtk/drag_drop.h"

#include <string>
#include <vector>

namespace merovant::platform::gtk {

namespace {

// Keeps only the URIs that g_filename_from_uri turns into local paths; others are skipped, and a
// null list gives an empty result.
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

Json event_of(char const* type)
{
    Json event = Json::object();
    event["type"] = type;
    return event;
}

}

DragDrop::DragDrop(Emit emit)
    : m_emit(std::move(emit))
{
}

DragDrop::~DragDrop()
{
    // The pending timer's callback holds this pointer, so it must not fire after destruction.
    if (m_pending_leave)
        g_source_remove(m_pending_leave);
}

void DragDrop::attach(GtkWidget* view)
{
    g_signal_connect(view, "drag-motion",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* state = static_cast<DragDrop*>(self);
            // A motion after a leave means the pointer came back, so the held-back leave is
            // dropped and the drag simply continues.
            if (state->m_pending_leave) {
                g_source_remove(state->m_pending_leave);
                state->m_pending_leave = 0;
            }
            // While an enter's data is still awaited, "over" is withheld, so the page always gets
            // "enter" first.
            if (!state->m_dragging) {
                // The paths of an entering drag are known only once its data arrived.
                state->m_dragging = true;
                state->m_entering = true;
                state->m_x = x;
                state->m_y = y;
                gtk_drag_get_data(widget, drag, gdk_atom_intern_static_string("text/uri-list"), time);
            } else if (!state->m_entering) {
                auto event = event_of("over");
                event["position"] = position(x, y);
                state->m_emit(event);
            }
            // Copy is offered on every motion; returning TRUE claims the drag from the web view.
            gdk_drag_status(drag, GDK_ACTION_COPY, time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-leave", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext*, guint, gpointer self) {
        auto* state = static_cast<DragDrop*>(self);
        // Stopping emission keeps the web view's own drag-leave handler from running.
        g_signal_stop_emission_by_name(widget, "drag-leave");
        if (state->m_pending_leave)
            g_source_remove(state->m_pending_leave);
        state->m_pending_leave = g_timeout_add(
            60,
            +[](gpointer self) -> gboolean {
                auto* state = static_cast<DragDrop*>(self);
                state->m_pending_leave = 0;
                // If a drop has begun, the leave is swallowed because the drop will end the drag.
                if (state->m_dragging && !state->m_dropping) {
                    state->m_dragging = false;
                    state->m_entering = false;
                    state->m_emit(event_of("leave"));
                }
                return G_SOURCE_REMOVE;
            },
            self);
    }),
        this);
    g_signal_connect(view, "drag-drop",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint x, gint y, guint time, gpointer self) -> gboolean {
            auto* state = static_cast<DragDrop*>(self);
            if (state->m_pending_leave) {
                g_source_remove(state->m_pending_leave);
                state->m_pending_leave = 0;
            }
            // With entering cleared, whichever URI list arrives next is reported as the drop and
            // not as an enter.
            state->m_entering = false;
            state->m_dropping = true;
            state->m_x = x;
            state->m_y = y;
            gtk_drag_get_data(widget, drag, gdk_atom_intern_static_string("text/uri-list"), time);
            return TRUE;
        }),
        this);
    g_signal_connect(view, "drag-data-received",
        G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint, guint time,
                        gpointer self) {
            auto* state = static_cast<DragDrop*>(self);
            // Stopping emission keeps WebKit from receiving the data, so it never navigates to the
            // dropped file.
            g_signal_stop_emission_by_name(widget, "drag-data-received");
            // Data that neither an enter nor a drop is waiting for is ignored.
            if (!state->m_dropping && !state->m_entering)
                return;
            Json paths = Json::array();
            for (auto& path : dropped_paths(data))
                paths.push_back(std::move(path));
            auto event = event_of(state->m_dropping ? "drop" : "enter");
            event["paths"] = paths;
            event["position"] = position(state->m_x, state->m_y);
            state->m_emit(event);
            state->m_entering = false;
            if (state->m_dropping) {
                state->m_dropping = false;
                state->m_dragging = false;
                // The drop counts as a success only if at least one local path came with it; FALSE
                // means copy, so the source keeps its files.
                gtk_drag_finish(drag, !paths.empty(), FALSE, time);
            }
        }),
        this);
}

}
