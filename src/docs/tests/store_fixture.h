#pragma once

#include "docs/tests/import_scan_fixture.h"

#include <filesystem>
#include <sys/stat.h>

namespace merovant::docs::store_tests {

// The account fixture, with the store's root folder and file modes at hand.
class StoreTest : public docs::testing::AccountTest {
protected:
    std::filesystem::path root() const { return scratch() / "Dokumente" / "Merovant"; }

    static unsigned mode_of(std::filesystem::path const& path)
    {
        struct stat status { };
        ::stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
};

}
