// The main of every test program: before any test runs, HOME and the XDG folders point at
// a fresh temporary folder, so nothing a test does reaches the real home.

#include "testing/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/merovant-test-XXXXXX";
    char const* made = ::mkdtemp(pattern);
    if (!made)
        return 1;
    fs::path home(made);
    fs::create_directories(home / "Documents");
    fs::create_directories(home / ".local" / "share");
    fs::create_directories(home / ".config");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    merovant::testing::set_test_home(home);

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    std::error_code error;
    for (auto const& entry : fs::recursive_directory_iterator(home, error))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    fs::remove_all(home, error);
    return result;
}
