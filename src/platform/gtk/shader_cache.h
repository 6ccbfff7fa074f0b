#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Where the graphics driver keeps the shaders it compiled for the page. Mesa's cache saves
// most of the time a screen takes to draw for the first time: four screens drew in 1.1 s
// with it and in 3.0 s without it (software rendering, median of twelve starts), while the
// first screen after a start came as fast either way (2.1 s and 2.3 s). But its index is a
// file mapped into every process that draws, and Mesa before 23.1 makes that file without
// reserving its blocks: once the disk is full, the first write into such a block ends the
// page's process with SIGBUS. So the cache lives in a folder of the program's own, and the
// index's blocks are reserved before anything draws; where they cannot be (the disk is full
// already), the cache is off for this run.
namespace merovant::platform::gtk {

enum class ShaderCache {
    // MESA_SHADER_CACHE_DIR names the program's folder, with the index reserved.
    Own,
    // MESA_SHADER_CACHE_DISABLE is set for this run.
    Off,
    // The environment already says how Mesa keeps its cache; it is left so.
    UsersOwn,
};

struct ShaderCacheSetting {
    ShaderCache cache = ShaderCache::Off;
    // Why the cache is off, for the log; empty otherwise.
    std::string failure;
};

// The size of Mesa's index: a count and 65,536 keys of 20 bytes.
inline constexpr std::uintmax_t shader_cache_index_size = 8 + 65536 * 20;

// Sets the variables that the page's processes inherit; call it before GTK starts.
[[nodiscard]] ShaderCacheSetting prepare_shader_cache(std::filesystem::path const& folder);

}
