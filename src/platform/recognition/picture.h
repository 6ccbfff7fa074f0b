#pragma once

#include "platform/recognition/recognition_error.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>

struct Pix;

namespace merovant::platform::recognition {

// A picture for the recognition engine: a Leptonica image, owned.
class Picture {
public:
    // Decodes an image file held in memory (PNG, JPEG, TIFF, BMP and the other formats
    // Leptonica reads). The size is read from the header first, so an oversized picture is
    // refused before its pixels are allocated.
    [[nodiscard]] static std::expected<Picture, RecognitionError> decode(std::string_view bytes);
    // Copies 8-bit gray rows (`stride` bytes apart) into a new picture.
    [[nodiscard]] static std::expected<Picture, RecognitionError> from_gray(
        unsigned char const* rows, std::uint32_t width, std::uint32_t height, std::size_t stride, int resolution);

    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;
    ~Picture();

    std::uint32_t width() const;
    std::uint32_t height() const;
    // Dots per inch as the file states it, or 0 when it states none.
    int resolution() const;
    Pix* pix() const { return m_pix.get(); }

private:
    struct Destroy {
        void operator()(Pix*) const;
    };
    explicit Picture(Pix* pix)
        : m_pix(pix)
    {
    }
    std::unique_ptr<Pix, Destroy> m_pix;
};

}
