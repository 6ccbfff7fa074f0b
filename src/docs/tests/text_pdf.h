#pragma once

#include "testing/pdf_fixtures.h"

#include <string>
#include <vector>

namespace merovant::docs::store_tests {

// A minimal PDF with one page per text, each set in Helvetica on one line (ASCII only),
// so that its text layer reads back as the given texts. `extra_objects` are added as they
// are, referenced by nothing (a photo's image stream, for instance).
inline std::string text_pdf(std::vector<std::string> const& pages, std::vector<std::string> const& extra_objects = {})
{
    std::vector<std::string> streams;
    for (auto const& page : pages)
        streams.push_back("BT /F1 10 Tf 20 400 Td " + merovant::testing::pdf_string_literal(page) + " Tj ET");
    return merovant::testing::pdf_with_pages(streams, { .width = 612, .height = 792 }, extra_objects);
}

}
