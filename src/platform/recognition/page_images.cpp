#include "platform/recognition/page_images.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace merovant::platform::recognition {

namespace {

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t add_saturating(std::uint64_t sum, std::uint64_t more)
{
    return more > saturated - sum ? saturated : sum + more;
}

std::uint64_t multiply_saturating(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > saturated / a)
        return saturated;
    return a * b;
}

std::uint64_t positive_integer(QPDFObjectHandle value)
{
    if (!value.isInteger())
        return 0;
    auto const number = value.getIntValue();
    return number > 0 ? static_cast<std::uint64_t>(number) : 0;
}

bool is_name(QPDFObjectHandle value, char const* name) { return value.isName() && value.getName() == name; }

// Forms are followed this deep; the renderer gives up on deeper nesting as well, and the walk
// must not exhaust the stack on a chain of forms.
constexpr int maximum_form_depth = 32;

// The pixels of one page. A form's pixels are counted once and then added for every time it
// is drawn, so forms that draw each other many times over cost the walk no more than their
// number, and the sum saturates instead of overflowing.
class PageCensus {
public:
    explicit PageCensus(std::uint64_t limit)
        : m_limit(limit)
    {
    }

    std::uint64_t pixels() const { return m_pixels; }
    bool over_limit() const { return m_pixels > m_limit; }

    void count_page_content(QPDFPageObjectHelper& page, QPDFObjectHandle resources);
    void count_form_content(QPDFObjectHandle form, QPDFObjectHandle resources, int depth);

    // Streams are always indirect objects, so each form has an object number to be known by.
    void count_form(QPDFObjectHandle form, QPDFObjectHandle inherited_resources, int depth)
    {
        if (!form.isStream() || depth > maximum_form_depth)
            return;
        auto const key = form.getObjGen();
        if (auto known = m_forms.find(key); known != m_forms.end()) {
            // A form still being counted draws itself; the renderer stops such a loop.
            if (known->second)
                m_pixels = add_saturating(m_pixels, *known->second);
            return;
        }
        m_forms.emplace(key, std::nullopt);
        auto const before = m_pixels;
        auto resources = form.getDict().getKey("/Resources");
        // A form without resources of its own uses those of whatever draws it.
        count_form_content(form, resources.isDictionary() ? resources : inherited_resources, depth + 1);
        m_forms[key] = m_pixels - before;
    }

    void count_image(QPDFObjectHandle dictionary)
    {
        m_pixels = add_saturating(m_pixels, image_pixels(dictionary));
        // A soft mask or an explicit stencil mask is an image of its own, decoded beside it.
        for (char const* mask : { "/SMask", "/Mask" }) {
            auto stream = dictionary.getKey(mask);
            if (stream.isStream())
                m_pixels = add_saturating(m_pixels, image_pixels(stream.getDict()));
        }
    }

    void count_inline_image(std::uint64_t pixels) { m_pixels = add_saturating(m_pixels, pixels); }

    void count_named_xobject(QPDFObjectHandle resources, std::string const& name, int depth)
    {
        if (!resources.isDictionary())
            return;
        auto xobjects = resources.getKey("/XObject");
        if (!xobjects.isDictionary())
            return;
        auto xobject = xobjects.getKey(name);
        if (!xobject.isStream())
            return;
        auto dictionary = xobject.getDict();
        auto subtype = dictionary.getKey("/Subtype");
        if (is_name(subtype, "/Image"))
            count_image(dictionary);
        else if (is_name(subtype, "/Form"))
            count_form(xobject, resources, depth);
    }

private:
    static std::uint64_t image_pixels(QPDFObjectHandle dictionary)
    {
        return multiply_saturating(
            positive_integer(dictionary.getKey("/Width")), positive_integer(dictionary.getKey("/Height")));
    }

    std::uint64_t m_limit;
    std::uint64_t m_pixels = 0;
    std::map<QPDFObjGen, std::optional<std::uint64_t>> m_forms;
};

// Follows one content stream: "Do" paints a named XObject, "BI" … "ID" declares an inline
// image. Only the last operand is kept outside an inline image, so a stream of operands
// without operators costs no memory.
class ContentCounter : public QPDFObjectHandle::ParserCallbacks {
public:
    ContentCounter(PageCensus& census, QPDFObjectHandle resources, int depth)
        : m_census(census)
        , m_resources(std::move(resources))
        , m_depth(depth)
    {
    }

