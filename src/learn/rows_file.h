#pragma once

#include "learn/training.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::learn {

// Rows written by hand, one a line: the label, a tab, the group, a tab, the tag, a tab, and
// the tokens apart by blanks. Empty lines and lines that begin with "#" are passed over.
//
//     offer<TAB>ad-7<TAB>de<TAB>wir bieten fünf wochen ferien
[[nodiscard]] std::expected<std::vector<TrainingRow>, std::string> parse_rows(std::string_view text);
[[nodiscard]] std::expected<std::vector<TrainingRow>, std::string> read_rows_file(std::filesystem::path const&);

}
