#include "platform/recognition/page_images.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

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

bool is_name(QPDFObjectHandle value, char const* name) { return value.isName() && value.getName() == name; }

// The renderer reads a fractional size as its whole part, and draws nothing below 1.
std::uint64_t whole_pixels(double side)
{
    if (!(side >= 1))
        return 0;
    if (side >= 1e18)
        return saturated;
    return static_cast<std::uint64_t>(side);
}

// Forms are followed this deep. The renderer follows deeper nesting, so a page that nests
// deeper cannot be counted; the walk must not exhaust the stack on a chain of forms either.
constexpr int maximum_form_depth = 32;

// The resources a content stream draws with, and whose they are: a form without resources
// of its own draws with those of whatever draws it, so what it draws depends on both.
struct Resources {
    QPDFObjectHandle dictionary;
    QPDFObjGen owner;
};

// What one content stream draws by name, gathered while it is read and counted after, so
// that damage in the stream itself is told apart from damage in what it draws.
struct ContentDraws {
    std::map<std::string, std::uint64_t> xobjects; // "Do"
    std::map<std::string, std::uint64_t> states; // "gs", whose soft mask may draw a group
    std::set<std::string> patterns; // "scn" and "SCN" with a pattern
    std::set<std::string> fonts; // "Tf"
};

class PageCensus;

// What the reader repaired while it opened the file and found its pages: whether it met
// damage at all, and the objects whose own text it had to repair, as qpdf names them
// ("object 4 0").
struct ReaderRepairs {
    bool any = false;
    std::set<std::string> objects;

    explicit ReaderRepairs(std::vector<QPDFExc> const& warnings)
        : any(!warnings.empty())
    {
        for (auto const& warning : warnings)
            objects.insert(warning.getObject());
    }

    bool repaired(QPDFObjectHandle const& object) const
    {
        if (objects.empty())
            return false;
        auto const number = object.getObjGen();
        return objects.contains("object " + std::to_string(number.getObj()) + " " + std::to_string(number.getGen()));
    }
};

// Follows one content stream: "Do" paints a named XObject, "gs" may set a soft mask that
// paints a group, "scn" and "SCN" may select a pattern, "Tf" a font whose glyphs may be
// drawn by procedures of their own, and "BI" … "ID" declares an inline image. Only the last
// two operands are kept outside an inline image, so a stream of operands without operators
// costs no memory.
class ContentCounter : public QPDFObjectHandle::ParserCallbacks {
public:
    ContentCounter(PageCensus& census, ContentDraws& draws)
        : m_census(census)
        , m_draws(draws)
    {
    }

    using QPDFObjectHandle::ParserCallbacks::handleObject;
    void handleObject(QPDFObjectHandle object) override;
    void handleEOF() override { }

private:
    // An inline image's dictionary has a handful of entries.
    static constexpr std::size_t maximum_inline_operands = 64;

    // The renderer takes the long key and, where it is missing, the short one. Nothing when
    // a size is missing or no number.
    std::optional<std::uint64_t> inline_image_pixels() const
    {
        auto side = [&](char const* key, char const* short_key) -> std::optional<std::uint64_t> {
            std::optional<QPDFObjectHandle> value, short_value;
            for (std::size_t index = 0; index + 1 < m_inline_operands.size(); index += 2) {
                if (is_name(m_inline_operands[index], key))
                    value = m_inline_operands[index + 1];
                else if (is_name(m_inline_operands[index], short_key))
                    short_value = m_inline_operands[index + 1];
            }
            if (!value)
                value = short_value;
            if (!value || !value->isNumber())
                return std::nullopt;
            return whole_pixels(value->getNumericValue());
        };
        auto width = side("/Width", "/W");
        auto height = side("/Height", "/H");
        if (!width || !height)
            return std::nullopt;
        return multiply_saturating(*width, *height);
    }

    PageCensus& m_census;
    ContentDraws& m_draws;
    QPDFObjectHandle m_last_operand = QPDFObjectHandle::newNull();
    QPDFObjectHandle m_before_last_operand = QPDFObjectHandle::newNull();
    bool m_in_inline_image = false;
    std::vector<QPDFObjectHandle> m_inline_operands;
};

