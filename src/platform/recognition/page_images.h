#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace merovant::platform::recognition {

// The pixels that the images drawn on each of the first `page_count` pages declare, read
// from the image dictionaries without decoding any image: every image XObject each time
// the page's content, a form it draws or an annotation's appearance paints it, with its
// soft mask or stencil mask, and every inline image. This is what rendering the page will
// decode, so a page can be refused before the renderer spends the time and memory.
//
// Counting a page stops once it passes `limit`: the count of such a page is some value
// above `limit`. The count fails closed: a page that this reader (qpdf) cannot count, because
// it cannot open the file, does not find the page, or meets damage in what the page draws
// that the renderer (poppler) may repair differently, counts as the largest value, over
// every limit. A damaged file may otherwise draw, for the renderer, an image that the reader
// never saw.
[[nodiscard]] std::vector<std::uint64_t> declared_image_pixels(
    std::string const& pdf_bytes, std::uint32_t page_count, std::uint64_t limit);

}
