/*
 * Tests where documents_folder and roaming_app_data_folder look. Each test sets HOME and the XDG
 * variables through an Environment guard, which puts every changed variable back when the test
 * ends.
 */
#include "platform/folders.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform = merovant::platform;

namespace {

// Sets environment variables for one test and restores them afterwards.
class Environment {
public:
    // The earlier value, or its absence, is recorded before each change, so a name set twice is
    // recorded twice. A null value unsets the variable instead of setting it empty.
    void set(char const* name, char const* value)
    {
        char const* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment()
    {
        // Restoring in reverse order means a variable changed twice ends with the value it had
        // before the first change.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}

TEST(Folders, DocumentsFolderComesFromXdgThenUserDirsThenHome)
{
    merovant::testing::TemporaryFolder home;
    Environment environment;
    environment.set("HOME", home.path().c_str());
    environment.set("XDG_CONFIG_HOME", nullptr);
    environment.set("XDG_DOCUMENTS_DIR", nullptr);
    // With no XDG variable and no user-dirs file, the folder falls back to Documents under HOME.
    EXPECT_EQ(*platform::documents_folder(), home / "Documents");

    // The file's entry is used with $HOME expanded, while the comment line and the desktop entry
    // are skipped.
    merovant::testing::write_file(home / ".config" / "user-dirs.dirs",
        "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(*platform::documents_folder(), home / "Dokumente");

    // The environment variable takes precedence over the file.
    environment.set("XDG_DOCUMENTS_DIR", "/srv/papiere");
    EXPECT_EQ(*platform::documents_folder(), "/srv/papiere");
}

TEST(Folders, AppDataFolderIsNamedAfterTheIdentifier)
{
    merovant::testing::TemporaryFolder home;
    Environment environment;
    environment.set("HOME", home.path().c_str());
    environment.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(*platform::roaming_app_data_folder(), home / ".local/share/com.stellwynworks.merovant-beta");
    environment.set("XDG_DATA_HOME", "/daten");
    EXPECT_EQ(*platform::roaming_app_data_folder(), "/daten/com.stellwynworks.merovant-beta");
    // A relative XDG_DATA_HOME is ignored and the default under HOME is used.
    environment.set("XDG_DATA_HOME", "relativ");
    EXPECT_EQ(*platform::roaming_app_data_folder(), home / ".local/share/com.stellwynworks.merovant-beta");
}
