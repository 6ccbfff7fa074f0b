/*
 * Gives each test a temporary folder with its own documents and application data folders, and an
 * app handle built on those two paths. Helpers return the account folders, failing the current
 * test if a folder cannot be resolved, and load the kind map and text cache from disk.
 */
#pragma once

#include "core/files.h"
#include "docs/document_maps.h"
#include "docs/store.h"
#include "platform/app_handle.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace merovant::docs::testing {

// A documents folder and an application data folder of the test's own, with the active
// account's "Originale" folder made on first use.
class AccountTest : public ::testing::Test {
protected:
    // m_folder is declared before m_app, so it is built first and its paths exist when the handle
    // is made; swapping the two members would use the folder before it exists.
    AccountTest()
        : m_app(AppHandle::with_folders(m_folder / "Dokumente", m_folder / "AppData"))
    {
    }

    AppHandle const& app() const { return m_app; }
    std::filesystem::path scratch() const { return m_folder.path(); }
    std::filesystem::path app_data() const { return m_folder / "AppData"; }
    std::filesystem::path originals() const
    {
        auto folder = originals_dir(m_app);
        // A missing folder is reported as a test failure and yields an empty path, so the test
        // goes on rather than throwing from value().
        EXPECT_TRUE(folder.has_value());
        return folder.value_or(std::filesystem::path());
    }
    std::filesystem::path account() const
    {
        auto folder = active_user_dir(m_app);
        EXPECT_TRUE(folder.has_value());
        return folder.value_or(std::filesystem::path());
    }
    DocumentMap kinds() const { return load_kinds_map(m_app); }
    DocumentMap texts() const { return load_text_cache(m_app); }

private:
    merovant::testing::TemporaryFolder m_folder;
    AppHandle m_app;
};

}
