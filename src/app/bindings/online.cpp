/*
 * Command bodies for network services: fetching a job page, looking up a company, searching job
 * boards and relaying a request to an AI endpoint. Each builds its request from text arguments,
 * and a service's error message is copied into the answer unchanged.
 */
#include "app/bindings/bodies.h"

#include "app/bindings/answers.h"

#include "ai/relay.h"
#include "fetch/job_page.h"
#include "jobs/search.h"
#include "zefix/company.h"

namespace merovant::app::bodies {

Answer fetch_job_url(Arguments const& args) { return value_or_message(fetch::fetch_job_url(args.text("url"))); }

Answer check_company(Arguments const& args)
{
    // The user name and password arguments are passed to the lookup as given.
    auto hits = zefix::check_company(args.text("name"), args.text("user"), args.text("pass"));
    if (!hits)
        return std::unexpected(hits.error());
    return zefix::hits_to_json(*hits);
}

Answer search_jobs(Arguments const& args)
{
    // Every field of the request is a required argument, so a call missing any key fails in
    // decoding before the search starts.
    jobs::SearchRequest request;
    request.source = args.text("source");
    request.query = args.text("query");
    request.location = args.text("location");
    request.adzuna_id = args.text("adzunaId");
    request.adzuna_key = args.text("adzunaKey");
    request.jooble_key = args.text("joobleKey");
    request.rapidapi_key = args.text("rapidapiKey");
    request.careerjet_affid = args.text("careerjetAffid");
    request.page = args.u32("page");
    auto listings = jobs::search_jobs_online(request);
    if (!listings)
        return std::unexpected(listings.error());
    return jobs::listings_to_json(*listings);
}

Answer ai_post(Arguments const& args)
{
    // The headers arrive as a TextMap, in the order the decoder yielded the object's keys.
    auto result = ai::ai_post(args.text("url"), args.text_map("headers"), args.text("body"));
    if (!result)
        return std::unexpected(result.error());
    // The relay's result converts itself to JSON.
    return result->to_json();
}

}