    using QPDFObjectHandle::ParserCallbacks::handleObject;
    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            if (m_in_inline_image) {
                if (m_inline_operands.size() < maximum_inline_operands)
                    m_inline_operands.push_back(object);
            } else {
                m_last_operand = object;
            }
            return;
        }
        auto const& op = object.getOperatorValue();
        if (op == "BI") {
            m_in_inline_image = true;
            m_inline_operands.clear();
        } else if (op == "ID" && m_in_inline_image) {
            m_in_inline_image = false;
            m_census.count_inline_image(inline_image_pixels());
        } else if (op == "Do" && m_last_operand.isName()) {
            m_census.count_named_xobject(m_resources, m_last_operand.getName(), m_depth);
        }
        m_last_operand = QPDFObjectHandle::newNull();
        if (m_census.over_limit())
            terminateParsing();
    }

    void handleEOF() override { }

private:
    // An inline image's dictionary has a handful of entries.
    static constexpr std::size_t maximum_inline_operands = 64;

    std::uint64_t inline_image_pixels() const
    {
        std::uint64_t width = 0, height = 0;
        for (std::size_t index = 0; index + 1 < m_inline_operands.size(); index += 2) {
            auto const& key = m_inline_operands[index];
            auto const& value = m_inline_operands[index + 1];
            if (is_name(key, "/W") || is_name(key, "/Width"))
                width = positive_integer(value);
            else if (is_name(key, "/H") || is_name(key, "/Height"))
                height = positive_integer(value);
        }
        return multiply_saturating(width, height);
    }

    PageCensus& m_census;
    QPDFObjectHandle m_resources;
    int m_depth;
    QPDFObjectHandle m_last_operand = QPDFObjectHandle::newNull();
    bool m_in_inline_image = false;
    std::vector<QPDFObjectHandle> m_inline_operands;
};

void PageCensus::count_page_content(QPDFPageObjectHelper& page, QPDFObjectHandle resources)
{
    ContentCounter counter(*this, std::move(resources), 0);
    page.parseContents(&counter);
}

// The form's own stream is its content, whether or not its dictionary names its type.
void PageCensus::count_form_content(QPDFObjectHandle form, QPDFObjectHandle resources, int depth)
{
    ContentCounter counter(*this, std::move(resources), depth);
    form.parseAsContents(&counter);
}

// The renderer draws the normal appearance of each annotation over the page.
void count_annotations(PageCensus& census, QPDFPageObjectHelper& page)
{
    auto annotations = page.getObjectHandle().getKey("/Annots");
    if (!annotations.isArray())
        return;
    for (auto& annotation : annotations.aitems()) {
        if (census.over_limit())
            return;
        if (!annotation.isDictionary())
            continue;
        auto appearances = annotation.getKey("/AP");
        if (!appearances.isDictionary())
            continue;
        auto normal = appearances.getKey("/N");
        if (normal.isStream()) {
            census.count_form(normal, QPDFObjectHandle::newNull(), 0);
        } else if (normal.isDictionary()) {
            for (auto& [state, stream] : normal.ditems())
                census.count_form(stream, QPDFObjectHandle::newNull(), 0);
        }
    }
}

std::uint64_t page_pixels(QPDFPageObjectHelper& page, std::uint64_t limit)
{
    PageCensus census(limit);
    try {
        auto resources = page.getAttribute("/Resources", false);
        census.count_page_content(page, resources);
        if (!census.over_limit())
            count_annotations(census, page);
    } catch (std::exception const&) {
        // A damaged part of the page ends its count with what was found before it; the
        // renderer meets the same damage and decides about the page.
    }
    return census.pixels();
}

}

std::vector<std::uint64_t> declared_image_pixels(
    std::string const& pdf_bytes, std::uint32_t page_count, std::uint64_t limit)
{
    std::vector<std::uint64_t> pixels(page_count, 0);
    if (page_count == 0)
        return pixels;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("document.pdf", pdf_bytes.data(), pdf_bytes.size());
        auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        auto const counted = std::min<std::size_t>(pages.size(), page_count);
        for (std::size_t index = 0; index < counted; ++index)
            pixels[index] = page_pixels(pages[index], limit);
    } catch (std::exception const&) {
        // A file this reader cannot open is left to the renderer, which has already opened it.
    }
    return pixels;
}

}