// The pixels of one page, as the renderer will decode them. What the reader cannot count
// makes the page uncountable, which counts as over every limit: the renderer may read more
// of a damaged file than this reader does, and draw what the reader never saw.
//
// A lookup that finds nothing (a name the resources do not hold, a reference to an object
// the reader cannot read, an image without a usable size, a page without contents) counts
// nothing in an intact file, where the renderer finds nothing either. Once the reader has met
// damage anywhere in the file, the renderer's repair may find what the reader lost, so such
// a lookup makes the page uncountable. Repairs of the page's own dictionary or of a content
// stream (what the renderer reads from them is then not known), nesting deeper than the
// walk follows, and drawings that repeat a number of times the walk does not work out
// (tiling patterns and Type 3 glyphs that draw images) make it uncountable in any file.
//
// A form's pixels are counted once and then added for every time it is drawn with the same
// resources, so forms that draw each other many times over cost the walk no more than their
// number, and the sum saturates instead of overflowing.
class PageCensus {
public:
    PageCensus(QPDF& pdf, ReaderRepairs const& repairs, std::uint64_t limit)
        : m_pdf(pdf)
        , m_repairs(repairs)
        , m_limit(limit)
    {
    }

    std::uint64_t pixels() const { return m_uncountable ? saturated : m_pixels; }
    bool over_limit() const { return m_uncountable || m_pixels > m_limit; }

    void count_page(QPDFPageObjectHelper& page);

    void count_inline_image(std::optional<std::uint64_t> pixels)
    {
        if (pixels)
            add(*pixels);
        else
            nothing_found();
    }

private:
    void give_up() { m_uncountable = true; }
    void add(std::uint64_t pixels) { m_pixels = add_saturating(m_pixels, pixels); }

    // A lookup found nothing: see the class comment.
    void nothing_found()
    {
        if (m_repairs.any || m_pdf.anyWarnings())
            give_up();
    }

    // The entry of a dictionary, or of a stream's dictionary, resolved; null when there is
    // none. Every lookup goes through here: an object the reader repaired on the way, or had
    // repaired already, may read otherwise for the renderer, and makes the page uncountable;
    // a reference to an object the reader cannot read is something lost, not nothing.
    QPDFObjectHandle entry(QPDFObjectHandle container, std::string const& key)
    {
        if (container.isStream())
            container = container.getDict();
        if (!container.isDictionary()) {
            nothing_found();
            return QPDFObjectHandle::newNull();
        }
        auto value = container.getKey(key);
        auto const warnings = m_pdf.numWarnings();
        bool const null = value.isNull();
        if (m_pdf.numWarnings() != warnings || (value.isIndirect() && m_repairs.repaired(value)))
            give_up();
        if (null && value.isIndirect())
            nothing_found();
        return value;
    }

    // The entry where one is needed: nothing found when there is none.
    QPDFObjectHandle needed_entry(QPDFObjectHandle container, std::string const& key)
    {
        auto value = entry(container, key);
        if (value.isNull())
            nothing_found();
        return value;
    }

    // Reads a content stream with `read` and counts what it draws.
    template<typename Read> void count_content(Read&& read, Resources const& resources, int depth)
    {
        if (depth > maximum_form_depth) {
            give_up();
            return;
        }
        ContentDraws draws;
        auto const warnings = m_pdf.numWarnings();
        ContentCounter counter(*this, draws);
        read(counter);
        if (m_pdf.numWarnings() != warnings)
            give_up();
        if (!over_limit())
            count_draws(draws, resources, depth);
    }

    void count_draws(ContentDraws const& draws, Resources const& resources, int depth);
    void count_xobject(Resources const& resources, std::string const& name, std::uint64_t times, int depth);
    void count_soft_mask(Resources const& resources, std::string const& name, std::uint64_t times, int depth);
    void refuse_images_in_pattern(Resources const& resources, std::string const& name, int depth);
    void refuse_images_in_type3_glyphs(Resources const& resources, std::string const& name, int depth);
    void count_annotations(QPDFPageObjectHelper& page);

