#pragma once

#include "core/json.h"
#include "platform/app_handle.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The applications list changed record by record: the page sends what a change touched,
// never the whole list, and the store writes "Bewerbungen.json" anew with the change in it.
namespace merovant::docs {

// One change as the page made it: the record as the page held it before (none for a new
// record) and after (none for a removed one).
struct ApplicationChange {
    std::optional<Json> before;
    std::optional<Json> after;
};

// The page's text of changes: a JSON list of {"before": record or null, "after": record or
// null}. Failure names what is wrong with it.
[[nodiscard]] std::expected<std::vector<ApplicationChange>, std::string> parse_application_changes(
    std::string_view text);

// Puts the changes into the active account's applications file, replaced atomically as every
// app-data file, in order. A change takes effect only where the list still holds what the
// page saw, so a change sent again (its answer was lost) or one older than the list is left
// out instead of undoing later work:
// - a new record goes to the front unless a record with its id is there already;
// - a changed or removed record is found as it was before the change (the first record
//   equal to it); when none is, the change is left out.
// Calls from several threads never write side by side: one writes, and the
// changes that come in meanwhile are written together by the next write, in the order of
// their calls. Each call returns once a write that holds its changes is on disk, and it is
// read back as written. A stored file that does not read as a list of records is not
// written over: it is kept aside as every damaged record file, the list starts anew with
// the changes, and the answer is the note that names the kept file (nothing otherwise).
// Failures: "Speichern fehlgeschlagen: …" and the errors of the account's folder.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> save_application_changes(
    AppHandle const&, std::string_view changes);

// Runs `body` with no change of the applications list written beside it: a whole-list save
// or a reset that moves or removes the file. Changes that come meanwhile are written after
// it, into the file as it left it.
void with_no_change_beside(std::function<void()> const& body);

// Forgets the list kept from the last write (tests; a file changed behind the store's back
// is noticed without it).
void forget_saved_applications();

}
