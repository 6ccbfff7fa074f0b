#pragma once

#include "core/json.h"
#include "core/regex.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Turns the HTML source of a job-ad page into readable text: the structured job posting
// of a JSON-LD block when the page has one, else the visible text of the whole page.
namespace merovant::fetch {

// Plain text with single line feeds, one blank between words, at most one empty line in
// a row and no white space at either end; every character reference (named, decimal or
// hexadecimal) read once.
[[nodiscard]] std::string html_to_text(std::string_view html);

// The visible text of a page: scripts, styles, noscript and svg blocks removed first, then
// the page's navigation, banner and footer, and its title when the first heading repeats it.
[[nodiscard]] std::string page_text_from_html(std::string_view html);

// Title, employer and place of the first JobPosting in a JSON-LD block, an empty line and
// its description as text (a description whose HTML was escaped once more read as HTML).
[[nodiscard]] std::optional<std::string> extract_job_posting_ld_json(std::string_view html);

// The JobPosting object inside a parsed JSON-LD value (the value itself, an "@graph"
// element or an array element, depth first).
[[nodiscard]] Json const* find_job_posting(Json const&);

struct PatternSource {
    std::string_view pattern;
    regex::Options options;
};

// Every regular expression of the extraction, for the test that they all compile.
[[nodiscard]] std::span<PatternSource const> ad_text_patterns();

}
