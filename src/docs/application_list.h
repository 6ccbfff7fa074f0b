#pragma once

#include "core/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The applications list as the store reads and writes "Bewerbungen.json": a JSON list of
// records, each kept as the text it was read as, so that a record no change touches is
// written back byte for byte, and a list of thousands is read without building each record.
namespace merovant::docs {

// A record of the list: its id (null when it has none) and its text.
struct StoredRecord {
    Json id;
    std::string text;
};

// One change as the page made it: the record as the page held it before (none for a new
// record) and after (none for a removed one).
struct ApplicationChange {
    std::optional<Json> before;
    std::optional<Json> after;
};

// The records of a list text: a byte-order mark is skipped, a blank text is the empty
// list. Nothing when the text is not one JSON list of objects, as the page's JSON.parse
// and the store's reader both take it (an escape of a lone surrogate reads as U+FFFD).
[[nodiscard]] std::optional<std::vector<StoredRecord>> read_list(std::string_view text);

// What a damaged list still holds: every record before and after the damage that reads
// whole (an object with an id), in their order, and how many records could not be read.
struct SalvagedList {
    std::vector<StoredRecord> records;
    std::size_t unreadable = 0;
};
[[nodiscard]] SalvagedList salvage_list(std::string_view text);

// The list's text: the records' texts in order, joined compactly.
[[nodiscard]] std::string list_text(std::vector<StoredRecord> const&);

[[nodiscard]] StoredRecord stored(Json const& record);

// Puts one change into the list where the list still holds what the page saw:
// - a new record goes to the front unless a record with its id is there already;
// - a changed or removed record is found as it was before the change (the first record
//   equal to it); when none is, the change is left out.
// So a change sent again (its answer was lost) or one older than the list is left out
// instead of undoing later work.
void apply(std::vector<StoredRecord>& list, ApplicationChange const& change);

}
