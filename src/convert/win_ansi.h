#pragma once

#include <string>
#include <string_view>

namespace merovant::convert {

// Encodes UTF-8 text in WinAnsiEncoding, the one-byte encoding of the standard PDF fonts.
// A character outside the table is replaced by its nearest form where one exists ("Č" by
// "C", "→" by "->", a no-break space by a space, a list bullet by "•"); one without any
// form, and every control character, is left out.
[[nodiscard]] std::string encode_win_ansi(std::string_view utf8);

}
