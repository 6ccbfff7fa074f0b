#pragma once

#include <string>
#include <string_view>

namespace merovant::docs {

// The name a generated file takes when its title leaves nothing to name it by.
inline constexpr char untitled_file_name[] = "Dokument";

// The text without white space and full stops at either end, both taken off together until
// neither is left: a name ending in a dot or a blank cannot be opened on Windows, and one
// beginning with a dot is hidden. Inner white space and dots stay.
[[nodiscard]] std::string_view without_blanks_and_dots_at_ends(std::string_view text);

// The file-name part of a title: the characters Windows forbids in file names, and TAB,
// LF and CR, become "-", the direction controls are left out, then
// `without_blanks_and_dots_at_ends`. Inner white space stays. Empty when the title holds
// nothing else; the caller then names the file `untitled_file_name`.
[[nodiscard]] std::string file_name_from_title(std::string_view title);

// The text without the controls that change the direction of what follows them (U+202A to
// U+202E, U+2066 to U+2069): in a file name they show "<U+202E>FDP.txt" as "txt.PDF", so no
// stored name keeps them.
[[nodiscard]] std::string without_direction_controls(std::string_view text);

// "Name (2).txt" for "Name.txt" and 2: the number before the extension (after the last
// dot, unless the name begins with it), or at the end of a name without one.
[[nodiscard]] std::string numbered_file_name(std::string_view name, int number);

// True when a text holds a NUL character, which no file name may hold: the system would
// cut the name there and reach another file.
[[nodiscard]] bool contains_nul(std::string_view text);

// True when a text holds a control character (general category Cc: U+0000 to U+001F and
// U+007F to U+009F). No stored name may hold one: the system cuts a name at NUL, and the
// others make names that cannot be shown or typed.
[[nodiscard]] bool holds_control_character(std::string_view text);

// The text as a name can be shown on one line: every line break (LF, CR, VT, FF, NEL)
// becomes "⏎", every other control character U+FFFD, and the direction controls are left
// out; valid UTF-8 in, valid UTF-8 out.
[[nodiscard]] std::string with_visible_controls(std::string_view text);

// A name for a document without the leading "_" that marks the store's own files: each
// "_" at the start is removed and the rest tidied again with `tidy` (which may bring
// another "_" to the front), until the name no longer begins with one.
[[nodiscard]] std::string without_reserved_prefix(std::string name, std::string (*tidy)(std::string_view));

// True when the lower-cased name ends with ".pdf".
[[nodiscard]] bool has_pdf_extension(std::string_view name);

}
