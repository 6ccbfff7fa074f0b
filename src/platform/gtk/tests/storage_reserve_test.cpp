#include "platform/gtk/storage_reserve.h"

#include "testing/support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace merovant::platform::gtk;
using merovant::testing::TemporaryFolder;

namespace {

std::uintmax_t allocated(std::filesystem::path const& path)
{
    struct stat status { };
    ::stat(path.c_str(), &status);
    return static_cast<std::uintmax_t>(status.st_blocks) * 512;
}

}

TEST(StorageReserve, IsKeptWhileThereIsRoomAndGivenUpOnANearlyFullDisk)
{
    TemporaryFolder scratch;
    auto reserve = scratch / "webview-reserve";
    constexpr std::uintmax_t size = 256 * 1024;
    EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept);
    EXPECT_EQ(std::filesystem::file_size(reserve), size);
    EXPECT_GE(allocated(reserve), size);
    EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept);

    // A reserve larger than the room left stands for a disk that is nearly full (by far more
    // than what other programs free on the disk meanwhile).
    auto more_than_free = free_space(scratch.path()) + (std::uintmax_t(1) << 40);
    EXPECT_EQ(keep_storage_reserve(reserve, more_than_free), StorageReserve::Freed);
    EXPECT_FALSE(std::filesystem::exists(reserve));
    EXPECT_EQ(keep_storage_reserve(reserve, more_than_free), StorageReserve::Missing);
    EXPECT_FALSE(std::filesystem::exists(reserve));

    EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept);
    EXPECT_TRUE(std::filesystem::exists(reserve));
}

TEST(StorageReserve, IsMissingWhereNoFileCanBeMade)
{
    TemporaryFolder scratch;
    EXPECT_EQ(keep_storage_reserve(scratch / "nicht-da" / "webview-reserve", 4096), StorageReserve::Missing);
}
