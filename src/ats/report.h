#pragma once

#include "ats/format_warnings.h"
#include "ats/keywords.h"
#include "core/json.h"
#include "plausibility/plausibility.h"

#include <cstdint>
#include <string>
#include <vector>

namespace merovant::ats {

// The keyword analysis of a CV against a job ad, as the page and the console program show it.
struct AtsReport {
    // Weighted share of the ad's keywords that the CV covers, in percent.
    std::uint32_t score = 0;
    // The same over the required keywords; equal to `score` when the ad has none.
    std::uint32_t required_score = 0;
    std::vector<KeywordHit> present;
    std::vector<KeywordHit> implicit;
    std::vector<KeywordHit> missing;
    std::vector<FormatWarning> format_warnings;
    plausibility::PlausibilityReport plausibility;
    std::vector<std::string> requested_documents;
    std::string job_title;
    bool title_in_cv = false;
    // Terms of present keywords that the CV mentions only in its last 40 percent.
    std::vector<std::string> outdated;
    std::string summary;
};

// One object with all twelve keys in field order; the caller chooses compact or indented.
[[nodiscard]] Json to_json(AtsReport const&);

}
