#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Which lines of a plain text (a CV, a letter) a page break must not part: a heading from
// the first two lines of what it heads, and a closing formula from the signature under it.
namespace merovant::convert {

// A line that heads a section: one of the section names of a CV in German, French, Italian
// or English ("Sprachen", "Berufserfahrung:"), or a short line written wholly in capitals
// with at least one letter ("SPRACHEN").
[[nodiscard]] bool is_heading_line(std::string_view line);

// A line that closes a letter: a closing formula ("Freundliche Grüsse", "Meilleures
// salutations", "Cordiali saluti", "Kind regards"), alone or with a few words after it.
[[nodiscard]] bool is_closing_line(std::string_view line);

// For each line laid out from `pieces` (the text's lines, of which the n-th was wrapped into
// `line_counts[n]` lines), the index of the last laid-out line that must stand on the same
// page: a heading keeps its first two lines that are neither blank nor headings (and the
// blank lines and headings before them), a closing formula the first paragraph after it
// (the signature, with the blank lines before it). A run that these join is kept whole,
// unless it is longer than `page_lines`, which no page could hold: then each line stands
// alone. Every other line keeps only itself.
[[nodiscard]] std::vector<std::size_t> kept_with(
    std::vector<std::string_view> const& pieces, std::vector<std::size_t> const& line_counts, std::size_t page_lines);

}
