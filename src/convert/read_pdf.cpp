#include "convert/read_pdf.h"

#include "convert/recognition.h"
#include "core/unicode.h"

#include <algorithm>

namespace merovant::convert {

namespace {

// A page counts as carrying text from this many letters or digits on.
constexpr std::size_t letters_of_a_text_page = 20;

std::uint32_t count_text_pages(std::string_view layer)
{
    std::uint32_t pages = 0;
    for (;;) {
        auto const feed = layer.find('\f');
        if (unicode::count_alphanumeric(layer.substr(0, feed)) >= letters_of_a_text_page)
            ++pages;
        if (feed == std::string_view::npos)
            return pages;
        layer.remove_prefix(feed + 1);
    }
}

}

std::expected<docs::DocText, std::string> read_pdf_with_recognition(std::string_view path, PdfReadingSteps const& steps)
{
    auto layer = steps.extract_text_layer(path);
    if (!layer)
        return std::unexpected(std::move(layer.error()));
    auto const text_pages = count_text_pages(layer->text);
    auto const counted = steps.count_pages(path);
    std::uint32_t const page_total = counted ? *counted : text_pages;
    if (text_pages >= page_total && layer->has_text)
        return std::move(*layer);
    auto const page_limit = std::clamp<std::uint32_t>(page_total, 1, read_pdf_page_limit);
    auto recognized = steps.recognize_text(path, page_limit);
    if (!recognized) {
        // Without a usable layer the answer would be an empty text with no reason given; a
        // page refused for the pixels its images declare says why instead.
        if (!layer->has_text && is_page_images_refusal(recognized.error()))
            return std::unexpected(std::move(recognized.error()));
        return std::move(*layer);
    }
    if (unicode::count_alphanumeric(*recognized) <= unicode::count_alphanumeric(layer->text))
        return std::move(*layer);
    layer->kind = docs::classify_text_by_keywords(*recognized);
    layer->text = std::move(*recognized);
    layer->has_text = true;
    return std::move(*layer);
}

}
