#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One window per user and data folder. Two windows on the same data would each write their
// own copy of the applications and the profile, and the last writer would win. The first
// program holds a lock on a file in the data folder, which the system lets go however the
// program ends, so a killed program never keeps the next start out. A later start finds
// the lock taken and asks, through a socket beside it, for the running window to come to
// the front; this needs no session bus.
namespace merovant::platform::gtk {

inline constexpr char instance_lock_file_name[] = "merovant.lock";
inline constexpr char instance_socket_file_name[] = "merovant.socket";

// What a later start says when the running window could not be brought to the front.
inline constexpr char already_running_message[] = "Kestrune läuft bereits. Wechsle bitte zum offenen Fenster.";

class InstanceClaim {
public:
    // The claim of this program on the folder (created when missing), or null when another
    // program holds it. Where no lock can be made, for example in a folder that cannot be
    // written, the claim guards nothing, so that the program still starts.
    [[nodiscard]] static std::unique_ptr<InstanceClaim> take(std::filesystem::path const& folder);

    ~InstanceClaim();
    InstanceClaim(InstanceClaim const&) = delete;
    InstanceClaim& operator=(InstanceClaim const&) = delete;

    // False when the folder could not be locked.
    [[nodiscard]] bool guards() const { return m_lock >= 0; }

    // Answers the requests of later starts on this thread's main context: `present` runs
    // with the start-up notification id that the later start was given (possibly empty).
    void listen(std::function<void(std::string const& startup_id)> present);

private:
    InstanceClaim(std::filesystem::path folder, int lock)
        : m_folder(std::move(folder))
        , m_lock(lock)
    {
    }

    std::filesystem::path m_folder;
    int m_lock = -1;
    GSocketService* m_service = nullptr;
    std::function<void(std::string const&)> m_present;
};

// Asks the program that holds the folder to bring its window to the front, passing the
// start-up notification id of this start. True once it answered that it did; false when no
// program answers within a few seconds.
[[nodiscard]] bool ask_running_instance_to_present(std::filesystem::path const& folder, std::string_view startup_id);

// The start-up notification id the desktop gave this start (Wayland's activation token or
// the X11 one), without characters that could not travel on one line; empty when none.
[[nodiscard]] std::string startup_notification_id();

}
