/*
 * Tests the single-instance guard. InstanceClaim::take succeeds for one holder per data folder and
 * gives null while another holds it, and a claim held by a process ends with that process. A later
 * start reaches the holder over a socket in the folder and asks it to present its window, passing
 * a startup id. startup_notification_id is checked for which environment variable it prefers and
 * how it cleans the id.
 */
#include "platform/gtk/single_instance.h"

#include "testing/support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

using namespace merovant;
using namespace merovant::platform::gtk;

TEST(SingleInstance, OneClaimPerFolderAndAKilledHolderKeepsNoStartOut)
{
    merovant::testing::TemporaryFolder folder;
    auto data = folder / "daten";
    // A second take on the same folder yields null until the first claim is destroyed.
    auto first = InstanceClaim::take(data);
    ASSERT_TRUE(first && first->guards());
    EXPECT_EQ(InstanceClaim::take(data), nullptr);
    first.reset();
    EXPECT_NE(InstanceClaim::take(data), nullptr);

    // The child takes the claim in its own process and reports the outcome through the pipe. It
    // then waits forever, so the claim stays held until the child is killed.
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    pid_t child = ::fork();
    if (child == 0) {
        auto claim = InstanceClaim::take(data);
        char const said = claim ? 'y' : 'n';
        (void)::write(held[1], &said, 1);
        for (;;)
            ::pause();
    }
    ::close(held[1]);
    char said = 0;
    // Blocking on this read makes sure the child holds its claim before the parent tries to take
    // one.
    ASSERT_EQ(::read(held[0], &said, 1), 1);
    ::close(held[0]);
    EXPECT_EQ(said, 'y');
    EXPECT_EQ(InstanceClaim::take(data), nullptr);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // The lock file stays behind; the lock went with the program.
    EXPECT_TRUE(std::filesystem::exists(data / instance_lock_file_name));
    // SIGKILL gives the child no chance to clean up, yet the claim can be taken again.
    EXPECT_NE(InstanceClaim::take(data), nullptr);
}

TEST(SingleInstance, ALaterStartAsksTheHolderToPresentItsWindow)
{
    merovant::testing::TemporaryFolder folder;
    auto claim = InstanceClaim::take(folder.path());
    ASSERT_TRUE(claim);
    // A socket file that an ended program left behind does not stand in the way.
    merovant::testing::write_file(folder / instance_socket_file_name, "alt");
    std::optional<std::string> presented;
    // The callback receives the startup id that the later start sent.
    claim->listen([&](std::string const& startup_id) { presented = startup_id; });

    for (std::string id : { "", "kestrune_TIME1234" }) {
        presented.reset();
        // The asking call blocks, so it runs on another thread. Meanwhile this thread spins the
        // GLib main context that serves the listener, until the callback has fired.
        auto asked = std::async(std::launch::async, [&] { return ask_running_instance_to_present(folder.path(), id); });
        while (!presented)
            g_main_context_iteration(nullptr, TRUE);
        EXPECT_TRUE(asked.get()) << id;
        EXPECT_EQ(*presented, id);
    }

    // Nobody answers once the holder is gone.
    claim.reset();
    EXPECT_FALSE(ask_running_instance_to_present(folder.path(), ""));
}

TEST(SingleInstance, TheStartupIdTravelsOnOneLine)
{
    struct Case {
        char const* token;
        char const* startup_id;
        char const* id;
    };
    // A non-empty activation token wins; otherwise DESKTOP_STARTUP_ID is used. Spaces, line breaks
    // and control characters are stripped, so a token made only of them counts as empty.
    Case const cases[] = {
        { nullptr, nullptr, "" },
        { "wayland-token", "x11_TIME1", "wayland-token" },
        { "", "x11_TIME1", "x11_TIME1" },
        { "a b\nc\x7f", nullptr, "abc" },
        { " \n", "x11_TIME2", "x11_TIME2" },
    };
    for (auto const& [token, startup_id, id] : cases) {
        auto set = [](char const* name, char const* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("XDG_ACTIVATION_TOKEN", token);
        set("DESKTOP_STARTUP_ID", startup_id);
        EXPECT_EQ(startup_notification_id(), id) << (token ? token : "-");
    }
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    ::unsetenv("DESKTOP_STARTUP_ID");
}
