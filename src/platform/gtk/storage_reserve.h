#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A few megabytes of the disk kept for the web view's storage. The web view opens the page's
// local storage at every start, and opening it makes two small journal files; on a disk full
// to the last byte that fails, and the page then finds its storage empty: every setting, the
// onboarding's mark and the letters read as missing, as on a first start, and what the page
// writes then would later stand in place of the user's values. So the program keeps a file of
// its own as a reserve while there is room, and gives it up at a start on a nearly full disk,
// before the web view opens anything.
namespace merovant::platform::gtk {

enum class StorageReserve {
    // There is room, and the reserve stands (or was made now).
    Kept,
    // The disk is nearly full: the reserve was given up for this start.
    Freed,
    // The disk is nearly full and there is no reserve to give up (or none could be made).
    Missing,
};

inline constexpr std::uintmax_t storage_reserve_size = 4u * 1024u * 1024u;

// `file` is the reserve; it is given up when less than `size` is free beside it.
[[nodiscard]] StorageReserve keep_storage_reserve(
    std::filesystem::path const& file, std::uintmax_t size = storage_reserve_size);

// The room left on the file system that holds `folder`, for the reserve's decision.
[[nodiscard]] std::uintmax_t free_space(std::filesystem::path const& folder);

// Gives `file` (made when missing) the disk blocks of at least `size` bytes, or of its whole
// length when longer: blocks given for sure, so that nothing written into the file later
// can fail for want of room. The file is opened from its folder without following a link:
// a link, a pipe, a device, a socket or an empty folder in its place is replaced by a file
// of the program's own, and nothing it leads to is opened or grown. Answers the failure
// ("" on success); a file made by the call is removed again when it fails.
[[nodiscard]] std::string allocate_blocks(std::filesystem::path const& file, std::uintmax_t size);

}
