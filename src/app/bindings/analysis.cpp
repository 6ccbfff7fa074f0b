/*
 * Command bodies for the ATS analysis: each reads its text arguments, passes them to the ats
 * subsystem and answers with its JSON, with no failure path of its own.
 */
#include "app/bindings/bodies.h"

#include "ats/ad_employer.h"
#include "ats/analysis.h"
#include "ats/keywords.h"

namespace merovant::app::bodies {

Answer analyze_text(Arguments const& args)
{
    return ats::to_json(ats::analyze_cv_against_job(args.text("cv"), args.text("job")));
}

Answer extract_keywords(Arguments const& args) { return ats::to_json(ats::extract_keywords(args.text("job"))); }

// The employer the ad names, "" when it names none.
Answer extract_employer(Arguments const& args) { return Json(ats::employer_of_ad(args.text("job"))); }

}
