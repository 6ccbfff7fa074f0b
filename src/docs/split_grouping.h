#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a collective scan is cut into its documents: a page whose head names a kind of
// certificate starts a new document, every other page continues the one before it.
namespace merovant::docs {

// Only the head of a page decides, because a certificate's title stands at its top and the
// body of a certificate often mentions other certificates.
inline constexpr std::size_t page_head_length = 350;

// The first 350 code points of a page text, lower-cased, with "ä", "ö", "ü" and "ß" spelled
// "ae", "oe", "ue" and "ss".
[[nodiscard]] std::string normalised_page_head(std::string_view page_text);

// True when the normalised head holds one of the words that open a new document.
[[nodiscard]] bool head_starts_document(std::string_view normalised_head);

// The pages of each recognised document, 1-based and ascending. The first page always
// opens a group; an empty list of texts gives no group.
[[nodiscard]] std::vector<std::vector<std::size_t>> group_pages(std::vector<std::string> const& page_texts);

// The label of a part, from the normalised head of its first page ("Dokument" when no
// certificate word is found).
[[nodiscard]] std::string part_label(std::string_view normalised_head);

// The file name of the n-th part (counted from 1): "<stem> — Teil <n> - <label>.pdf",
// tidied, without a leading "_". A source name without a stem that is valid text gives the
// stem "Dokument".
[[nodiscard]] std::string part_file_name(std::string_view source_name, std::size_t part_number, std::string_view label);

// The texts of a group's pages in page order, separated by a blank line.
[[nodiscard]] std::string part_text(std::vector<std::string> const& page_texts, std::vector<std::size_t> const& pages);

}
