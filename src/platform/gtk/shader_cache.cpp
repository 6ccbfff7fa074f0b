#include "platform/gtk/shader_cache.h"

#include "platform/gtk/private_folder.h"
#include "platform/gtk/storage_reserve.h"

#include <array>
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
    // Mesa maps its index; a hole in it ends the web process when the disk is full. A
    // half-made index would be made again sparse by Mesa, so none is left behind.
    if (auto failure = allocate_blocks(own / "index", shader_cache_index_size); !failure.empty())
        return off(failure);
    ::setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    return { ShaderCache::Own, {} };
}

}
