#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace merovant::convert {

enum class ReplaceStep {
    // The file could not be made at the path: no folder, no permission, a folder, a pipe or
    // a device in the way.
    Create,
    // Writing the bytes or putting the new file in place failed.
    Write,
};

struct ReplaceError {
    ReplaceStep step;
    std::string text; // the system's text, or files::not_a_regular_file
};

// Puts `content` at `path`: writes a temporary file beside it, flushes it and renames it
// over the target, so that a failure leaves an existing file at the path as it was. A
// target that the user may not write is refused as the plain overwrite would refuse it,
// and so is one that exists but is not a regular file (also behind a symlink).
[[nodiscard]] std::expected<void, ReplaceError> replace_file(
    std::filesystem::path const& path, std::string_view content);

// The name of the file that a temporary file of `replace_file` was to become: its temporary
// is named "." + that name + "." + six letters or digits. Nothing for any other name.
[[nodiscard]] std::optional<std::string_view> replace_file_temporary_target(std::string_view name);

}
