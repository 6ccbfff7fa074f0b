#include "convert/pdf_writer.h"

#include "core/unicode.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

namespace merovant::convert {

namespace {

constexpr double points_per_millimetre = 72.0 / 25.4;
constexpr char family[] = "Liberation Sans";

struct FontStyle {
    PangoWeight weight;
    PangoStyle slant;
    int fontconfig_weight;
    int fontconfig_slant;
    char const* name;
};

constexpr std::array<FontStyle, 3> font_styles { {
    { PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, "Liberation Sans" },
    { PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL, FC_WEIGHT_BOLD, FC_SLANT_ROMAN, "Liberation Sans Bold" },
    { PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC, FC_WEIGHT_REGULAR, FC_SLANT_ITALIC, "Liberation Sans Italic" },
} };

FontStyle const& style_of(PdfWriter::Font font) { return font_styles.at(static_cast<std::size_t>(font)); }

// What fontconfig would draw for the style, as "family style" when it is not the face asked
// for: another family, or the right family with a weight or slant that would be made up.
std::optional<std::string> substitute_for(FontStyle const& style)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.fontconfig_weight);
    FcPatternAddInteger(pattern, FC_SLANT, style.fontconfig_slant);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::string("keine Schrift");
    FcChar8* found_family = nullptr;
    FcChar8* found_style = nullptr;
    int weight = 0;
    int slant = 0;
    FcPatternGetString(match, FC_FAMILY, 0, &found_family);
    FcPatternGetString(match, FC_STYLE, 0, &found_style);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    std::string const name = std::string(found_family ? reinterpret_cast<char const*>(found_family) : "?") + " "
        + (found_style ? reinterpret_cast<char const*>(found_style) : "");
    bool const same = found_family && std::string_view(reinterpret_cast<char const*>(found_family)) == family
        && (weight >= FC_WEIGHT_BOLD) == (style.fontconfig_weight >= FC_WEIGHT_BOLD)
        && (slant != FC_SLANT_ROMAN) == (style.fontconfig_slant != FC_SLANT_ROMAN);
    FcPatternDestroy(match);
    if (same)
        return std::nullopt;
    return name;
}

// Characters that end a line or a page elsewhere, which inside one drawn line keep the
// words on either side apart: a line feed or a carriage return (a field written on several
// lines), a vertical tab (a line break pasted from a word processor), a form feed (a page
// break of extracted text), the next-line control and the line and paragraph separators.
bool separates_words(char32_t code_point)
{
    return code_point == '\t' || code_point == '\n' || code_point == 0x0B || code_point == 0x0C || code_point == '\r'
        || code_point == 0x85 || code_point == 0x2028 || code_point == 0x2029;
}

// The text as it is drawn on one line: a separator becomes a space (a Windows line end one
// space), the other control characters go (so does the carriage return of a line's Windows
// line end), so do the noncharacters, which stand for nothing, and what is not UTF-8
// becomes U+FFFD.
std::string drawn_text(std::string_view text)
{
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        char32_t const code_point = unicode::decode_next(text, offset);
        if (code_point == '\r' && text.substr(offset).starts_with('\n'))
            continue;
        if (separates_words(code_point))
            out += ' ';
        else if (code_point >= 0x20 && (code_point < 0x7F || code_point > 0x9F)
            && !unicode::is_noncharacter(code_point))
            unicode::append_utf8(out, code_point);
    }
    return out;
}

// A text for the document information: valid UTF-8 without the noncharacters, which a
// PDF's text strings cannot hold and which mean nothing.
std::string information_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        auto const code_point = unicode::decode_next(text, offset);
        if (!unicode::is_noncharacter(code_point))
            unicode::append_utf8(out, code_point);
    }
    return out;
}

// Pango gives widths in 1/1024 pt in an int, which a line of about two million points
// overflows, and the sum would then say that a line far wider than the page fits. A longer
// text is measured in parts of this many bytes at most, cut between characters.
constexpr std::size_t measured_part_bytes = 4096;

cairo_status_t append_to_string(void* closure, unsigned char const* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<char const*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string cairo_text(cairo_status_t status) { return cairo_status_to_string(status); }

}

std::string describe_character(char32_t code_point)
{
    std::string text = "„";
    unicode::append_utf8(text, code_point);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(code_point));
    return text + "“ (" + code + ")";
}

