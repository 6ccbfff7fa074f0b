#pragma once

#include "core/json.h"
#include "platform/gtk/app_context.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace merovant::platform::gtk {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
};

// A semantic version "1.2.3" or "1.2.3-beta.1" (a leading "v" is accepted); build
// metadata after "+" is ignored.
[[nodiscard]] std::optional<Version> parse_version(std::string_view);
// Whether `candidate` is strictly newer than `running` by semantic-version precedence.
[[nodiscard]] bool is_newer(Version const& candidate, Version const& running);

// The release document's entry for this machine, when its version is newer.
struct UpdateOffer {
    std::string version;
    std::string current_version;
    std::optional<std::string> body;
    std::optional<std::string> date;
    std::string url;
    std::string signature;

    // What the page sees: {version, currentVersion, body?, date?}.
    [[nodiscard]] Json to_page() const;
};

// The release document's key for this machine, such as "linux-x86_64".
[[nodiscard]] std::string_view platform_key();

// Reads a release document {version, notes?, pub_date?, platforms: {KEY: {url, signature}}}
// (or the flat form with url and signature at the top). No offer when the version is not
// newer than the running one.
[[nodiscard]] std::expected<std::optional<UpdateOffer>, std::string> parse_release_document(
    std::string_view text, std::string_view running_version, std::string_view platform);

// Checks a detached minisign signature (the Base64 form of the signature file, as the
// release document carries it) over `data` with the configured public key (the Base64
// form of the two-line public-key file). Both the signature of the data and the
// signature over the trusted comment must hold.
[[nodiscard]] std::expected<void, std::string> verify_update_signature(
    std::string_view data, std::string_view signature, std::string_view public_key);

enum class UpdateEvent {
    Started,
    Progress,
    Finished,
};
// Receives the download's progress: Started with the total length when the server names
// one, Progress with the bytes of each chunk, Finished once all bytes arrived.
using UpdateProgress = std::function<void(UpdateEvent, std::optional<std::uint64_t>)>;

// Checks for, downloads, verifies and installs updates. Everything blocks, so the shell
// calls it off the window's thread.
class Updater {
public:
    Updater(UpdaterSettings settings, std::string running_version, std::filesystem::path program_file);

    // No offer when no endpoint is configured or nothing newer is released.
    [[nodiscard]] std::expected<std::optional<UpdateOffer>, std::string> check() const;

    // Downloads the offer's package, verifies its signature before anything else and then
    // replaces the program file with it in one rename.
    [[nodiscard]] std::expected<void, std::string> download_and_install(
        UpdateOffer const&, UpdateProgress const&) const;

    std::filesystem::path const& program_file() const { return m_program_file; }

private:
    UpdaterSettings m_settings;
    std::string m_running_version;
    std::filesystem::path m_program_file;
};

// Replaces `target` with `bytes` atomically: a temporary file beside it, then a rename,
// keeping the target's permissions. Fails with a German text when the folder or the file
// is not writable.
[[nodiscard]] std::expected<void, std::string> replace_program_file(
    std::filesystem::path const& target, std::string_view bytes);

}
