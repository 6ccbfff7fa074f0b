/*
 * Creates the folder one path component at a time with mode 0700, tolerating components that
 * already exist, then checks that the folder itself is a real directory rather than a link. After
 * that it walks everything below it, skipping links. keep_private narrows each folder and file it
 * is given and records only the first failure, so the walk goes on past errors and the caller gets
 * one message.
 */
#include "platform/gtk/private_folder.h"

#include "core/files.h"

#include <sys/stat.h>

#include <cerrno>

namespace merovant::platform::gtk {

namespace {

namespace fs = std::filesystem;

// Every group and other bit; any one of them lets someone besides the owner reach the entry.
constexpr auto shared_bits = fs::perms::group_all | fs::perms::others_all;

// `status` is the entry's own status, not that of a link target. A folder first gets all owner
// bits, so it can still be entered and listed. The group and other bits are then stripped only
// when one is set. `failure` keeps only the first message.
void keep_private(fs::path const& path, fs::file_status status, std::string& failure)
{
    std::error_code error;
    if (fs::is_directory(status))
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    // Removal is skipped when adding the owner bits failed, so each entry adds at most one error.
    if (!error && (status.permissions() & shared_bits) != fs::perms::none)
        fs::permissions(path, shared_bits, fs::perm_options::remove | fs::perm_options::nofollow, error);
    if (error && failure.empty())
        failure = path.string() + ": " + files::system_message(error);
}

}

std::string make_private_folder(fs::path const& folder)
{
    std::string failure;
    std::error_code error;
    // Parents made here are the program's own too (such as the cache folder named after the
    // program); an existing parent keeps its mode.
    fs::path made;
    // For "/a/b/c" where only "/a" exists, "/a" stays as it is and "/a/b" and "/a/b/c" are made
    // with 0700; an EEXIST on any part is not an error.
    for (auto const& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return made.string() + ": " + files::system_message(errno);
    }
    // symlink_status, so a link standing at `folder` fails as "kein Ordner" instead of being
    // followed.
    auto status = fs::symlink_status(folder, error);
    if (error)
        return folder.string() + ": " + files::system_message(error);
    if (!fs::is_directory(status))
        return folder.string() + ": kein Ordner";
    keep_private(folder, status, failure);
    // Unreadable folders are skipped instead of ending the walk. The first other iteration error
    // ends the loop.
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        auto entry_status = entry->symlink_status(error);
        if (error)
            break;
        // The iterator does not descend into linked folders, and the links themselves are not
        // changed.
        if (!fs::is_symlink(entry_status))
            keep_private(entry->path(), entry_status, failure);
    }
    // An error from the walk is reported only when no entry has failed before it.
    if (error && failure.empty())
        failure = folder.string() + ": " + files::system_message(error);
    return failure;
}

}
