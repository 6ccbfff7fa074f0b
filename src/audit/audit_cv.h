#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The offline CV audit: fourteen fixed checks of what a good Swiss CV holds, with German
// findings and a score out of 100.
namespace merovant::audit {

struct AuditFinding {
    // "ok", "warn" or "bad".
    std::string_view level;
    std::string text;
};

struct CvAuditReport {
    std::uint8_t score = 0;
    // "leer", "ausbaufähig", "solide" or "stark".
    std::string_view grade;
    std::uint64_t words = 0;
    std::vector<AuditFinding> findings;
};

// Never fails; a text of fewer than 20 words yields the "leer" report.
[[nodiscard]] CvAuditReport audit_cv(std::string_view text);

[[nodiscard]] Json to_json(CvAuditReport const&);

}
