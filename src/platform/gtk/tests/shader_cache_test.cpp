#include "platform/gtk/shader_cache.h"

#include "testing/support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace merovant::platform::gtk;
using merovant::testing::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

constexpr char const* mesa_variables[] = { "MESA_SHADER_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DIR",
    "MESA_GLSL_CACHE_DISABLE", "MESA_DISK_CACHE_SINGLE_FILE", "MESA_DISK_CACHE_DATABASE", "MESA_DISK_CACHE_MULTI_FILE" };

std::optional<std::string> variable(char const* name)
{
    char const* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Each case starts from an environment without Mesa's variables and leaves none behind.
class ShaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (auto name : mesa_variables)
            ::unsetenv(name);
    }

    static std::uintmax_t allocated(fs::path const& path)
    {
        struct stat status { };
        ::stat(path.c_str(), &status);
        return static_cast<std::uintmax_t>(status.st_blocks) * 512;
    }

    TemporaryFolder scratch;
};

}

TEST_F(ShaderCacheTest, KeepsTheCacheInItsOwnFolderWithTheIndexReserved)
{
    auto folder = scratch / "cache" / "mesa";
    auto setting = prepare_shader_cache(folder);
    EXPECT_EQ(setting.cache, ShaderCache::Own) << setting.failure;
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DIR"), folder.string());
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DISABLE"), std::nullopt);
    auto index = folder / "mesa_shader_cache" / "index";
    ASSERT_TRUE(fs::exists(index));
    EXPECT_EQ(fs::file_size(index), shader_cache_index_size);
    EXPECT_GE(allocated(index), shader_cache_index_size);
    EXPECT_EQ(fs::status(folder / "mesa_shader_cache").permissions(), fs::perms::owner_all);
}

// What Mesa made sparse on an earlier run gets its blocks, and what it holds stays.
TEST_F(ShaderCacheTest, ReservesTheBlocksOfAnIndexMadeEarlier)
{
    auto folder = scratch / "mesa";
    auto index = folder / "mesa_shader_cache" / "index";
    fs::create_directories(index.parent_path());
    merovant::testing::write_file(index, "12345678");
    fs::resize_file(index, shader_cache_index_size + 4096);
    ASSERT_LT(allocated(index), shader_cache_index_size);
    EXPECT_EQ(prepare_shader_cache(folder).cache, ShaderCache::Own);
    EXPECT_EQ(fs::file_size(index), shader_cache_index_size + 4096);
    EXPECT_GE(allocated(index), shader_cache_index_size + 4096);
    EXPECT_EQ(merovant::testing::read_file(index).substr(0, 8), "12345678");
}

TEST_F(ShaderCacheTest, TurnsTheCacheOffWhereTheIndexCannotBeReserved)
{
    // A file where the cache's folder belongs: nothing can be made there, as on a full disk.
    auto folder = scratch / "mesa";
    merovant::testing::write_file(folder, "");
    auto setting = prepare_shader_cache(folder);
    EXPECT_EQ(setting.cache, ShaderCache::Off);
    EXPECT_FALSE(setting.failure.empty());
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DISABLE"), "true");
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DIR"), std::nullopt);
}

TEST_F(ShaderCacheTest, LeavesTheUsersOwnSettingsAlone)
{
    for (auto name : mesa_variables) {
        clear();
        ::setenv(name, "1", 1);
        auto folder = scratch / name;
        EXPECT_EQ(prepare_shader_cache(folder).cache, ShaderCache::UsersOwn) << name;
        EXPECT_FALSE(fs::exists(folder)) << name;
        EXPECT_EQ(variable(name), "1") << name;
    }
}

// A link in the index's place would have Mesa's index grow the file it leads to; the index
// is the program's own file instead. Where its place cannot be had, the cache is off.
TEST_F(ShaderCacheTest, TheIndexIsAFileOfItsOwnOrTheCacheIsOff)
{
    auto folder = scratch / "mesa";
    auto index = folder / "mesa_shader_cache" / "index";
    fs::create_directories(index.parent_path());
    auto outside = scratch / "aussen.db";
    merovant::testing::write_file(outside, "Daten");
    fs::create_symlink(outside, index);
    EXPECT_EQ(prepare_shader_cache(folder).cache, ShaderCache::Own);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(index)));
    EXPECT_GE(allocated(index), shader_cache_index_size);
    EXPECT_EQ(fs::file_size(outside), 5u);
    clear();

    fs::remove(index);
    ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
    EXPECT_EQ(prepare_shader_cache(folder).cache, ShaderCache::Own);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(index)));
    clear();

    fs::remove(index);
    merovant::testing::write_file(index / "fremd", "bleibt");
    auto setting = prepare_shader_cache(folder);
    EXPECT_EQ(setting.cache, ShaderCache::Off);
    EXPECT_FALSE(setting.failure.empty());
    EXPECT_EQ(variable("MESA_SHADER_CACHE_DISABLE"), "true");
    EXPECT_EQ(merovant::testing::read_file(index / "fremd"), "bleibt");
    clear();

    // A link in the cache folder's place leads out of the program's folders: off as well.
    auto linked = scratch / "verlinkt";
    fs::create_directories(scratch / "anderswo");
    fs::create_directories(linked);
    fs::create_directory_symlink(scratch / "anderswo", linked / "mesa_shader_cache");
    EXPECT_EQ(prepare_shader_cache(linked).cache, ShaderCache::Off);
    EXPECT_FALSE(fs::exists(scratch / "anderswo" / "index"));
}
