#pragma once

#include <cstddef>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::platform::gtk {

// One file of the page, stored zlib-compressed inside the program.
struct EmbeddedFile {
    std::string_view path;
    std::span<unsigned char const> stored;
    std::size_t expanded_size = 0;
};

// The page as the program carries it: the files keyed by their path from the site root,
// the content hashes that apply to every page (the one script's "sha256-…"), and
// per-page hashes, of which this page has none.
struct EmbeddedFiles {
    std::vector<EmbeddedFile> files;
    std::vector<std::string> global_script_hashes;
    std::map<std::string, std::vector<std::string>> page_script_hashes;

    [[nodiscard]] EmbeddedFile const* find(std::string_view path) const;
};

// The expanded bytes of a file; fails only when the stored bytes are damaged.
[[nodiscard]] std::expected<std::string, std::string> expand(EmbeddedFile const&);

// The content type by the file's extension; unknown extensions are plain bytes.
[[nodiscard]] std::string_view content_type_for(std::string_view path);

// Maps the path of a request on the app scheme to the table's key: the window's content
// "index.html" and the bare root both mean "/index.html"; a query or fragment is ignored.
[[nodiscard]] std::string asset_key_for(std::string_view request_path);

// The policy sent with every page file. The page can call commands that write files, so
// a script that got into the page some other way must not run: only the page's own
// script (by origin and by hash) may.
[[nodiscard]] std::string content_security_policy(EmbeddedFiles const&);

}
