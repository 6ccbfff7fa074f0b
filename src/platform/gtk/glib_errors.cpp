/*
 * Turns GLib errors into the text the user sees, with a fixed fallback when the error or its
 * message is null, and frees the error on request.
 */
#include "platform/gtk/glib_errors.h"

#include "core/files.h"

namespace merovant::platform::gtk {

std::string glib_error_text(GError const* error)
{
    if (!error || !error->message)
        return "unbekannter Fehler";
    return files::with_german_causes(error->message);
}

std::string take_glib_error_text(GError* error)
{
    auto text = glib_error_text(error);
    if (error)
        g_error_free(error);
    return text;
}

}
