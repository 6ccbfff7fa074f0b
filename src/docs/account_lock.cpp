#include "docs/account_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace merovant::docs {

std::expected<AccountLock, std::string> AccountLock::take(
    std::filesystem::path const& folder, std::chrono::milliseconds wait)
{
    auto const path = folder / account_lock_file_name;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return AccountLock(-1);
    // A write holds the lock for milliseconds: it is asked for again soon at first, then
    // less often, until the wait is over.
    auto const until = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // A file system without locks (some network shares): as without the file.
            ::close(descriptor);
            return AccountLock(-1);
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(descriptor);
            return std::unexpected(std::string(account_busy));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
    }
    return AccountLock(descriptor);
}

AccountLock::AccountLock(AccountLock&& other) noexcept
    : m_descriptor(other.m_descriptor)
{
    other.m_descriptor = -1;
}

AccountLock::~AccountLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

}
