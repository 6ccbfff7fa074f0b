#include "convert/recognition.h"

#include "core/files.h"
#include "core/unicode.h"
#include "platform/recognition/pdf_renderer.h"
#include "platform/recognition/picture.h"
#include "platform/recognition/recognition_engine.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace merovant::convert {

namespace recognition = platform::recognition;

namespace {

// Whole files are held in memory for a job; beyond this a file is refused before it is read.
constexpr std::uintmax_t maximum_input_size = 200ull * 1024 * 1024;

// Device-independent pixels are 1/96 inch and pages are rendered at twice that.
constexpr int rendering_resolution = 192;

std::expected<std::string, std::string> read_input(std::string const& path)
{
    auto bytes = files::read_all_limited(path, maximum_input_size, "Die Datei ist grösser als 200 MiB");
    if (!bytes)
        return std::unexpected("Datei nicht lesbar: " + bytes.error());
    return bytes;
}

std::expected<std::unique_ptr<recognition::PdfRenderer>, std::string> open_pdf(std::string const& path)
{
    auto bytes = read_input(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto renderer = recognition::PdfRenderer::load(std::move(*bytes));
    if (!renderer)
        return std::unexpected(recognition::ocr_error_text(renderer.error()));
    return std::move(*renderer);
}

// The text of one page, or nothing when its recognition failed; a failure to get or render
// the page ends the whole job with its message.
using PageOutcome = std::expected<std::optional<std::string>, std::string>;

PageOutcome recognize_pdf_page(
    recognition::PdfRenderer const& document, std::uint32_t index, recognition::RecognitionEngine& engine)
{
    auto size = document.page_size(index);
    if (!size)
        return std::unexpected(recognition::ocr_error_text(size.error()));
    auto const width = recognition::doubled_pixel_count(size->width);
    auto const height = recognition::doubled_pixel_count(size->height);
    // A page too large for the engine, or without area, is a failed recognition of that
    // page, not of the document.
    if (width == 0 || height == 0 || width > recognition::maximum_picture_side
        || height > recognition::maximum_picture_side)
        return std::optional<std::string>();
    auto picture = document.render_page(index, width, height, rendering_resolution);
    if (!picture)
        return std::unexpected(recognition::ocr_error_text(picture.error()));
    auto text = engine.recognize(*picture);
    if (!text)
        return std::optional<std::string>();
    return std::optional<std::string>(std::move(*text));
}

// Runs the pages 1 to min(max(1, limit), page count) through recognition, handing each
// page's outcome to `take`.
template<typename Take>
std::expected<void, std::string> recognize_pages(std::string const& path, std::uint32_t page_limit, Take&& take)
{
    auto document = open_pdf(path);
    if (!document)
        return std::unexpected(std::move(document.error()));
    auto engine = recognition::RecognitionEngine::create();
    if (!engine)
        return std::unexpected(std::move(engine.error()));
    auto const count = std::min(std::max<std::uint32_t>(page_limit, 1), (*document)->page_count());
    for (std::uint32_t index = 0; index < count; ++index) {
        auto outcome = recognize_pdf_page(**document, index, **engine);
        if (!outcome)
            return std::unexpected(std::move(outcome.error()));
        take(std::move(*outcome));
    }
    return {};
}

}

std::expected<std::uint32_t, std::string> pdf_page_count(std::string path)
{
    auto document = open_pdf(path);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return (*document)->page_count();
}

std::expected<std::string, std::string> ocr_pdf_text(std::string path, std::uint32_t page_limit)
{
    std::string joined;
    auto done = recognize_pages(path, page_limit, [&](std::optional<std::string> text) {
        if (!text)
            return;
        auto const trimmed = unicode::trim(*text);
        if (trimmed.empty())
            return;
        joined += trimmed;
        joined += "\n\n";
    });
    if (!done)
        return std::unexpected(std::move(done.error()));
    return joined;
}

std::expected<std::vector<std::string>, std::string> ocr_pdf_pages(std::string path, std::uint32_t page_limit)
{
    std::vector<std::string> pages;
    auto done = recognize_pages(path, page_limit, [&](std::optional<std::string> text) {
        pages.emplace_back(text ? std::string(unicode::trim(*text)) : std::string());
    });
    if (!done)
        return std::unexpected(std::move(done.error()));
    return pages;
}

std::expected<std::string, std::string> ocr_image_file(std::string path)
{
    // The file is read before the engine is made, so an unreadable file is reported as
    // such even when no recognition language is installed.
    auto bytes = read_input(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    auto engine = recognition::RecognitionEngine::create();
    if (!engine)
        return std::unexpected(std::move(engine.error()));
    auto picture = recognition::Picture::decode(*bytes);
    if (!picture)
        return std::unexpected(recognition::ocr_error_text(picture.error()));
    // The decoded picture is all that is needed from here on.
    std::string().swap(*bytes);
    auto text = (*engine)->recognize(*picture);
    if (!text)
        return std::unexpected(recognition::ocr_error_text(text.error()));
    return std::move(*text);
}

}
