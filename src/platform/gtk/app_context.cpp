/*
 * Fills the application context from fixed values and build macros, throwing on any value it
 * cannot accept, and checks addresses against the opener's prefixes. The update settings stay
 * empty unless the build defines an update host, and the context keeps only a pointer to the
 * embedded files, so those must outlive it.
 */
#include "platform/gtk/app_context.h"

#include "platform/folders.h"
#include "platform/gtk/shell_functions.h"
#include "platform/gtk/updater.h"

#include <cstdlib>
#include <stdexcept>

#ifndef MEROVANT_VERSION
#    error "the build must define MEROVANT_VERSION"
#endif
#ifndef MEROVANT_UPDATE_HOST
#    define MEROVANT_UPDATE_HOST ""
#endif
#ifndef MEROVANT_UPDATE_PUBKEY
#    define MEROVANT_UPDATE_PUBKEY ""
#endif
#ifndef MEROVANT_AUTHORS
#    define MEROVANT_AUTHORS "Stellwyn Works"
#endif

namespace merovant::platform::gtk {

std::string update_endpoint_for_host(std::string_view host)
{
    // The host is inserted verbatim; make_app_context rejects the result when it holds whitespace.
    return "https://" + std::string(host) + "/merovant-beta/latest.json";
}

AppContext make_app_context(EmbeddedFiles const& files)
{
    // Lets the tests see how start-up handles a context that cannot be built.
    if (char const* fail = std::getenv("MEROVANT_TEST_FAIL_APP_CONTEXT"); fail && *fail)
        throw std::runtime_error("forced failure of the application context");

    AppContext context;
    context.product_name = "Kestrune Beta";
    context.version = MEROVANT_VERSION;
    // Throws when parse_version rejects the text of the version macro.
    if (!parse_version(context.version))
        throw std::runtime_error("the program version is no semantic version");
    context.identifier = application_identifier;
    context.package = {
        .name = "merovant",
        .version = context.version,
        .authors = MEROVANT_AUTHORS,
        .description = "Merovant — Bewerbungs- & ATS-Assistent",
    };
    context.window = {
        .label = "main",
        .content = "index.html",
        .title = "Kestrune Beta",
        .width = 800.0,
        .height = 600.0,
    };
    context.window_icon = "/kestrune-icon-32.png";

    // An empty host leaves both endpoints and public_key empty.
    std::string_view host = MEROVANT_UPDATE_HOST;
    if (!host.empty()) {
        auto endpoint = update_endpoint_for_host(host);
        if (endpoint.find_first_of(" \t\r\n") != std::string::npos)
            throw std::runtime_error("the update endpoint is no URL");
        context.updater.endpoints.push_back(endpoint);
        context.updater.public_key = MEROVANT_UPDATE_PUBKEY;
    }

    for (auto name : shell_function::permitted)
        context.permitted_shell_functions.emplace_back(name);
    context.opener_scope = { "http://", "https://", "mailto:", "tel:" };
    context.files = &files;
    return context;
}

bool opener_allows(AppContext const& context, std::string_view url)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (auto const& prefix : context.opener_scope) {
        if (url.size() <= prefix.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size() && same; ++i)
            same = lower(url[i]) == prefix[i];
        if (same)
            return url.find_first_of("\r\n") == std::string_view::npos;
    }
    return false;
}

}
