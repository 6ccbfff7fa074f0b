#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::ats {

// One keyword of a job ad that an applicant-tracking system would look for in a CV.
struct KeywordHit {
    // As shown: the surface of its first occurrence, or the display form of a phrase.
    std::string term;
    // The folded form under which it was counted; every comparison with a CV uses it.
    std::string norm;
    float weight = 0.0f;
    bool required = false;
    // "skill", "tool" or "term".
    std::string category;
    std::uint32_t count = 0;
};

// {"term", "norm", "weight", "required", "category", "count"} in this order.
[[nodiscard]] Json to_json(KeywordHit const&);
[[nodiscard]] Json to_json(std::vector<KeywordHit> const&);

// Whether `a` ranks before `b`: required first, then the higher weight, the higher count,
// and the lower-cased term in byte order.
[[nodiscard]] bool keyword_hit_order(KeywordHit const& a, KeywordHit const& b);

// At most this many keywords come out of one ad.
constexpr std::size_t maximum_keywords = 40;

// The ranked keywords of a job ad, near-duplicates merged. Any text gives a list.
[[nodiscard]] std::vector<KeywordHit> extract_keywords(std::string_view job);

class AdText;
// The same of an ad read into its parts (ad_parts.h).
[[nodiscard]] std::vector<KeywordHit> extract_keywords(AdText const& ad);

}
