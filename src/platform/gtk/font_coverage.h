#pragma once

#include <string>
#include <string_view>
#include <vector>

// What no installed font can draw: a print of the page (and a document the program writes
// through fontconfig) would show such a character as an empty box or leave it out. The page
// asks before it prints (`plugin:print|missing_glyphs`).
namespace merovant::platform::gtk {

// The distinct characters of `text`, in the order they first stand, that no font known to
// fontconfig holds. Characters that draw no glyph of their own (white space, controls,
// joiners, variation selectors and the other default-ignorable ones) are never missing.
[[nodiscard]] std::vector<std::string> characters_without_font(std::string_view text);

}