    // Adds the pixels of drawing a content stream `times` times (a form, a soft mask's group,
    // an annotation's appearance), with its own resources or those of whatever draws it.
    void count_drawn_stream(QPDFObjectHandle stream, Resources const& inherited, std::uint64_t times, int depth);
    // The pixels of drawing it once; counting it the first time adds them already.
    std::uint64_t stream_pixels(QPDFObjectHandle stream, Resources const& inherited, int depth);
    // What drawing a stream once would add, leaving the count as it was.
    std::uint64_t pixels_without_adding(QPDFObjectHandle stream, Resources const& inherited, int depth);

    std::optional<std::uint64_t> image_side(QPDFObjectHandle image, char const* key, char const* short_key);
    std::optional<std::uint64_t> image_pixels(QPDFObjectHandle image);
    void count_image(QPDFObjectHandle image, std::uint64_t times);

    QPDF& m_pdf;
    ReaderRepairs const& m_repairs;
    std::uint64_t m_limit;
    std::uint64_t m_pixels = 0;
    bool m_uncountable = false;
    // Streams by object and the owner of the resources they draw with: their pixels once
    // counted, nothing while they are being counted (a form that draws itself, a loop that
    // the renderer stops as well).
    std::map<std::pair<QPDFObjGen, QPDFObjGen>, std::optional<std::uint64_t>> m_streams;
};

