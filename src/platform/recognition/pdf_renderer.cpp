#include "platform/recognition/pdf_renderer.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <climits>
#include <cmath>
#include <mutex>
#include <string_view>

namespace merovant::platform::recognition {

namespace {

void ignore_poppler_message(std::string const&, void*) { }

// Poppler reports every repair of a damaged file on standard error; a failure reaches the
// caller as a value instead.
void silence_poppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(ignore_poppler_message, nullptr); });
}

// How far from each end of the file the header and the end marker are looked for; writers
// may put a little garbage before the header or after the marker.
constexpr std::size_t marker_window = 1024;

bool has_pdf_header(std::string_view bytes)
{
    return bytes.substr(0, marker_window).find("%PDF-") != std::string_view::npos;
}

bool has_end_marker(std::string_view bytes)
{
    auto const start = bytes.size() > marker_window ? bytes.size() - marker_window : 0;
    return bytes.substr(start).find("%%EOF") != std::string_view::npos;
}

}

std::uint32_t doubled_pixel_count(float size)
{
    float const doubled = size * 2.0f;
    if (std::isnan(doubled) || doubled <= 0.0f)
        return 0;
    if (doubled >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(doubled);
}

PdfRenderer::PdfRenderer(PdfBytes bytes)
    : m_bytes(std::move(bytes))
{
}

PdfRenderer::~PdfRenderer() = default;

std::expected<std::unique_ptr<PdfRenderer>, RecognitionError> PdfRenderer::load(PdfBytes bytes)
{
    silence_poppler();
    if (!bytes || bytes->size() > static_cast<std::size_t>(INT_MAX))
        return std::unexpected(error_for(Failure::NotAPdf));
    std::unique_ptr<PdfRenderer> renderer(new PdfRenderer(std::move(bytes)));
    // Poppler reads the bytes in place for the life of the document.
    auto const& held = *renderer->m_bytes;
    if (!has_pdf_header(held))
        return std::unexpected(error_for(Failure::NotAPdf));
    renderer->m_document.reset(poppler::document::load_from_raw_data(held.data(), static_cast<int>(held.size())));
    if (!renderer->m_document)
        return std::unexpected(error_for(has_end_marker(held) ? Failure::NotAPdf : Failure::PdfTruncated));
    // Touching the pages of a document that still needs its password crashes Poppler, so
    // the lock is checked before anything else.
    if (renderer->m_document->is_locked())
        return std::unexpected(error_for(Failure::PdfLocked));
    return renderer;
}

std::uint32_t PdfRenderer::page_count() const
{
    int const count = m_document->pages();
    return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

std::expected<PageSize, RecognitionError> PdfRenderer::page_size(std::uint32_t index) const
{
    std::unique_ptr<poppler::page> page(m_document->create_page(static_cast<int>(index)));
    if (!page)
        return std::unexpected(error_for(Failure::PageUnreadable));
    auto const box = page->page_rect(poppler::crop_box);
    // Points are 1/72 inch; device-independent pixels 1/96.
    PageSize size { static_cast<float>(box.width() * 96.0 / 72.0), static_cast<float>(box.height() * 96.0 / 72.0) };
    auto const orientation = page->orientation();
    if (orientation == poppler::page::landscape || orientation == poppler::page::seascape)
        std::swap(size.width, size.height);
    return size;
}

std::expected<Picture, RecognitionError> PdfRenderer::render_page(
    std::uint32_t index, std::uint32_t width, std::uint32_t height, int resolution) const
{
    if (width == 0 || height == 0 || width > maximum_picture_side || height > maximum_picture_side)
        return std::unexpected(error_for(Failure::ImageTooLarge));
    std::unique_ptr<poppler::page> page(m_document->create_page(static_cast<int>(index)));
    if (!page)
        return std::unexpected(error_for(Failure::PageUnreadable));
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    auto const image = renderer.render_page(
        page.get(), resolution, resolution, 0, 0, static_cast<int>(width), static_cast<int>(height));
    if (!image.is_valid() || image.format() != poppler::image::format_gray8)
        return std::unexpected(error_for(Failure::PageRenderFailed));
    return Picture::from_gray(reinterpret_cast<unsigned char const*>(image.const_data()),
        static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height()),
        static_cast<std::size_t>(image.bytes_per_row()), resolution);
}

}
