#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

// The one lock of an account's folder. Every write of the account's record files takes it,
// in the window and in merovant-invoke alike, and reads what it changes only once it holds
// it: two programs at once then write one after the other, each into what the other left.
namespace merovant::docs {

inline constexpr char account_lock_file_name[] = ".sperre";
inline constexpr std::chrono::milliseconds account_lock_wait { 5000 };
// What a write says when another program held the lock for the whole wait.
inline constexpr char account_busy[]
    = "Ein anderes Kestrune-Programm schreibt seit 5 Sekunden in die Daten dieses Kontos. Bitte versuche es gleich "
      "noch einmal.";

// An advisory lock (flock) on "<folder>/.sperre", held until the object goes. Each take
// opens the file anew, so two threads of one process exclude each other as two processes
// do. Where the lock file cannot be opened (a folder that is read-only, as after a
// restore), nobody can write there, and the take goes through without a lock.
class AccountLock {
public:
    [[nodiscard]] static std::expected<AccountLock, std::string> take(
        std::filesystem::path const& folder, std::chrono::milliseconds wait = account_lock_wait);

    AccountLock(AccountLock&& other) noexcept;
    AccountLock& operator=(AccountLock&&) = delete;
    AccountLock(AccountLock const&) = delete;
    ~AccountLock();

private:
    explicit AccountLock(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor = -1;
};

}
