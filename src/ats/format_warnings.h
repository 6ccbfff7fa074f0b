#pragma once

#include "core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace merovant::ats {

// A hint that a CV's layout or wording may trip up an applicant tracking system.
struct FormatWarning {
    std::string code;
    std::string severity;
    std::string message;
};

[[nodiscard]] Json to_json(FormatWarning const&);

// The format warnings for a CV text, in a fixed order.
[[nodiscard]] std::vector<FormatWarning> check_cv_format(std::string_view cv);

// The regular expressions that `check_cv_format` compiles, for the test that each compiles.
[[nodiscard]] std::vector<std::string_view> format_warning_pattern_sources();

}
