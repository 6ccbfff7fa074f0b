#pragma once

#include "platform/gtk/embedded_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace merovant::platform::gtk {

struct WindowSettings {
    std::string label;
    std::string content;
    std::string title;
    double width = 0;
    double height = 0;
};

struct UpdaterSettings {
    // Empty when the build names no update host: the program then never offers an update.
    std::vector<std::string> endpoints;
    // The Base64 form of the two-line public-key text; empty without an update host.
    std::string public_key;
};

struct PackageInfo {
    std::string name;
    std::string version;
    std::string authors;
    std::string description;
};

// Everything the window shell needs to know about the application, built once at start.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;
    PackageInfo package;
    WindowSettings window;
    // The window icon: the path of a PNG in the embedded page.
    std::string window_icon;
    UpdaterSettings updater;
    // The shell functions the page may call, and the address prefixes the opener accepts.
    std::vector<std::string> permitted_shell_functions;
    std::vector<std::string> opener_scope;
    EmbeddedFiles const* files = nullptr;
};

// Builds the context around the embedded page. It has no failure result: a fault in the
// fixed values throws, which start-up reports as a failed context.
[[nodiscard]] AppContext make_app_context(EmbeddedFiles const&);

// Whether the opener may hand this address to the system's handler.
[[nodiscard]] bool opener_allows(AppContext const&, std::string_view url);

// The release document URL for an update host: "https://HOST/merovant-beta/latest.json".
[[nodiscard]] std::string update_endpoint_for_host(std::string_view host);

}
