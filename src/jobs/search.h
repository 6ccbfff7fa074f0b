#pragma once

#include "core/json.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

// Searches one of the job-search services (Adzuna, Jooble, JSearch, Careerjet or the
// Arbeitnow board) and maps its answer to listings for the job-search screen.
namespace merovant::jobs {

struct JobListing {
    std::string title;
    std::string company;
    std::string location;
    std::string url;
    std::string description;
    std::string source;

    Json to_json() const;
};

struct SearchRequest {
    std::string source;
    std::string query;
    std::string location;
    std::string adzuna_id;
    std::string adzuna_key;
    std::string jooble_key;
    std::string rapidapi_key;
    std::string careerjet_affid;
    std::uint32_t page = 1;
};

struct SearchOptions {
    // Each request of a search, the public-address lookup before Careerjet included.
    std::chrono::milliseconds request_timeout { std::chrono::seconds(30) };
};

[[nodiscard]] std::expected<std::vector<JobListing>, std::string> search_jobs_online(
    SearchRequest const&, SearchOptions const& = {});

[[nodiscard]] Json listings_to_json(std::vector<JobListing> const&);

// Drops markup, then decodes the few references that the services leave in their texts.
[[nodiscard]] std::string clean_listing_text(std::string_view);

// Percent-encodes every UTF-8 byte but ASCII letters, digits and "-._~"; a blank is "%20".
[[nodiscard]] std::string url_encode(std::string_view);

}
