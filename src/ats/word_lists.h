#pragma once

#include <span>
#include <string_view>

// The fixed vocabulary of the keyword analysis, all in folded form (lower case, umlauts
// and "ß" spelled out). The tables live in word_lists.cpp, which scripts/generate-word-lists
// writes; entries that a list names twice are stored once.
namespace merovant::ats::word_lists {

// A multi-word skill counted as one keyword, and how it is shown.
struct PhraseRow {
    std::string_view folded;
    std::string_view display;
};

// Words that always count as skills.
std::span<std::string_view const> skill_keywords();
// Words that never become keywords.
std::span<std::string_view const> stop_words();
std::span<std::string_view const> place_names();
std::span<std::string_view const> first_names();
// Legal forms of companies; a word next to one belongs to a company name.
std::span<std::string_view const> company_forms();
// Substrings of a short line that open the requirements section of an ad.
std::span<std::string_view const> requirement_headings();
// Substrings of a short line that close it.
std::span<std::string_view const> other_section_headings();
// Substrings that make a line optional, whatever the section.
std::span<std::string_view const> optional_markers();
// Substrings that make a line required outside the requirements section.
std::span<std::string_view const> requirement_markers();
// Line starts that never give a job title.
std::span<std::string_view const> job_title_skip_prefixes();
// Multi-word skills, in the order in which they are counted.
std::span<PhraseRow const> phrase_table();
// Groups of words that stand for the same thing; the index is the group number.
std::span<std::span<std::string_view const> const> related_term_groups();

}
