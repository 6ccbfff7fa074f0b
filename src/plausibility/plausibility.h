#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::plausibility {

struct PlausibilityIssue {
    std::string severity;
    std::string message;
};

struct PlausibilityReport {
    std::uint32_t score = 0;
    std::string tier;
    std::vector<PlausibilityIssue> issues;
};

[[nodiscard]] Json to_json(PlausibilityReport const&);
[[nodiscard]] Json to_json(PlausibilityIssue const&);

// Checks a CV text for dates and ages that cannot be right. Reads the UTC clock once.
[[nodiscard]] PlausibilityReport check_plausibility(std::string_view cv);

// The same against a given time, so the result does not depend on when it runs.
[[nodiscard]] PlausibilityReport check_plausibility(std::string_view cv, std::int64_t now_unix_seconds);

// The regular expressions that the checks compile, for the test that each compiles.
[[nodiscard]] std::vector<std::string_view> plausibility_pattern_sources();

}
