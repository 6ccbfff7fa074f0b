#pragma once

#include "core/files.h"
#include "docs/store.h"
#include "platform/app_handle.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace merovant::docs::store_tests {

// A documents folder and an application data folder of the test's own.
class StoreTest : public ::testing::Test {
protected:
    StoreTest()
        : m_app(AppHandle::with_folders(m_folder / "Dokumente", m_folder / "appdata"))
    {
    }

    AppHandle const& app() const { return m_app; }
    std::filesystem::path root() const { return m_folder / "Dokumente" / "Merovant"; }
    std::filesystem::path app_data() const { return m_folder / "appdata"; }
    std::filesystem::path scratch() const { return m_folder.path(); }
    std::filesystem::path originals() const
    {
        auto folder = originals_dir(m_app);
        EXPECT_TRUE(folder.has_value());
        return folder.value_or(std::filesystem::path());
    }

    static unsigned mode_of(std::filesystem::path const& path)
    {
        struct stat status { };
        ::stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }

private:
    merovant::testing::TemporaryFolder m_folder;
    AppHandle m_app;
};

}
