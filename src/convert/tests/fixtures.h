#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Test files made at test time: pictures with text, scan-like PDFs and PDFs with images.
namespace merovant::convert::testing {

// A white PNG with black lines of text in DejaVu Sans, `font_size` pixels high, stating
// `resolution` dots per inch.
void write_text_png(std::filesystem::path const&, std::vector<std::string> const& lines, int width, int height,
    double font_size = 40, int resolution = 300);

// The page rendered in gray at `resolution` and encoded as JPEG, as a scanner delivers it.
struct Jpeg {
    std::string bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
Jpeg scan_pdf_page(std::filesystem::path const& pdf, int page_index, int resolution);

// One A4 page: a text layer of Helvetica lines, a full-page scanned image, both or neither.
struct PageSpec {
    std::vector<std::string> text_lines;
    std::optional<Jpeg> scan;
    // Width and height in points; A4 when not given.
    std::optional<std::pair<double, double>> size = std::nullopt;
};
void write_pdf(std::filesystem::path const&, std::vector<PageSpec> const& pages);

// An image object for the photo rules. The bytes are `byte_count` filler bytes: only the
// dictionary and the stored size matter.
struct ImageObject {
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    std::size_t byte_count = 0;
    std::vector<std::string> filters { "/DCTDecode" };
    bool filter_as_array = false;
    bool width_as_reference = false;
    bool subtype_as_reference = false;
    bool width_as_real = false;
    char filler = 'x';
};
// A one-page PDF whose image objects get object numbers in the order given.
void write_pdf_with_images(std::filesystem::path const&, std::vector<ImageObject> const& images);

// Levenshtein distance over code points divided by the length of `expected`, after runs of
// white space are made single spaces in both.
double character_error_rate(std::string const& expected, std::string const& recognised);

}
