#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

// Cutting pages out of a PDF with the PDF object reader and writer.
namespace merovant::docs {

inline constexpr char pdf_load_failed[] = "PDF laden: ";
inline constexpr char pdf_save_failed[] = "PDF speichern: ";

// The bytes of a complete PDF that holds only the given pages of the source (1-based, in
// the source's order); every other page is removed, and objects that nothing refers to
// any more are left out, so a part does not carry the images of the pages it lost.
// Failures: "PDF laden: …" when the source cannot be opened or parsed or holds none of the
// pages, "PDF speichern: …"
// when the writer fails.
[[nodiscard]] std::expected<std::string, std::string> pdf_with_pages(
    std::filesystem::path const& source, std::span<std::size_t const> pages_to_keep);

}
