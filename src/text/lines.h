#pragma once

#include <string_view>
#include <vector>

namespace merovant::text {

// The lines of a text, each without its line feed and without one carriage return before
// it; a text without line feeds is one line, and a final line feed leaves an empty last line.
[[nodiscard]] std::vector<std::string_view> split_lines(std::string_view text);

}
