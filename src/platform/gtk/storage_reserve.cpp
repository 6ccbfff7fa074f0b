#include "platform/gtk/storage_reserve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace merovant::platform::gtk {

std::uintmax_t free_space(std::filesystem::path const& folder)
{
    struct statvfs status { };
    if (::statvfs(folder.c_str(), &status) != 0)
        return 0;
    return static_cast<std::uintmax_t>(status.f_bavail) * status.f_frsize;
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
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return StorageReserve::Missing;
    // Blocks given for sure, not a sparse file: a reserve must hold its room.
    int failed = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    ::close(fd);
    if (failed != 0) {
        std::filesystem::remove(file, error);
        return StorageReserve::Missing;
    }
    return StorageReserve::Kept;
}

}
