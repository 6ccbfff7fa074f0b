#pragma once

#include "platform/recognition/picture.h"
#include "platform/recognition/recognition_error.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace poppler {
class document;
}

namespace merovant::platform::recognition {

// A page's size in device-independent pixels (1/96 inch), as it is shown: a page turned
// by a quarter has its width and height swapped.
struct PageSize {
    float width = 0;
    float height = 0;
};

// The bytes of a PDF file, shared by every renderer that reads it.
using PdfBytes = std::shared_ptr<std::string const>;

// A PDF loaded from memory for rendering. It keeps the file's bytes, so no file stays open.
// One renderer serves one thread; threads that render pages of the same file each load a
// renderer of their own over the shared bytes.
class PdfRenderer {
public:
    // Opens without a password. Failures: not a PDF or damaged, cut off before its end, or
    // encrypted with a password needed for opening.
    [[nodiscard]] static std::expected<std::unique_ptr<PdfRenderer>, RecognitionError> load(PdfBytes);
    ~PdfRenderer();
    PdfRenderer(PdfRenderer const&) = delete;
    PdfRenderer& operator=(PdfRenderer const&) = delete;

    std::uint32_t page_count() const;
    [[nodiscard]] std::expected<PageSize, RecognitionError> page_size(std::uint32_t index) const;
    // Renders the page in 8-bit gray at `resolution` dots per inch, cut or padded to exactly
    // width × height pixels. Sizes beyond the picture limit are refused.
    [[nodiscard]] std::expected<Picture, RecognitionError> render_page(
        std::uint32_t index, std::uint32_t width, std::uint32_t height, int resolution) const;

private:
    explicit PdfRenderer(PdfBytes);
    PdfBytes m_bytes;
    std::unique_ptr<poppler::document> m_document;
};

// Doubles a size in device-independent pixels into a pixel count: the fraction is cut off,
// a negative or not-a-number value gives 0 and a value beyond 32 bits 4294967295.
[[nodiscard]] std::uint32_t doubled_pixel_count(float size);

}
