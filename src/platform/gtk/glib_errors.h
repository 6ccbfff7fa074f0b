#pragma once

#include <glib.h>

#include <string>

namespace merovant::platform::gtk {

// The message of a GLib error as the user sees it: the usual causes that GLib and WebKit
// spell in the system's English words put in German (files::with_german_causes), and
// "unbekannter Fehler" when there is no message.
[[nodiscard]] std::string glib_error_text(GError const* error);
// The same, and the error is freed.
[[nodiscard]] std::string take_glib_error_text(GError* error);

}
