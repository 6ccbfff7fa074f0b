#include "platform/gtk/shader_cache.h"

#include "core/files.h"
#include "platform/gtk/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace merovant::platform::gtk {

namespace {

// Variables with which a user (or a test) has chosen how Mesa keeps its cache.
constexpr std::array<char const*, 7> users_own_settings {
    "MESA_SHADER_CACHE_DIR",
    "MESA_SHADER_CACHE_DISABLE",
    "MESA_GLSL_CACHE_DIR",
    "MESA_GLSL_CACHE_DISABLE",
    "MESA_DISK_CACHE_SINGLE_FILE",
    "MESA_DISK_CACHE_DATABASE",
    "MESA_DISK_CACHE_MULTI_FILE",
};

// Gives the index file (made when missing) all its blocks; answers the failure or "".
std::string reserve_index(std::filesystem::path const& index)
{
    bool made = false;
    int fd = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(index.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        made = fd >= 0;
    }
    if (fd < 0)
        return index.string() + ": " + files::system_message(errno);
    struct stat status { };
    std::string failure;
    if (::fstat(fd, &status) != 0) {
        failure = files::system_message(errno);
    } else {
        auto size = std::max<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), shader_cache_index_size);
        // posix_fallocate answers the error number itself.
        if (int error = ::posix_fallocate(fd, 0, static_cast<off_t>(size)); error != 0)
            failure = files::system_message(error);
    }
    ::close(fd);
    if (failure.empty())
        return {};
    // A half-made index would be made again sparse by Mesa; none is better.
    if (made)
        ::unlink(index.c_str());
    return index.string() + ": " + failure;
}

ShaderCacheSetting off(std::string failure)
{
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return { ShaderCache::Off, std::move(failure) };
}

}

ShaderCacheSetting prepare_shader_cache(std::filesystem::path const& folder)
{
    for (auto name : users_own_settings) {
        if (std::getenv(name))
            return { ShaderCache::UsersOwn, {} };
    }
    // Mesa keeps its multi-file cache in "mesa_shader_cache" below the folder it is given.
    auto own = folder / "mesa_shader_cache";
    if (auto failure = make_private_folder(own); !failure.empty())
        return off(failure);
    if (auto failure = reserve_index(own / "index"); !failure.empty())
        return off(failure);
    ::setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    return { ShaderCache::Own, {} };
}

}
