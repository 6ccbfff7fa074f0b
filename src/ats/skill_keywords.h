#pragma once

#include <optional>
#include <string_view>
#include <unordered_set>

namespace merovant::ats {

// Folded words that name skills, tools, trades and qualifications. The views point into
// constant tables, so the set may outlive nothing but the program.
using SkillKeywordSet = std::unordered_set<std::string_view>;

// A fresh set for one analysis.
[[nodiscard]] SkillKeywordSet build_skill_keyword_set();

// The canonical form ("ce", "be", "de", "c1e" or "d1e") of a folded written form of a
// driving-permit category with trailer, so that "C/E" in an ad and "CE" in a CV agree.
[[nodiscard]] std::optional<std::string_view> canonical_driving_category(std::string_view folded_word);

}
