#include "platform/gtk/storage_reserve.h"

#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <expected>

namespace merovant::platform::gtk {

std::uintmax_t free_space(std::filesystem::path const& folder)
{
    struct statvfs status { };
    if (::statvfs(folder.c_str(), &status) != 0)
        return 0;
    return static_cast<std::uintmax_t>(status.f_bavail) * status.f_frsize;
}

namespace {

// The file `name` in the folder, opened for writing without following a link, and made
// when missing. Whatever else stands in its place (a link, a pipe, a device, a socket, an
// empty folder) is removed first and never opened, so nothing outside the program's file
// is written or grown; a folder with something in it stays, and is the failure.
struct OwnFile {
    int descriptor = -1;
    bool made = false;
};

std::expected<OwnFile, int> open_own_file(int folder, char const* name)
{
    struct stat status { };
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode)
        && ::unlinkat(folder, name, S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return std::unexpected(errno);
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    OwnFile file { ::openat(folder, name, flags), false };
    if (file.descriptor < 0 && errno == ENOENT) {
        file.descriptor = ::openat(folder, name, flags | O_CREAT | O_EXCL, 0600);
        file.made = file.descriptor >= 0;
    }
    if (file.descriptor < 0)
        return std::unexpected(errno);
    // Something put in the place meanwhile is no file of the program's either.
    if (::fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file.descriptor);
        return std::unexpected(ELOOP);
    }
    return file;
}

}

std::string allocate_blocks(std::filesystem::path const& file, std::uintmax_t size)
{
    auto const failed = [&](std::string const& cause) { return file.string() + ": " + cause; };
    auto parent = file.parent_path();
    files::FileDescriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(files::system_message(errno));
    auto const name = file.filename();
    auto opened = open_own_file(folder.get(), name.c_str());
    if (!opened)
        return failed(files::system_message(opened.error()));
    files::FileDescriptor descriptor(opened->descriptor);
    struct stat status { };
    std::string failure;
    if (::fstat(descriptor.get(), &status) != 0) {
        failure = files::system_message(errno);
    } else {
        auto length = std::max<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), size);
        // posix_fallocate answers the error number itself.
        if (int error = ::posix_fallocate(descriptor.get(), 0, static_cast<off_t>(length)); error != 0)
            failure = files::system_message(error);
    }
    if (failure.empty())
        return {};
    if (opened->made)
        ::unlinkat(folder.get(), name.c_str(), 0);
    return failed(failure);
}

StorageReserve keep_storage_reserve(std::filesystem::path const& file, std::uintmax_t size)
{
    std::error_code error;
    // Only a file of the program's own is its reserve; a link is looked at itself.
    auto const entry = std::filesystem::symlink_status(file, error);
    if (free_space(file.parent_path()) < size) {
        bool const reserve = std::filesystem::is_regular_file(entry);
        if (!std::filesystem::exists(entry) || !std::filesystem::remove(file, error) || !reserve)
            return StorageReserve::Missing;
        return StorageReserve::Freed;
    }
    // Not a sparse file: a reserve must hold its room.
    if (!allocate_blocks(file, size).empty()) {
        std::filesystem::remove(file, error);
        return StorageReserve::Missing;
    }
    return StorageReserve::Kept;
}

}