struct PdfWriter::Document {
    // The file as cairo writes it; complete once the surface is finished.
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::array<PangoFontDescription*, 3> fonts {};

    ~Document()
    {
        for (auto* font : fonts) {
            if (font)
                pango_font_description_free(font);
        }
        if (layout)
            g_object_unref(layout);
        if (context)
            g_object_unref(context);
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
    }

    // Lays the text out on one line in the font and size.
    void lay_out(Font font, float size, std::string_view text)
    {
        auto index = static_cast<std::size_t>(font);
        if (!fonts[index]) {
            fonts[index] = pango_font_description_new();
            pango_font_description_set_family(fonts[index], family);
            pango_font_description_set_weight(fonts[index], font_styles[index].weight);
            pango_font_description_set_style(fonts[index], font_styles[index].slant);
        }
        // Sizes in the units of the page, which are points.
        pango_font_description_set_absolute_size(fonts[index], static_cast<double>(size) * PANGO_SCALE);
        pango_layout_set_font_description(layout, fonts[index]);
        auto const drawn = drawn_text(text);
        pango_layout_set_text(layout, drawn.data(), static_cast<int>(drawn.size()));
    }

    std::u32string unknown_characters() const
    {
        std::u32string unknown;
        if (pango_layout_get_unknown_glyphs_count(layout) == 0)
            return unknown;
        PangoLayoutIter* iterator = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iterator);
            if (!run)
                continue;
            for (int index = 0; index < run->glyphs->num_glyphs; ++index) {
                auto const glyph = run->glyphs->glyphs[index].glyph;
                if (glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                    auto const character = static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
                    if (unknown.find(character) == std::u32string::npos)
                        unknown += character;
                }
            }
        } while (pango_layout_iter_next_run(iterator));
        pango_layout_iter_free(iterator);
        return unknown;
    }
};

PdfWriter::PdfWriter(std::unique_ptr<Document> document)
    : m_document(std::move(document))
{
}

PdfWriter::PdfWriter(PdfWriter&&) noexcept = default;
PdfWriter& PdfWriter::operator=(PdfWriter&&) noexcept = default;
PdfWriter::~PdfWriter() = default;

