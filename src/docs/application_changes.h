#pragma once

#include "core/json.h"
#include "docs/application_list.h"
#include "platform/app_handle.h"

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The applications list of an account, kept by the store. "Bewerbungen.json" is the list as
// other versions of the program and the page read it; beside it lie
//   "Bewerbungen.journal.jsonl"  the changes answered since the list was last written, one
//                                line of changes each, appended and flushed before the answer
//                                and folded into the list now and then and at each start;
//   "Bewerbungen.vorher.json"    the list as it stood before it was last written whole (one
//                                generation), which stands in for a list that cannot be read
//                                at all;
//   "Bewerbungen.offen.json"     the changes the page has sent and not seen answered yet,
//                                which the next start puts into the list.
// The store keeps the list it read or wrote last, so a change costs its own record's worth
// and not the list's; under the account's lock (account_lock.h) it looks whether another
// program wrote since, and reads only what is new.
namespace merovant::docs {

inline constexpr char applications_journal_file_name[] = "Bewerbungen.journal.jsonl";
inline constexpr char applications_previous_file_name[] = "Bewerbungen.vorher.json";
inline constexpr char applications_note_file_name[] = "Bewerbungen.offen.json";
// The store's own files beside the list.
inline constexpr std::array<std::string_view, 3> applications_side_files {
    applications_journal_file_name,
    applications_previous_file_name,
    applications_note_file_name,
};

// The page's text of changes: a JSON list of {"before": record or null, "after": record or
// null}. Failure names what is wrong with it, in German.
[[nodiscard]] std::expected<std::vector<ApplicationChange>, std::string> parse_application_changes(
    std::string_view text);

// Puts the changes into the active account's list, in order, each where the list still
// holds what the page saw (application_list.h). Calls from several threads and programs
// never write side by side: one writes, and the changes that come in meanwhile are written
// together by the next write, in the order of their calls. Each call returns once its
// changes are on disk and read back as written. A stored list that does not read is never
// written over: it is kept aside as every damaged record file, its readable records stay
// the list's (or, when none reads, the previous version's), and the answer is the note that
// names the kept file (nothing otherwise).
// Failures: "Speichern fehlgeschlagen: …", the busy account, the errors of the account's folder.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> save_application_changes(
    AppHandle const&, std::string_view changes);

// The list for the page, at its start: the changes of the journal and of the page's note are
// folded into the file first. A list kept aside as damaged fails the load with the note that
// names the kept file and says how many records could not be read; the list then holds the
// readable ones, which the next load gives. A list that reads is given as the file holds it,
// without a byte-order mark.
[[nodiscard]] std::expected<std::string, std::string> load_applications(AppHandle const&);

// The whole list as the page sends it, stored as sent: it takes the place of the list and of
// every change since. The list before, when it read, becomes the previous version; a blank
// text empties the list on purpose, and no previous version comes back in its place.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> save_applications(
    AppHandle const&, std::string_view text);

// Keeps the page's changes that wait for the store's answer in "Bewerbungen.offen.json" (an
// empty list removes it), so that a change survives the program's end even where the page's
// own storage is full. Failures: "Speichern fehlgeschlagen: …".
[[nodiscard]] std::expected<void, std::string> note_pending_changes(AppHandle const&, std::string_view changes);

// Runs `body` with no change of the applications list written beside it, under the
// account's lock, with the journal folded into "Bewerbungen.json" first: a reset that moves
// or removes the list's files.
void with_whole_applications(AppHandle const&, std::function<void(std::filesystem::path const& folder)> const& body);

// Forgets the list kept from the last write (tests; a file changed behind the store's back
// is noticed without it).
void forget_saved_applications();

}
