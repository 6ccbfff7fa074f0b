#pragma once

#include "ats/ad_reading.h"

#include <string_view>

// What an ad names besides the job: its employer, its places and its people. None of them
// is a skill, and none counts as covered because a CV happens to name it too.
namespace merovant::ats {

struct AdNames {
    // Keys of the words of employer names, place names and persons' names.
    KeySet names;
    // Keys of the places among them, for the rule that a capitalised word before a place
    // belongs to a name ("Spital Baden").
    KeySet places;
};

[[nodiscard]] AdNames names_in_ad(std::string_view job);

// The line holds a workload ("80–100 %") or a gender form ("(m/w/d)", "/in", "·e",
// "Kauffrau / Kaufmann"): it names a position.
[[nodiscard]] bool names_position(std::string_view line);

}
