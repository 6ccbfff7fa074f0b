/*
 * Builds test inputs at run time and scores recognised text. write_text_png draws text with cairo
 * and copies the pixels into Leptonica, so the PNG it writes carries a resolution. scan_pdf_page
 * renders one PDF page with poppler and re-encodes it as a gray JPEG; write_pdf can then embed
 * those bytes and that size as a full-page scan beside Helvetica text lines. write_pdf_with_images
 * writes one page of image objects whose dictionaries are shaped field by field, with filler bytes
 * as content. character_error_rate compares two texts after normalising their white space.
 */
#include "convert/tests/fixtures.h"

#include "core/unicode.h"

#include <cairo.h>
#include <leptonica/allheaders.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace merovant::convert::testing {

// The first baseline sits at twice the font size, indented by one and a half font sizes, and each
// further line is 1.6 font sizes lower. With the default size of 40, the baselines fall at 80, 144
// and 208 pixels and the text starts at x = 60.
void write_text_png(std::filesystem::path const& path, std::vector<std::string> const& lines, int width, int height,
    double font_size, int resolution)
{
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* context = cairo_create(surface);
    // The whole surface is painted white before the source turns black for the text, so the
    // picture holds only black, white and the antialiased mixes between them.
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, font_size);
    double y = font_size * 2;
    for (auto const& line : lines) {
        cairo_move_to(context, font_size * 1.5, y);
        cairo_show_text(context, line.c_str());
        y += font_size * 1.6;
    }
    // Flushing makes all drawing reach the pixel buffer before it is read directly. The context
    // can go now, but the surface must live until the copy below is done.
    cairo_surface_flush(surface);
    cairo_destroy(context);
    // cairo writes no resolution, so the PNG goes through Leptonica, which does.
    unsigned char const* data = cairo_image_surface_get_data(surface);
    // Rows in cairo's buffer are `stride` bytes apart, which may be more than 4 × width, so each
    // row start is computed from the stride.
    int const stride = cairo_image_surface_get_stride(surface);
    // Depth 8 makes a gray Pix. Its rows are pixGetWpl 32-bit words apart, and SET_DATA_BYTE puts
    // byte `column` at its place inside those words.
    Pix* pix = pixCreate(width, height, 8);
    for (int row = 0; row < height; ++row) {
        // Each RGB24 pixel is one native 32-bit word. Only its lowest byte, one colour channel,
        // becomes the gray value; for black on white that channel follows the brightness.
        auto const* source = reinterpret_cast<std::uint32_t const*>(data + row * stride);
        l_uint32* line = pixGetData(pix) + row * pixGetWpl(pix);
        for (int column = 0; column < width; ++column)
            SET_DATA_BYTE(line, column, source[column] & 0xFF);
    }
    cairo_surface_destroy(surface);
    // The resolution is set on the Pix so that pixWrite stores it in the PNG.
    pixSetResolution(pix, resolution, resolution);
    pixWrite(path.c_str(), pix, IFF_PNG);
    pixDestroy(&pix);
}

// Throws only when poppler cannot load the file. The page is rendered as gray8, one byte per
// pixel, with antialiasing for both shapes and text, at `resolution` dpi on both axes. At 150 dpi
// an A4 page comes out at about 1240 × 1754 pixels.
Jpeg scan_pdf_page(std::filesystem::path const& pdf, int page_index, int resolution)
{
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf.string()));
    if (!document)
        throw std::runtime_error("fixture PDF not readable");
    std::unique_ptr<poppler::page> page(document->create_page(page_index));
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    auto const image = renderer.render_page(page.get(), resolution, resolution);
    Pix* pix = pixCreate(image.width(), image.height(), 8);
    for (int row = 0; row < image.height(); ++row) {
        // poppler rows may be padded, so each source row is located with bytes_per_row rather than
        // the width.
        auto const* source = reinterpret_cast<unsigned char const*>(image.const_data()) + row * image.bytes_per_row();
        l_uint32* line = pixGetData(pix) + row * pixGetWpl(pix);
        for (int column = 0; column < image.width(); ++column)
            SET_DATA_BYTE(line, column, source[column]);
    }
    l_uint8* bytes = nullptr;
    size_t size = 0;
    // JPEG quality 85 and no progressive encoding. Leptonica allocates the buffer, which is copied
    // into the string and then released with lept_free.
    pixWriteMemJpeg(&bytes, &size, pix, 85, 0);
    // The pixel size travels with the bytes, so write_pdf can fill /Width and /Height without
    // decoding the JPEG.
    Jpeg jpeg { std::string(reinterpret_cast<char const*>(bytes), size), static_cast<std::uint32_t>(image.width()),
        static_cast<std::uint32_t>(image.height()) };
    lept_free(bytes);
    pixDestroy(&pix);
    return jpeg;
}

