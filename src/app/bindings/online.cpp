#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer fetch_job_url(Arguments const&) { return not_yet_available("fetch_job_url"); }

Answer check_company(Arguments const&) { return not_yet_available("check_company"); }

Answer search_jobs(Arguments const&) { return not_yet_available("search_jobs"); }

Answer ai_post(Arguments const&) { return not_yet_available("ai_post"); }

}