void ContentCounter::handleObject(QPDFObjectHandle object)
{
    if (!object.isOperator()) {
        if (m_in_inline_image) {
            if (m_inline_operands.size() < maximum_inline_operands)
                m_inline_operands.push_back(object);
        } else {
            m_before_last_operand = std::exchange(m_last_operand, object);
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
        ++m_draws.xobjects[m_last_operand.getName()];
    } else if (op == "gs" && m_last_operand.isName()) {
        ++m_draws.states[m_last_operand.getName()];
    } else if ((op == "scn" || op == "SCN") && m_last_operand.isName()) {
        m_draws.patterns.insert(m_last_operand.getName());
    } else if (op == "Tf" && m_before_last_operand.isName()) {
        m_draws.fonts.insert(m_before_last_operand.getName());
    }
    m_last_operand = QPDFObjectHandle::newNull();
    m_before_last_operand = QPDFObjectHandle::newNull();
    if (m_census.over_limit())
        terminateParsing();
}

void PageCensus::count_draws(ContentDraws const& draws, Resources const& resources, int depth)
{
    for (auto const& [name, times] : draws.xobjects) {
        if (over_limit())
            return;
        count_xobject(resources, name, times, depth);
    }
    for (auto const& [name, times] : draws.states) {
        if (over_limit())
            return;
        count_soft_mask(resources, name, times, depth);
    }
    for (auto const& name : draws.patterns) {
        if (over_limit())
            return;
        refuse_images_in_pattern(resources, name, depth);
    }
    for (auto const& name : draws.fonts) {
        if (over_limit())
            return;
        refuse_images_in_type3_glyphs(resources, name, depth);
    }
}

std::uint64_t PageCensus::stream_pixels(QPDFObjectHandle stream, Resources const& inherited, int depth)
{
    auto own = entry(stream, "/Resources");
    // Streams are always indirect objects, so each has an object number to be known by.
    Resources const resources = own.isDictionary() ? Resources { own, stream.getObjGen() } : inherited;
    auto const key = std::pair { stream.getObjGen(), resources.owner };
    if (auto known = m_streams.find(key); known != m_streams.end())
        return known->second.value_or(0);
    m_streams.emplace(key, std::nullopt);
    auto const before = m_pixels;
    count_content([&](ContentCounter& counter) { stream.parseAsContents(&counter); }, resources, depth + 1);
    auto const pixels = m_pixels - before;
    m_streams[key] = pixels;
    return pixels;
}

void PageCensus::count_drawn_stream(QPDFObjectHandle stream, Resources const& inherited, std::uint64_t times, int depth)
{
    auto const before = m_pixels;
    auto const pixels = stream_pixels(stream, inherited, depth);
    // A stream counted just now has added its pixels once already.
    add(multiply_saturating(pixels, m_pixels != before ? times - 1 : times));
}

std::uint64_t PageCensus::pixels_without_adding(QPDFObjectHandle stream, Resources const& inherited, int depth)
{
    auto const before = m_pixels;
    auto const pixels = stream_pixels(stream, inherited, depth);
    m_pixels = before;
    return pixels;
}

void PageCensus::count_xobject(Resources const& resources, std::string const& name, std::uint64_t times, int depth)
{
    auto xobject = needed_entry(needed_entry(resources.dictionary, "/XObject"), name);
    if (!xobject.isStream()) {
        // Drawn as nothing by the renderer too, unless the reader lost what it is.
        nothing_found();
        return;
    }
    auto subtype = entry(xobject, "/Subtype");
    if (is_name(subtype, "/Image"))
        count_image(xobject, times);
    else if (is_name(subtype, "/Form"))
        count_drawn_stream(xobject, resources, times, depth);
    else if (!subtype.isName())
        nothing_found(); // an XObject of no kind is drawn as nothing, unless its kind was lost
}

std::optional<std::uint64_t> PageCensus::image_side(QPDFObjectHandle image, char const* key, char const* short_key)
{
    auto value = entry(image, key);
    if (value.isNull())
        value = entry(image, short_key);
    if (!value.isNumber()) {
        nothing_found();
        return std::nullopt;
    }
    return whole_pixels(value.getNumericValue());
}

std::optional<std::uint64_t> PageCensus::image_pixels(QPDFObjectHandle image)
{
    auto width = image_side(image, "/Width", "/W");
    auto height = image_side(image, "/Height", "/H");
    if (!width || !height)
        return std::nullopt;
    return multiply_saturating(*width, *height);
}

void PageCensus::count_image(QPDFObjectHandle image, std::uint64_t times)
{
    std::uint64_t pixels = image_pixels(image).value_or(0);
    // A soft mask or an explicit stencil mask is an image of its own, decoded beside it; a
    // colour-key mask is an array and costs nothing.
    for (char const* key : { "/SMask", "/Mask" }) {
        auto mask = entry(image, key);
        if (mask.isStream())
            pixels = add_saturating(pixels, image_pixels(mask).value_or(0));
    }
    add(multiply_saturating(pixels, times));
}

// A graphics state whose soft mask is a luminosity or alpha group draws that group, once
// each time the state is set.
void PageCensus::count_soft_mask(Resources const& resources, std::string const& name, std::uint64_t times, int depth)
{
    auto state = needed_entry(needed_entry(resources.dictionary, "/ExtGState"), name);
    auto mask = entry(state, "/SMask");
    if (!mask.isDictionary())
        return; // /None, or no soft mask
    auto group = needed_entry(mask, "/G");
    if (group.isStream())
        count_drawn_stream(group, resources, times, depth);
}

// A tiling pattern is drawn once for every tile of the area it fills, a number the walk
// does not work out; one whose cell draws an image cannot be counted.
void PageCensus::refuse_images_in_pattern(Resources const& resources, std::string const& name, int depth)
{
    auto pattern = needed_entry(needed_entry(resources.dictionary, "/Pattern"), name);
    // Any other pattern is a shading, which draws no image.
    if (pattern.isStream() && pixels_without_adding(pattern, resources, depth) > 0)
        give_up();
}

// A Type 3 font draws each glyph with a procedure of its own, once for every character
// shown; a font whose glyphs draw images cannot be counted.
void PageCensus::refuse_images_in_type3_glyphs(Resources const& resources, std::string const& name, int depth)
{
    auto font = needed_entry(needed_entry(resources.dictionary, "/Font"), name);
    if (!is_name(entry(font, "/Subtype"), "/Type3"))
        return;
    auto procedures = needed_entry(font, "/CharProcs");
    if (!procedures.isDictionary())
        return;
    auto own = entry(font, "/Resources");
    Resources const glyph_resources = own.isDictionary() ? Resources { own, font.getObjGen() } : resources;
    for (auto const& glyph : procedures.getKeys()) {
        auto procedure = entry(procedures, glyph);
        if (procedure.isStream() && pixels_without_adding(procedure, glyph_resources, depth) > 0)
            give_up();
        if (over_limit())
            return;
    }
}

// The renderer draws the normal appearance of each annotation over the page, with the
// appearance's own resources only.
void PageCensus::count_annotations(QPDFPageObjectHelper& page)
{
    auto annotations = entry(page.getObjectHandle(), "/Annots");
    if (!annotations.isArray())
        return;
    Resources const none { QPDFObjectHandle::newNull(), page.getObjectHandle().getObjGen() };
    for (int index = 0; index < annotations.getArrayNItems() && !over_limit(); ++index) {
        auto annotation = annotations.getArrayItem(index);
        auto const warnings = m_pdf.numWarnings();
        if (!annotation.isDictionary()) {
            // A reference to an annotation that is not there names nothing, unless it was lost.
            if (m_pdf.numWarnings() != warnings)
                give_up();
            else if (annotation.isIndirect())
                nothing_found();
            continue;
        }
        if (m_pdf.numWarnings() != warnings || m_repairs.repaired(annotation))
            give_up();
        auto normal = entry(entry(annotation, "/AP"), "/N");
        if (normal.isStream()) {
            count_drawn_stream(normal, none, 1, 0);
        } else if (normal.isDictionary()) {
            for (auto const& state : normal.getKeys()) {
                auto stream = entry(normal, state);
                if (stream.isStream())
                    count_drawn_stream(stream, none, 1, 0);
            }
        }
    }
}

void PageCensus::count_page(QPDFPageObjectHelper& page)
{
    try {
        auto page_object = page.getObjectHandle();
        // A page whose own dictionary, or that of a node of the page tree it inherits from,
        // the reader had to repair may name other resources and contents for the renderer.
        auto node = page_object;
        for (int level = 0; level <= maximum_form_depth && node.isDictionary(); ++level) {
            if (m_repairs.repaired(node)) {
                give_up();
                return;
            }
            node = node.getKey("/Parent");
        }
        auto const warnings = m_pdf.numWarnings();
        Resources const resources { page.getAttribute("/Resources", false), page_object.getObjGen() };
        if (m_pdf.numWarnings() != warnings
            || (resources.dictionary.isIndirect() && m_repairs.repaired(resources.dictionary)))
            give_up();
        // The page's content streams are read within the window in which repairs count.
        count_content(
            [&](ContentCounter& counter) {
                auto contents = needed_entry(page_object, "/Contents");
                for (int part = 0; contents.isArray() && part < contents.getArrayNItems(); ++part) {
                    if (contents.getArrayItem(part).isNull())
                        nothing_found();
                }
                page.parseContents(&counter);
            },
            resources, 0);
        if (!over_limit())
            count_annotations(page);
    } catch (std::exception const&) {
        // The renderer meets the same damage, and may repair it.
        give_up();
    }
}

}

std::vector<std::uint64_t> declared_image_pixels(
    std::string const& pdf_bytes, std::uint32_t page_count, std::uint64_t limit)
{
    // A page that the reader cannot reach cannot be counted: the renderer has opened the
    // file and found it.
    std::vector<std::uint64_t> pixels(page_count, saturated);
    if (page_count == 0)
        return pixels;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("document.pdf", pdf_bytes.data(), pdf_bytes.size());
        auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        ReaderRepairs const repairs(pdf.getWarnings());
        auto const counted = std::min<std::size_t>(pages.size(), page_count);
        for (std::size_t index = 0; index < counted; ++index) {
            PageCensus census(pdf, repairs, limit);
            census.count_page(pages[index]);
            pixels[index] = census.pixels();
        }
    } catch (std::exception const&) {
        // The pages not counted by then stay uncountable.
    }
    return pixels;
}

}
