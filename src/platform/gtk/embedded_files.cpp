/*
 * Finds, expands and describes the page files that are compiled into the program. asset_key_for
 * turns a request path into a table key, and find looks it up by exact match. expand inflates the
 * zlib data into a buffer of the recorded size and checks the length in both directions.
 * content_type_for picks the response type by extension, and content_security_policy builds the
 * header from the global script hashes.
 */
#include "platform/gtk/embedded_files.h"

#include "platform/gtk/glib_errors.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <utility>

namespace merovant::platform::gtk {

EmbeddedFile const* EmbeddedFiles::find(std::string_view path) const
{
    // A linear search that returns the first entry whose path matches byte for byte.
    auto it = std::find_if(files.begin(), files.end(), [&](EmbeddedFile const& file) { return file.path == path; });
    return it == files.end() ? nullptr : &*it;
}

std::expected<std::string, std::string> expand(EmbeddedFile const& file)
{
    GZlibDecompressor* decompressor = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB);
    std::string expanded;
    expanded.resize(file.expanded_size);
    std::size_t read_total = 0;
    std::size_t written_total = 0;
    std::string failure;
    // One more byte than expected, so a file that expands beyond its recorded size is noticed.
    std::array<char, 1> spare {};
    while (true) {
        // Once the buffer is full, output is directed into the one-byte spare; any byte landing
        // there means the data is longer than recorded.
        char* out = written_total < expanded.size() ? expanded.data() + written_total : spare.data();
        std::size_t room = written_total < expanded.size() ? expanded.size() - written_total : spare.size();
        gsize bytes_read = 0;
        gsize bytes_written = 0;
        GError* error = nullptr;
        // The whole stored stream is offered at once, hence INPUT_AT_END.
        auto result = g_converter_convert(G_CONVERTER(decompressor), file.stored.data() + read_total,
            file.stored.size() - read_total, out, room, G_CONVERTER_INPUT_AT_END, &bytes_read, &bytes_written, &error);
        read_total += bytes_read;
        if (result == G_CONVERTER_ERROR) {
            failure = take_glib_error_text(error);
            break;
        }
        if (out == spare.data() && bytes_written > 0) {
            failure = "expanded data longer than recorded";
            break;
        }
        written_total += bytes_written;
        if (result == G_CONVERTER_FINISHED)
            break;
        // No progress in either direction without FINISHED means the input ran out before the
        // stream ended.
        if (bytes_read == 0 && bytes_written == 0) {
            failure = "truncated data";
            break;
        }
    }
    g_object_unref(decompressor);
    // Example: 100 bytes recorded but the stream finishes after 90 gives "shorter than recorded".
    if (failure.empty() && written_total != expanded.size())
        failure = "expanded data shorter than recorded";
    if (!failure.empty())
        return std::unexpected("Seitendatei " + std::string(file.path) + " beschädigt: " + failure);
    return expanded;
}

std::string_view content_type_for(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types { {
        { ".html", "text/html; charset=utf-8" },
        { ".js", "text/javascript; charset=utf-8" },
        { ".mjs", "text/javascript; charset=utf-8" },
        { ".css", "text/css; charset=utf-8" },
        { ".json", "application/json" },
        { ".pdf", "application/pdf" },
        { ".ogg", "audio/ogg" },
        { ".svg", "image/svg+xml" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" },
        { ".webp", "image/webp" },
        { ".ico", "image/x-icon" },
        { ".woff2", "font/woff2" },
        { ".woff", "font/woff" },
        { ".txt", "text/plain; charset=utf-8" },
    } };
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // The last dot counts only if it follows the last slash: "/a.b/c" has no extension, while
    // "/app.JS" is compared as ".js".
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        auto extension = path.substr(dot);
        for (auto const& [known, type] : types) {
            if (extension.size() == known.size()
                && std::equal(extension.begin(), extension.end(), known.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; }))
                return type;
        }
    }
    return "application/octet-stream";
}

std::string asset_key_for(std::string_view request_path)
{
    // Examples: "/?v=2" becomes "/" and then "/index.html"; "index.html" and "" both end as
    // "/index.html".
    auto end = request_path.find_first_of("?#");
    if (end != std::string_view::npos)
        request_path = request_path.substr(0, end);
    std::string key(request_path);
    if (key.empty() || key[0] != '/')
        key.insert(key.begin(), '/');
    if (key == "/")
        key = "/index.html";
    return key;
}

std::string content_security_policy(EmbeddedFiles const& files)
{
    std::string script_sources = "'self'";
    for (auto const& hash : files.global_script_hashes)
        script_sources += " '" + hash + "'";
    return "default-src 'self'; script-src " + script_sources
        + "; object-src 'none'; frame-src 'none'; base-uri 'none'; img-src 'self' data: blob:; media-src 'self'; "
          "connect-src 'self'; style-src 'self' 'unsafe-inline'";
}

}