namespace {

QPDFObjectHandle name(std::string const& text) { return QPDFObjectHandle::newName(text); }

// The writer keeps qpdf's default stream handling, unlike write_pdf_with_images, which must keep
// its stream bytes untouched.
void save(QPDF& pdf, std::filesystem::path const& path)
{
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// Decodes UTF-8 into code points and writes the low byte of each as two upper-case hex digits
// inside angle brackets. This is a PDF hex string that the WinAnsi font maps to glyphs, so "Zé"
// gives <5AE9>.
std::string hex_win_ansi(std::string const& text)
{
    // Fixture texts stay within Latin-1, which WinAnsi shares above 0xA0.
    std::string out = "<";
    constexpr char digits[] = "0123456789ABCDEF";
    for (char32_t code_point : unicode::to_utf32(text)) {
        auto const byte = static_cast<unsigned>(code_point) & 0xFF;
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out + ">";
}

}

// A single indirect Helvetica object is shared by every page, each of which references it as /F1
// in its own resource dictionary.
void write_pdf(std::filesystem::path const& path, std::vector<PageSpec> const& pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    auto font
        = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    auto font_reference = pdf.makeIndirectObject(font);
    QPDFPageDocumentHelper helper(pdf);
    for (auto const& wanted_page : pages) {
        std::string content;
        auto resources = QPDFObjectHandle::newDictionary();
        auto fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font_reference);
        resources.replaceKey("/Font", fonts);
        // A scan becomes an image stream holding the JPEG bytes as stored under /DCTDecode. It is
        // declared 8-bit DeviceGray to match scan_pdf_page's output, and it is drawn before the
        // text so the text layer lies on top of it.
        if (wanted_page.scan) {
            auto image = QPDFObjectHandle::newStream(&pdf);
            image.replaceStreamData(wanted_page.scan->bytes, name("/DCTDecode"), QPDFObjectHandle::newNull());
            auto dictionary = image.getDict();
            dictionary.replaceKey("/Type", name("/XObject"));
            dictionary.replaceKey("/Subtype", name("/Image"));
            dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(wanted_page.scan->width));
            dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(wanted_page.scan->height));
            dictionary.replaceKey("/ColorSpace", name("/DeviceGray"));
            dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
            auto images = QPDFObjectHandle::newDictionary();
            images.replaceKey("/Scan", image);
            resources.replaceKey("/XObject", images);
            // The cm matrix stretches the unit image square to 595.2756 × 841.8898 points from the
            // origin, the A4 size that also serves as the default media box.
            content += "q 595.2756 0 0 841.8898 0 0 cm /Scan Do Q\n";
        }
        // Each line is drawn in 12-point Helvetica at x = 56, starting 780 points from the bottom
        // and moving 16 points down per line, so the third line sits at 748. y is cut to an int
        // for the operator.
        double y = 780;
        for (auto const& line : wanted_page.text_lines) {
            content
                += "BT /F1 12 Tf 56 " + std::to_string(static_cast<int>(y)) + " Td " + hex_win_ansi(line) + " Tj ET\n";
            y -= 16;
        }
        auto page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", name("/Page"));
        // std::to_string writes six decimals, so A4 becomes "[0 0 595.275600 841.889800]".
        auto const size = wanted_page.size.value_or(std::pair { 595.2756, 841.8898 });
        page.replaceKey("/MediaBox",
            QPDFObjectHandle::parse("[0 0 " + std::to_string(size.first) + " " + std::to_string(size.second) + "]"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        // The page dictionary is made indirect before it is added. Passing false appends it at the
        // end, so the page order follows `pages`.
        helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    save(pdf, path);
}

void write_pdf_with_images(std::filesystem::path const& path, std::vector<ImageObject> const& images)
{
    QPDF pdf;
    pdf.emptyPDF();
    auto xobjects = QPDFObjectHandle::newDictionary();
    std::string content;
    int number = 0;
    for (auto const& wanted_image : images) {
        auto stream = QPDFObjectHandle::newStream(&pdf);
        auto filters = QPDFObjectHandle::newArray();
        for (auto const& filter : wanted_image.filters)
            filters.appendItem(name(filter));
        // A single filter becomes a bare name unless filter_as_array is set. No filters or several
        // filters become an array, so {"/FlateDecode", "/DCTDecode"} gives a two-item array and an
        // empty list gives an empty array.
        QPDFObjectHandle filter = wanted_image.filter_as_array || wanted_image.filters.size() != 1
            ? filters
            : name(wanted_image.filters.front());
        // The filler bytes are stored as data already encoded under that filter, with null decode
        // parameters.
        stream.replaceStreamData(
            std::string(wanted_image.byte_count, wanted_image.filler), filter, QPDFObjectHandle::newNull());
        auto dictionary = stream.getDict();
        dictionary.replaceKey("/Type", name("/XObject"));
        // The *_as_reference flags turn the value into an indirect object, so the dictionary holds
        // a reference where a direct name or number would be.
        dictionary.replaceKey(
            "/Subtype", wanted_image.subtype_as_reference ? pdf.makeIndirectObject(name("/Image")) : name("/Image"));
        if (wanted_image.width) {
            // width_as_real keeps the number but changes its type: a width of 400 becomes the real
            // 400.0.
            auto width = wanted_image.width_as_real
                ? QPDFObjectHandle::newReal(std::to_string(*wanted_image.width) + ".0")
                : QPDFObjectHandle::newInteger(*wanted_image.width);
            dictionary.replaceKey("/Width", wanted_image.width_as_reference ? pdf.makeIndirectObject(width) : width);
        }
        if (wanted_image.height)
            dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(*wanted_image.height));
        dictionary.replaceKey("/ColorSpace", name("/DeviceRGB"));
        dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        char key[16];
        // Keys run /Im000, /Im001 and so on, in the order given; past 999 the number simply gets
        // longer.
        std::snprintf(key, sizeof key, "/Im%03d", number++);
        xobjects.replaceKey(key, stream);
        // Each image is drawn 10 × 10 points at the page origin, so every object is used by the
        // page content.
        content += std::string("q 10 0 0 10 0 0 cm ") + key + " Do Q\n";
    }
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    auto page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", name("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 595 842]"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    QPDFWriter writer(pdf, path.c_str());
    // The filler bytes are no real JPEG data and must stay as they are.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
}

