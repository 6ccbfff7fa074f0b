#include "platform/gtk/storage_reserve.h"

#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace merovant::platform::gtk {

std::uintmax_t free_space(std::filesystem::path const& folder)
{
    struct statvfs status { };
    if (::statvfs(folder.c_str(), &status) != 0)
        return 0;
    return static_cast<std::uintmax_t>(status.f_bavail) * status.f_frsize;
}

std::string allocate_blocks(std::filesystem::path const& file, std::uintmax_t size)
{
    bool made = false;
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        made = fd >= 0;
    }
    if (fd < 0)
        return file.string() + ": " + files::system_message(errno);
    struct stat status { };
    std::string failure;
    if (::fstat(fd, &status) != 0) {
        failure = files::system_message(errno);
    } else {
        auto length = std::max<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), size);
        // posix_fallocate answers the error number itself.
        if (int error = ::posix_fallocate(fd, 0, static_cast<off_t>(length)); error != 0)
            failure = files::system_message(error);
    }
    ::close(fd);
    if (failure.empty())
        return {};
    if (made)
        ::unlink(file.c_str());
    return file.string() + ": " + failure;
}

StorageReserve keep_storage_reserve(std::filesystem::path const& file, std::uintmax_t size)
{
    std::error_code error;
    bool there = std::filesystem::exists(file, error);
    if (free_space(file.parent_path()) < size) {
        if (!there || !std::filesystem::remove(file, error))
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
