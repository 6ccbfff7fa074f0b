/*
 * Finds the user's documents folder and application data folder from the XDG variables and files,
 * falling back on the home folder, and derives a mark from the running program file.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace merovant::platform {

namespace {

std::expected<std::filesystem::path, std::string> home_folder()
{
    // An empty HOME counts as unset and falls through to the password database entry of the
    // current user.
    if (char const* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    if (passwd const* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::filesystem::path(entry->pw_dir);
    return std::unexpected(std::string("Kein Benutzerordner bekannt (HOME ist nicht gesetzt)"));
}

// A value of user-dirs.dirs such as "$HOME/Dokumente" or "/data/docs".
std::filesystem::path expand_user_dirs_value(std::string value, std::filesystem::path const& home)
{
    // Surrounding quotes are stripped first, so "$HOME/Dokumente" in quotes with home /home/u
    // yields /home/u/Dokumente; a value without $HOME is returned as it stands.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME"))
        return home.string() + value.substr(5);
    return value;
}

}

std::expected<std::filesystem::path, std::string> documents_folder()
{
    auto home = home_folder();
    // The documents folder always needs the home folder, even when the variable below is set, and
    // passes on its lookup error.
    if (!home)
        return std::unexpected(home.error());
    // The environment variable wins over the file and is expanded but not checked for being
    // absolute.
    if (char const* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return expand_user_dirs_value(documents, *home);

    std::filesystem::path config_home;
    // A relative XDG_CONFIG_HOME is ignored in favour of the .config folder under home.
    if (char const* config = std::getenv("XDG_CONFIG_HOME"); config && *config && config[0] == '/')
        config_home = config;
    else
        config_home = *home / ".config";
    // A missing or unreadable file makes the loop end at once, leading to the fallback.
    std::ifstream user_dirs(config_home / "user-dirs.dirs");
    std::string line;
    while (std::getline(user_dirs, line)) {
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (line.starts_with(key)) {
            // The first line that yields an absolute folder other than home wins; a rejected line
            // lets the scan go on.
            auto folder = expand_user_dirs_value(line.substr(key.size()), *home);
            // A value of "$HOME/" alone means the desktop has no documents folder of its own.
            if (!folder.empty() && folder.is_absolute() && folder != *home && folder != (*home / ""))
                return folder;
        }
    }
    return *home / "Documents";
}

std::expected<std::filesystem::path, std::string> roaming_app_data_folder()
{
    std::filesystem::path data_home;
    // Only an absolute XDG_DATA_HOME is used, and then the home folder is never looked up, so this
    // works without HOME.
    if (char const* data = std::getenv("XDG_DATA_HOME"); data && *data && data[0] == '/') {
        data_home = data;
    } else {
        auto home = home_folder();
        if (!home)
            return std::unexpected(home.error());
        data_home = *home / ".local" / "share";
    }
    return data_home / application_identifier;
}

}

namespace merovant::platform {

// Any failed step returns an empty string; otherwise a file of 4096 bytes gives "4096:" followed
// by the tick count of its last write time.
std::string program_build_mark()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    auto size = std::filesystem::file_size(program, error);
    if (error)
        return {};
    auto written = std::filesystem::last_write_time(program, error);
    if (error)
        return {};
    return std::to_string(size) + ":" + std::to_string(written.time_since_epoch().count());
}

}
