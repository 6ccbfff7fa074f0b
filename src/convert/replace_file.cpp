/*
 * Writes content to a path through a hidden temporary file in the same folder: created with
 * mkstemp, given permissions, filled, flushed and renamed over the target, so the rename is the
 * only step that touches the target. Target checks come first: a link is followed, and a folder, a
 * non-regular file or an unwritable file is refused as a Create failure before any temporary
 * exists. After mkstemp, each failure removes the temporary and reports a Write failure.
 * replace_file_temporary_target recognises the names of those temporaries.
 */
#include "convert/replace_file.h"

#include "core/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merovant::convert {

namespace {

// Pairs the step with the system's text for the error number.
ReplaceError failure(ReplaceStep step, int error_number) { return { step, files::system_message(error_number) }; }

// mkstemp fills in these six characters with letters and digits.
constexpr std::string_view temporary_marker = "XXXXXX";

bool is_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}

std::optional<std::string_view> replace_file_temporary_target(std::string_view name)
{
    auto const marker = temporary_marker.size();
    // Example: ".brief.pdf.a1B2c3" has 17 characters; name[10] is '.', so the target is substr(1,
    // 9), "brief.pdf". The size check asks for at least one character of the name.
    if (name.size() < marker + 3 || !name.starts_with('.') || name[name.size() - marker - 1] != '.')
        return std::nullopt;
    for (char c : name.substr(name.size() - marker)) {
        if (!is_letter_or_digit(c))
            return std::nullopt;
    }
    return name.substr(1, name.size() - marker - 2);
}

std::expected<void, ReplaceError> replace_file(std::filesystem::path const& requested, std::string_view content)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = requested;
    // The file a link points to is replaced, not the link.
    if (fs::is_symlink(requested, error)) {
        // When the link cannot be resolved, the requested path stays the target.
        auto resolved = fs::canonical(requested, error);
        if (!error)
            target = resolved;
    }
    struct stat existing { };
    bool const exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return std::unexpected(failure(ReplaceStep::Create, EISDIR));
        // A pipe or a device would be replaced by a plain file, and the export reported
        // as written where nothing was.
        if (!S_ISREG(existing.st_mode))
            return std::unexpected(ReplaceError { ReplaceStep::Create, files::not_a_regular_file });
        // rename needs only the folder's write permission, so without this check a read-only file
        // would still be replaced.
        if (::access(target.c_str(), W_OK) != 0)
            return std::unexpected(failure(ReplaceStep::Create, errno));
    }
    // A path such as "folder/" has no file name to put a temporary beside.
    if (target.filename().empty())
        return std::unexpected(failure(ReplaceStep::Create, EISDIR));
    fs::path const folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temporary
        = (folder / ("." + target.filename().string() + "." + std::string(temporary_marker))).string();
    // mkstemp rewrites the marker in place, so `temporary` then holds the real name that unlink
    // and rename use.
    int const descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return std::unexpected(failure(ReplaceStep::Create, errno));
    auto abandon = [&](int error_number) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return std::unexpected(failure(ReplaceStep::Write, error_number));
    };
    // A new file gets the usual permissions of a document; a replaced one keeps its own.
    if (::fchmod(descriptor, exists ? (existing.st_mode & 07777) : 0644) != 0)
        return abandon(errno);
    std::size_t written = 0;
    // write may take fewer bytes than asked; the loop goes on from where it stopped and retries
    // after EINTR.
    while (written < content.size()) {
        ssize_t const count = ::write(descriptor, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    // The data reaches the disk before the new name points to it.
    if (::fsync(descriptor) != 0)
        return abandon(errno);
    // close can report a delayed write error. The descriptor is already released here, so abandon,
    // which closes it again, is not used.
    if (::close(descriptor) != 0) {
        int const error_number = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(failure(ReplaceStep::Write, error_number));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int const error_number = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(failure(ReplaceStep::Write, error_number));
    }
    return {};
}

}
