/*
 * Turns document entries into JSON objects of name, size and kind for the page, and sorts them
 * into the listing order.
 */
#include "docs/doc_entry.h"

#include "core/unicode.h"

#include <algorithm>
#include <utility>

namespace merovant::docs {

Json to_json(DocEntry const& entry)
{
    Json object = Json::object();
    object["name"] = entry.name;
    object["size"] = entry.size;
    object["kind"] = entry.kind;
    return object;
}

Json to_json(std::vector<DocEntry> const& entries)
{
    Json list = Json::array();
    for (auto const& entry : entries)
        list.push_back(to_json(entry));
    return list;
}

void sort_in_listing_order(std::vector<DocEntry>& entries)
{
    std::vector<std::pair<std::string, DocEntry>> keyed;
    keyed.reserve(entries.size());
    // Each name is lower-cased once here, not on every comparison. The entries are moved out, so
    // `entries` is refilled from `keyed` after the sort.
    for (auto& entry : entries)
        keyed.emplace_back(unicode::to_lower(entry.name), std::move(entry));
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, DocEntry>::first);
    entries.clear();
    for (auto& [key, entry] : keyed)
        entries.push_back(std::move(entry));
}

}