std::expected<PdfWriter, std::string> PdfWriter::create(std::string_view title, std::string_view author)
{
    auto document = std::make_unique<Document>();
    document->surface = cairo_pdf_surface_create_for_stream(
        append_to_string, &document->bytes, page_width * points_per_millimetre, page_height * points_per_millimetre);
    if (auto status = cairo_surface_status(document->surface); status != CAIRO_STATUS_SUCCESS)
        return std::unexpected(cairo_text(status));
    cairo_pdf_surface_set_metadata(document->surface, CAIRO_PDF_METADATA_TITLE, information_text(title).c_str());
    if (auto const shown_author = information_text(author); !shown_author.empty())
        cairo_pdf_surface_set_metadata(document->surface, CAIRO_PDF_METADATA_AUTHOR, shown_author.c_str());
    cairo_pdf_surface_set_metadata(document->surface, CAIRO_PDF_METADATA_CREATOR, "Kestrune Beta");
    document->cairo = cairo_create(document->surface);
    if (auto status = cairo_status(document->cairo); status != CAIRO_STATUS_SUCCESS)
        return std::unexpected(cairo_text(status));

    // The page's units are points and its text is laid out without hinting or rounding,
    // so every width is the font's own, as Helvetica's metrics give it.
    document->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_update_context(document->cairo, document->context);
    pango_cairo_context_set_resolution(document->context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(document->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(document->context, FALSE);
    // Every line runs left to right, as the document does: a name in Hebrew or Arabic script
    // at a line's start stays where it was written, rather than turning the whole line round
    // and moving its other words and marks to the other side.
    pango_context_set_base_dir(document->context, PANGO_DIRECTION_LTR);
    document->layout = pango_layout_new(document->context);
    pango_layout_set_auto_dir(document->layout, FALSE);
    pango_layout_set_single_paragraph_mode(document->layout, TRUE);
    return PdfWriter(std::move(document));
}

std::expected<void, std::string> PdfWriter::add_font(Font font)
{
    auto const& style = style_of(font);
    if (auto substitute = substitute_for(style))
        return std::unexpected("Die Schrift " + std::string(style.name)
            + " ist nicht installiert (Debian-Paket fonts-liberation2), an ihrer Stelle stünde " + *substitute);
    return {};
}

void PdfWriter::new_page() { cairo_show_page(m_document->cairo); }

void PdfWriter::set_fill_colour(Colour colour)
{
    cairo_set_source_rgb(m_document->cairo, colour.red, colour.green, colour.blue);
}

double PdfWriter::text_width(Font font, float size, std::string_view text)
{
    auto measure = [&](std::string_view part) {
        m_document->lay_out(font, size, part);
        PangoRectangle logical;
        pango_layout_get_extents(m_document->layout, nullptr, &logical);
        return logical.width / static_cast<double>(PANGO_SCALE) / points_per_millimetre;
    };
    if (text.size() <= measured_part_bytes)
        return measure(text);
    // Cut between graphemes, so that an accent stays with its letter; a single grapheme
    // longer than a part is cut between its code points.
    double width = 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    bool const graphemes = U_SUCCESS(status) && characters;
    if (graphemes)
        characters->setText(utext, status);
    std::size_t start = 0;
    while (text.size() - start > measured_part_bytes) {
        std::size_t end = start;
        if (graphemes && U_SUCCESS(status)) {
            auto const boundary = characters->preceding(static_cast<int32_t>(start + measured_part_bytes + 1));
            if (boundary != icu::BreakIterator::DONE && static_cast<std::size_t>(boundary) > start)
                end = static_cast<std::size_t>(boundary);
        }
        if (end == start) {
            end = start + measured_part_bytes;
            while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                --end;
        }
        width += measure(text.substr(start, end - start));
        start = end;
    }
    if (utext)
        utext_close(utext);
    return width + measure(text.substr(start));
}

std::u32string PdfWriter::characters_without_font(Font font, std::string_view text)
{
    m_document->lay_out(font, 11, text);
    return m_document->unknown_characters();
}

std::u32string PdfWriter::write_text(Font font, float size, float x, float y, std::string_view text)
{
    m_document->lay_out(font, size, text);
    cairo_move_to(m_document->cairo, static_cast<double>(x) * points_per_millimetre,
        (page_height - static_cast<double>(y)) * points_per_millimetre);
    pango_cairo_show_layout_line(m_document->cairo, pango_layout_get_line_readonly(m_document->layout, 0));
    return m_document->unknown_characters();
}

std::expected<std::string, std::string> PdfWriter::serialise()
{
    // Shown here, the last page goes into the file also when nothing is written on it (an
    // empty last line), which cairo's finish alone would leave out.
    cairo_show_page(m_document->cairo);
    cairo_surface_finish(m_document->surface);
    if (auto status = cairo_surface_status(m_document->surface); status != CAIRO_STATUS_SUCCESS)
        return std::unexpected(cairo_text(status));
    try {
        // Each page's content goes into its own layer "Ebene 1".
        QPDF pdf;
        pdf.processMemoryFile("export.pdf", m_document->bytes.data(), m_document->bytes.size());
        auto all_layers = QPDFObjectHandle::newArray();
        for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            auto layer = QPDFObjectHandle::newDictionary();
            layer.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
            layer.replaceKey("/Name", QPDFObjectHandle::newUnicodeString("Ebene 1"));
            layer = pdf.makeIndirectObject(layer);
            all_layers.appendItem(layer);
            auto object = page.getObjectHandle();
            auto resources = object.getKey("/Resources");
            resources = resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
            auto properties = resources.getKey("/Properties");
            properties = properties.isDictionary() ? properties.shallowCopy() : QPDFObjectHandle::newDictionary();
            properties.replaceKey("/L1", layer);
            resources.replaceKey("/Properties", properties);
            object.replaceKey("/Resources", resources);
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "/OC /L1 BDC\n"), true);
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nEMC\n"), false);
        }
        auto configuration = QPDFObjectHandle::newDictionary();
        configuration.replaceKey("/Order", all_layers);
        configuration.replaceKey("/ON", all_layers);
        auto optional_content = QPDFObjectHandle::newDictionary();
        optional_content.replaceKey("/OCGs", all_layers);
        optional_content.replaceKey("/D", configuration);
        pdf.getRoot().replaceKey("/OCProperties", optional_content);

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return std::string(reinterpret_cast<char const*>(buffer->getBuffer()), buffer->getSize());
    } catch (std::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}