namespace {

// Trims the text, then turns each run of white space into one U+0020. "  a \t b  " becomes "a b".
std::u32string collapse_spaces(std::string const& text)
{
    std::u32string out;
    bool pending_space = false;
    for (char32_t code_point : unicode::to_utf32(unicode::trim(text))) {
        if (unicode::is_white_space(code_point)) {
            pending_space = true;
            continue;
        }
        // The empty check drops space before the first character. A trailing run is never written,
        // because a space is only added in front of a following character.
        if (pending_space && !out.empty())
            out += U' ';
        pending_space = false;
        out += code_point;
    }
    return out;
}

}

// Levenshtein distance computed with two rows of the table. For "abc" against "abd" the distance
// is 1, giving 1 / 3 ≈ 0.333.
double character_error_rate(std::string const& expected, std::string const& recognised)
{
    auto const a = collapse_spaces(expected);
    auto const b = collapse_spaces(recognised);
    // previous holds the distances of row i − 1; row 0 is the cost of inserting the first j
    // characters of b, which is j.
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Matching characters cost nothing on the diagonal. The cell takes the cheapest of
            // deletion, insertion and that substitution.
            std::size_t const substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, substitution });
        }
        // The swap leaves the row just computed in previous, so after the loop previous[b.size()]
        // is the full distance.
        std::swap(previous, current);
    }
    // An empty expected text gives 0 if the recognised one is empty too, and 1 otherwise. The rate
    // is not capped at 1: "a" against "abc" gives 2 / 1 = 2.
    return a.empty() ? (b.empty() ? 0.0 : 1.0)
                     : static_cast<double>(previous[b.size()]) / static_cast<double>(a.size());
}

}
