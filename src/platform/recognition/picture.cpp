/*
 * Makes owned Leptonica images for recognition, either by decoding a file held in memory or by
 * copying rows of 8-bit gray pixels. Both paths first silence Leptonica's messages once per
 * process, then check each side against maximum_picture_side before pixels are allocated. The new
 * Pix then goes to a Picture, whose deleter frees it with pixDestroy.
 */
#include "platform/recognition/picture.h"

#include <leptonica/allheaders.h>

#include <cstring>
#include <mutex>

namespace merovant::platform::recognition {

namespace {

// Leptonica reports every refused file on standard error; the failure reaches the caller
// as a value, so the report is only noise.
void silence_leptonica()
{
    static std::once_flag once;
    std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

}

void Picture::Destroy::operator()(Pix* pix) const { pixDestroy(&pix); }

Picture::~Picture() = default;

std::expected<Picture, RecognitionError> Picture::decode(std::string_view bytes)
{
    silence_leptonica();
    if (bytes.empty())
        return std::unexpected(error_for(Failure::NotAnImage));
    auto const* data = reinterpret_cast<l_uint8 const*>(bytes.data());
    l_int32 format = 0, width = 0, height = 0, bits_per_sample = 0, samples_per_pixel = 0, colour_map = 0;
    // Only the header is parsed here, so the side checks below can refuse an oversized file before
    // pixReadMem allocates its pixels.
    if (pixReadHeaderMem(
            data, bytes.size(), &format, &width, &height, &bits_per_sample, &samples_per_pixel, &colour_map)
        != 0)
        return std::unexpected(error_for(Failure::NotAnImage));
    // A zero or negative side would become a huge unsigned value in the casts below, so it is
    // refused first.
    if (width <= 0 || height <= 0)
        return std::unexpected(error_for(Failure::NotAnImage));
    if (static_cast<std::uint32_t>(width) > maximum_picture_side
        || static_cast<std::uint32_t>(height) > maximum_picture_side)
        return std::unexpected(error_for(Failure::ImageTooLarge));
    Pix* pix = pixReadMem(data, bytes.size());
    if (!pix)
        return std::unexpected(error_for(Failure::NotAnImage));
    return Picture(pix);
}

std::expected<Picture, RecognitionError> Picture::from_gray(
    unsigned char const* rows, std::uint32_t width, std::uint32_t height, std::size_t stride, int resolution)
{
    silence_leptonica();
    if (width == 0 || height == 0 || width > maximum_picture_side || height > maximum_picture_side)
        return std::unexpected(error_for(Failure::ImageTooLarge));
    // Leptonica pads each row to whole 32-bit words, so rows are addressed through pixGetWpl: a
    // width of 10 gives 3 words per line.
    Pix* pix = pixCreate(static_cast<l_int32>(width), static_cast<l_int32>(height), 8);
    if (!pix)
        return std::unexpected(error_for(Failure::NoResult));
    l_uint32* destination = pixGetData(pix);
    l_int32 const words_per_line = pixGetWpl(pix);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The stride may exceed the width, so only the first width bytes of each source row are
        // copied.
        unsigned char const* source = rows + y * stride;
        l_uint32* line = destination + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_per_line);
        // SET_DATA_BYTE follows Leptonica's byte order within a word, which is why bytes are set
        // one at a time rather than copied in a block.
        for (std::uint32_t x = 0; x < width; ++x)
            SET_DATA_BYTE(line, x, source[x]);
    }
    // The same value goes to both axes; resolution() reads only the horizontal one.
    pixSetResolution(pix, resolution, resolution);
    return Picture(pix);
}

std::uint32_t Picture::width() const { return static_cast<std::uint32_t>(pixGetWidth(m_pix.get())); }

std::uint32_t Picture::height() const { return static_cast<std::uint32_t>(pixGetHeight(m_pix.get())); }

int Picture::resolution() const { return pixGetXRes(m_pix.get()); }

}
