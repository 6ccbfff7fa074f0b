#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace merovant {

// What the shell hands every call that works on the user's stored data: the path
// resolver for the user's Documents folder and the roaming application data folder.
// Tests point both at temporary folders.
class AppHandle {
public:
    using Resolver = std::function<std::expected<std::filesystem::path, std::string>()>;

    // Resolves both folders through the platform layer, on every call.
    static AppHandle from_platform();
    static AppHandle with_folders(std::filesystem::path documents, std::filesystem::path app_data);

    [[nodiscard]] std::expected<std::filesystem::path, std::string> documents_folder() const { return m_documents(); }
    [[nodiscard]] std::expected<std::filesystem::path, std::string> app_data_folder() const { return m_app_data(); }

private:
    AppHandle(Resolver documents, Resolver app_data)
        : m_documents(std::move(documents))
        , m_app_data(std::move(app_data))
    {
    }
    Resolver m_documents;
    Resolver m_app_data;
};

}
