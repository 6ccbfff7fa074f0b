/*
 * Tests keep_storage_reserve, which keeps a file of a given size with its blocks allocated and
 * gives it up when the disk has too little room, answering Kept, Freed or Missing. Links, pipes,
 * sockets, empty folders and device nodes in the reserve's place are replaced by a regular file,
 * and what a link leads to stays untouched. A folder with content in that place, or a link there
 * on a nearly full disk, is left alone and reported Missing.
 */
#include "platform/gtk/storage_reserve.h"

#include "testing/support.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

using namespace merovant::platform::gtk;
using merovant::testing::TemporaryFolder;

namespace {

// Counts the bytes really allocated, from st_blocks in 512-byte units, so a sparse file of the
// right length still reads as small.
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
    // A second call on an existing, fully allocated reserve also reports Kept.
    EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept);

    // A reserve larger than the room left stands for a disk that is nearly full (by far more
    // than what other programs free on the disk meanwhile).
    auto more_than_free = free_space(scratch.path()) + (std::uintmax_t(1) << 40);
    // Too little room deletes the reserve and reports Freed. With no reserve there, the same
    // request reports Missing.
    EXPECT_EQ(keep_storage_reserve(reserve, more_than_free), StorageReserve::Freed);
    EXPECT_FALSE(std::filesystem::exists(reserve));
    EXPECT_EQ(keep_storage_reserve(reserve, more_than_free), StorageReserve::Missing);
    EXPECT_FALSE(std::filesystem::exists(reserve));

    // Once the request fits again, the reserve is made anew.
    EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept);
    EXPECT_TRUE(std::filesystem::exists(reserve));
}

TEST(StorageReserve, IsMissingWhereNoFileCanBeMade)
{
    TemporaryFolder scratch;
    // A missing parent folder is not created; the reserve is simply Missing.
    EXPECT_EQ(keep_storage_reserve(scratch / "nicht-da" / "webview-reserve", 4096), StorageReserve::Missing);
}

namespace {

namespace fs = std::filesystem;

// Something other than the program's own file in the reserve's place, as a sync tool or a
// careless hand leaves it; `make` answers whether it could be made here.
struct Hostile {
    char const* what;
    std::function<bool(fs::path const&, fs::path const& outside)> make;
};

std::vector<Hostile> hostile_entries()
{
    return {
        { "a link to a file outside",
            [](fs::path const& place, fs::path const& outside) {
                fs::create_symlink(outside, place);
                return true;
            } },
        { "a link to nowhere",
            [](fs::path const& place, fs::path const&) {
                // A dangling link: its target in the same folder never exists.
                fs::create_symlink(place.parent_path() / "nirgends", place);
                return true;
            } },
        { "a pipe", [](fs::path const& place, fs::path const&) { return ::mkfifo(place.c_str(), 0600) == 0; } },
        { "an empty folder", [](fs::path const& place, fs::path const&) { return fs::create_directory(place); } },
        { "a socket",
            [](fs::path const& place, fs::path const&) {
                int const server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                // The path is copied with one byte held back, so the zeroed address stays
                // terminated. The socket file bind creates stays in place after close.
                std::strncpy(address.sun_path, place.c_str(), sizeof address.sun_path - 1);
                bool const bound = ::bind(server, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
                ::close(server);
                return bound;
            } },
        // A device node needs root to be made; without it the case says so and is left out.
        { "a device node",
            [](fs::path const& place, fs::path const&) {
                if (::mknod(place.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
                    return true;
                std::cerr << "no device node in the test: " << std::strerror(errno) << "\n";
                return false;
            } },
    };
}

}

TEST(StorageReserve, ReplacesWhatStandsInItsPlaceAndGrowsNothingElse)
{
    constexpr std::uintmax_t size = 64 * 1024;
    // Each case gets a fresh folder, and a case whose entry cannot be made is skipped.
    for (auto const& [what, make] : hostile_entries()) {
        TemporaryFolder scratch;
        auto outside = scratch / "aussen.sqlite";
        merovant::testing::write_file(outside, "Daten");
        auto reserve = scratch / "webview-reserve";
        if (!make(reserve, outside))
            continue;
        EXPECT_EQ(keep_storage_reserve(reserve, size), StorageReserve::Kept) << what;
        // symlink_status looks at the entry itself, so a link left in place would fail the
        // regular-file check.
        auto const status = fs::symlink_status(reserve);
        EXPECT_TRUE(fs::is_regular_file(status)) << what;
        EXPECT_EQ(fs::file_size(reserve), size) << what;
        EXPECT_GE(allocated(reserve), size) << what;
        // The outside file keeping its five bytes shows that no link was followed when the reserve
        // was grown.
        EXPECT_EQ(fs::file_size(outside), 5u) << what;
        EXPECT_EQ(merovant::testing::read_file(outside), "Daten") << what;
    }
}

TEST(StorageReserve, IsLeftOffWhereItsPlaceCannotBeHad)
{
    TemporaryFolder scratch;
    auto reserve = scratch / "webview-reserve";
    // A folder with content in the reserve's place is neither emptied nor replaced: the answer is
    // Missing, and the file inside stays.
    merovant::testing::write_file(reserve / "fremd.txt", "bleibt");
    EXPECT_EQ(keep_storage_reserve(reserve, 4096), StorageReserve::Missing);
    EXPECT_EQ(merovant::testing::read_file(reserve / "fremd.txt"), "bleibt");

    // On a nearly full disk a link in its place is no reserve to give up, and what it leads
    // to stays.
    auto outside = scratch / "aussen";
    merovant::testing::write_file(outside, "Daten");
    auto linked = scratch / "reserve-link";
    fs::create_symlink(outside, linked);
    auto more_than_free = free_space(scratch.path()) + (std::uintmax_t(1) << 40);
    // The answer is Missing, not Freed, since the link is not removed as if it were the reserve.
    EXPECT_EQ(keep_storage_reserve(linked, more_than_free), StorageReserve::Missing);
    EXPECT_EQ(merovant::testing::read_file(outside), "Daten");
}
