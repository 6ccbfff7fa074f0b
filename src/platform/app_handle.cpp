/*
 * Builds handles in two ways: one resolves both folders through the platform functions anew on
 * each call, the other always returns the fixed paths it was given.
 */
#include "platform/app_handle.h"

#include "platform/folders.h"

namespace merovant {

AppHandle AppHandle::from_platform()
{
    return AppHandle(platform::documents_folder, platform::roaming_app_data_folder);
}

AppHandle AppHandle::with_folders(std::filesystem::path documents, std::filesystem::path app_data)
{
    return AppHandle([documents] { return std::expected<std::filesystem::path, std::string>(documents); },
        [app_data] { return std::expected<std::filesystem::path, std::string>(app_data); });
}

}
