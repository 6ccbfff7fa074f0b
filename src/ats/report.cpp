/*
 * Turns an AtsReport into one JSON object whose keys follow the struct's field order; the keyword
 * lists, format warnings and plausibility report each go through their own to_json.
 */
#include "ats/report.h"

namespace merovant::ats {

namespace {

// Copies the strings into a JSON array in their order; an empty list gives an empty array, not
// null.
Json strings(std::vector<std::string> const& texts)
{
    Json array = Json::array();
    for (auto const& text : texts)
        array.push_back(text);
    return array;
}

}

Json to_json(AtsReport const& report)
{
    Json object = Json::object();
    object["score"] = report.score;
    object["required_score"] = report.required_score;
    object["present"] = to_json(report.present);
    object["implicit"] = to_json(report.implicit);
    object["missing"] = to_json(report.missing);
    // Empty warnings still give an empty array under "format_warnings".
    Json warnings = Json::array();
    for (auto const& warning : report.format_warnings)
        warnings.push_back(to_json(warning));
    object["format_warnings"] = std::move(warnings);
    object["plausibility"] = plausibility::to_json(report.plausibility);
    object["requested_documents"] = strings(report.requested_documents);
    object["job_title"] = report.job_title;
    object["title_in_cv"] = report.title_in_cv;
    object["outdated"] = strings(report.outdated);
    object["summary"] = report.summary;
    return object;
}

}
