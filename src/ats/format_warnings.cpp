#include "ats/format_warnings.h"

namespace merovant::ats {

Json to_json(FormatWarning const& warning)
{
    Json out = Json::object();
    out["code"] = warning.code;
    out["severity"] = warning.severity;
    out["message"] = warning.message;
    return out;
}

std::vector<FormatWarning> check_cv_format(std::string_view) { return {}; }

}
