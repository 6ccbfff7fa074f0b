#include "app/bindings/bodies.h"

#include "ats/analysis.h"
#include "ats/keywords.h"

namespace merovant::app::bodies {

Answer analyze_text(Arguments const& args)
{
    return ats::to_json(ats::analyze_cv_against_job(args.text("cv"), args.text("job")));
}

Answer extract_keywords(Arguments const& args) { return ats::to_json(ats::extract_keywords(args.text("job"))); }

}
