#pragma once

#include "ats/report.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace merovant::ats {

// Compares a CV with a job ad the way an applicant-tracking system reads them. Any two
// texts, empty ones included, give a complete report. Reads the UTC clock once, for the
// plausibility checks.
[[nodiscard]] AtsReport analyze_cv_against_job(std::string_view cv, std::string_view job);

// The same against a given time, so that the result does not depend on when it runs.
[[nodiscard]] AtsReport analyze_cv_against_job(
    std::string_view cv, std::string_view job, std::int64_t now_unix_seconds);

// The job title of an ad: the first short line that is no heading, company line or
// sentence, without its gender note and workload; empty when no line qualifies.
[[nodiscard]] std::string detect_job_title(std::string_view job);

}
