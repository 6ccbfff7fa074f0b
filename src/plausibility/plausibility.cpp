#include "plausibility/plausibility.h"

namespace merovant::plausibility {

Json to_json(PlausibilityIssue const& issue)
{
    Json out = Json::object();
    out["severity"] = issue.severity;
    out["message"] = issue.message;
    return out;
}

Json to_json(PlausibilityReport const& report)
{
    Json out = Json::object();
    out["score"] = report.score;
    out["tier"] = report.tier;
    Json issues = Json::array();
    for (auto const& issue : report.issues)
        issues.push_back(to_json(issue));
    out["issues"] = std::move(issues);
    return out;
}

PlausibilityReport check_plausibility(std::string_view, std::int64_t) { return {}; }

PlausibilityReport check_plausibility(std::string_view cv) { return check_plausibility(cv, 0); }

}
