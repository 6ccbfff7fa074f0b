#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace merovant::docs {

// One stored document as the page sees it.
struct DocEntry {
    std::string name;
    std::uint64_t size = 0;
    std::string kind;
};

[[nodiscard]] Json to_json(DocEntry const&);
[[nodiscard]] Json to_json(std::vector<DocEntry> const&);

// The order of the document listing: names lower-cased with the full Unicode mapping and
// compared byte by byte (a name that begins another comes first); names equal after
// lower-casing keep their order.
void sort_in_listing_order(std::vector<DocEntry>&);

}
