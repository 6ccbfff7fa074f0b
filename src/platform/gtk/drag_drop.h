#pragma once

#include "core/json.h"

#include <gtk/gtk.h>

#include <functional>

namespace merovant::platform::gtk {

// Files dropped on the web view reach the page as "drag-drop" events with their paths:
// {type: "enter", paths, position: {x, y}}, {type: "over", position}, {type: "drop",
// paths, position}, {type: "leave"}. The web view itself never sees the drop, so a drop
// never navigates it.
class DragDrop {
public:
    using Emit = std::function<void(Json const&)>;

    explicit DragDrop(Emit);
    ~DragDrop();
    DragDrop(DragDrop const&) = delete;
    DragDrop& operator=(DragDrop const&) = delete;

    void attach(GtkWidget* view);

private:
    Emit m_emit;
    // GTK sends "leave" right before a drop, so a leave is held back briefly.
    guint m_pending_leave = 0;
    bool m_dragging = false;
    bool m_entering = false;
    bool m_dropping = false;
    double m_x = 0;
    double m_y = 0;
};

}
