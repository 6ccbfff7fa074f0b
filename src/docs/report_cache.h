#pragma once

#include "core/json.h"
#include "platform/app_handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reports worked out from the account's stored texts (the certificate checks), kept in the
// application data folder beside the text cache, so that a start finds the report of a text
// that did not change instead of working it out again. A report is kept with a digest of
// the text it came from and the build of the program that made it; another text or another
// build works it out anew.
namespace merovant::docs {

// "merovant_<slug>_reports.json".
[[nodiscard]] std::string report_cache_file_name(std::string_view slug);

struct ReportRequest {
    // Which report: a family's prefix and the report's own name ("einzeln:Zeugnis A.pdf").
    std::string slot;
    // What the report is worked out from.
    std::string_view input;
    std::function<Json()> work_out;
    // Whether a kept report has the shape that work_out gives one.
    std::function<bool(Json const&)> is_sound;
};

// The reports asked for, in their order: each kept one whose input is unchanged, the others
// worked out and kept. Reports of the family that were not asked for are dropped, so the
// cache holds only the texts stored now. A cache that cannot be read or written, or that is
// damaged in any way (no JSON, a field missing or of another kind, a report of another
// shape), only costs the time to work the reports out, and what was damaged is replaced.
[[nodiscard]] std::vector<Json> cached_reports(
    AppHandle const&, std::string_view family, std::vector<ReportRequest> const& requests);

}
