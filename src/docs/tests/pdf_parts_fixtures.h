#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace merovant::docs::testing {

// Writes an A4 PDF with one page per text; the lines of each text (split at "\n") are set
// in 20-point Helvetica, large enough for text recognition. Texts are ASCII.
void write_pages_pdf(std::filesystem::path const&, std::vector<std::string> const& page_texts);

// The text layer of each page of a PDF, read with poppler; empty when it cannot be opened.
std::vector<std::string> pdf_page_texts(std::filesystem::path const&);

// The document title of a PDF's information dictionary, read with poppler.
std::string pdf_title(std::filesystem::path const&);
// An entry of the document information ("Title", "Author"), empty when there is none.
std::string pdf_info(std::filesystem::path const&, std::string const& key);

}
