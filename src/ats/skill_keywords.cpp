/*
 * Builds the keyword set from the constant word lists, and maps the written forms of trailer
 * driving categories onto one canonical spelling. The two functions share no state. Each call to
 * build_skill_keyword_set returns its own set.
 */
#include "ats/skill_keywords.h"

#include "ats/word_lists.h"

#include <array>
#include <utility>

namespace merovant::ats {

SkillKeywordSet build_skill_keyword_set()
{
    auto const entries = word_lists::skill_keywords();
    SkillKeywordSet set(entries.size() * 2);
    set.insert(entries.begin(), entries.end());
    return set;
}

std::optional<std::string_view> canonical_driving_category(std::string_view folded_word)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> written_forms { {
        { "ce", "ce" },
        { "c/e", "ce" },
        { "cze", "ce" },
        { "c/ce", "ce" },
        { "be", "be" },
        { "b/e", "be" },
        { "b/be", "be" },
        { "de", "de" },
        { "d/e", "de" },
        { "d/de", "de" },
        { "c1e", "c1e" },
        { "c1/e", "c1e" },
        { "d1e", "d1e" },
        { "d1/e", "d1e" },
    } };
    // Every table entry is two to four characters long, so a word of any other length skips the
    // scan.
    if (folded_word.size() < 2 || folded_word.size() > 4)
        return std::nullopt;
    for (auto const& [written, canonical] : written_forms) {
        if (written == folded_word)
            return canonical;
    }
    return std::nullopt;
}

}
