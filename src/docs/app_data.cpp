#include "docs/app_data.h"

#include "core/files.h"
#include "core/json.h"
#include "core/unicode.h"
#include "docs/store.h"

#include <algorithm>

namespace merovant::docs {

std::expected<std::filesystem::path, std::string> app_data_path(AppHandle const& app, std::string_view name)
{
    if (std::find(app_data_names.begin(), app_data_names.end(), name) == app_data_names.end())
        return std::unexpected(std::string(unknown_data_kind));
    auto folder = active_user_dir(app);
    if (!folder)
        return folder;
    return *folder / app_data_file_name(name);
}

std::expected<void, std::string> save_app_data(AppHandle const& app, std::string_view name, std::string_view text)
{
    auto path = app_data_path(app, name);
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto written = files::write_atomically(*path, text, std::filesystem::perms(0600));
    if (!written)
        return std::unexpected(saving_failed + written.error());
    return {};
}

std::expected<std::string, std::string> load_app_data(AppHandle const& app, std::string_view name)
{
    auto path = app_data_path(app, name);
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto content = files::read_all(*path);
    if (!content || !unicode::is_valid_utf8(*content))
        return std::string();
    return std::move(*content);
}

std::string profile_name(std::string_view profile_json)
{
    auto profile = json::parse(profile_json);
    if (!profile || !profile->is_object())
        return {};
    auto part = [&](char const* key) {
        auto found = profile->find(key);
        if (found == profile->end() || !found->is_string())
            return std::string();
        return std::string(unicode::trim(found->get_ref<std::string const&>()));
    };
    return std::string(unicode::trim(part("vorname") + " " + part("nachname")));
}

std::string active_profile_name(AppHandle const& app)
{
    auto text = load_app_data(app, "Profil");
    return text ? profile_name(*text) : std::string();
}

}
