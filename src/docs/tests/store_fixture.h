#pragma once

#include "docs/tests/import_scan_fixture.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace merovant::docs::store_tests {

inline unsigned mode_of(std::filesystem::path const& path)
{
    struct stat status { };
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The checks of a run in another process, said as one text of failures.
struct Findings {
    std::string text;
    void expect(bool held, std::string const& what)
    {
        if (!held)
            text += what + "\n";
    }
};

// The account fixture, with the store's root folder at hand.
class StoreTest : public docs::testing::AccountTest {
protected:
    std::filesystem::path root() const { return scratch() / "Dokumente" / "Merovant"; }
};

}
