#pragma once

// Small PDFs written at test time, so no test or benchmark needs a binary fixture.
// Header-only, because the benchmark program uses it too and does not link the test library.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::testing {

struct PdfPageSize {
    int width = 595;
    int height = 842;
};

// How the page font reads the bytes of its strings: the standard encoding, or WinAnsi for
// Latin-1 letters such as umlauts.
enum class PdfFontEncoding {
    Standard,
    WinAnsi,
};

// Where `pdf_text_lines` starts its first line, and how far apart the lines are.
struct PdfTextPlacement {
    int font_size = 12;
    int leading = 14;
    int x = 50;
    int y = 780;
};

// The WinAnsi bytes of a UTF-8 text that holds only Latin-1 letters, as the standard fonts
// read them with `PdfFontEncoding::WinAnsi`; other characters are left out.
inline std::string win_ansi_bytes(std::string_view text)
{
    std::string out;
    for (std::size_t index = 0; index < text.size(); ++index) {
        auto const byte = static_cast<unsigned char>(text[index]);
        if ((byte == 0xC2 || byte == 0xC3) && index + 1 < text.size()) {
            out += static_cast<char>((byte == 0xC3 ? 0xC0 : 0x80) | (static_cast<unsigned char>(text[++index]) & 0x3F));
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// A PDF string literal of the text, "(" and ")" around it and those two and the backslash
// escaped inside.
inline std::string pdf_string_literal(std::string_view text)
{
    std::string literal = "(";
    for (char character : text) {
        if (character == '(' || character == ')' || character == '\\')
            literal += '\\';
        literal += character;
    }
    return literal + ")";
}

// A content stream that sets each line in Helvetica (/F1), one under the other. The lines
// are taken as bytes of the font's encoding, so ASCII reads back as it was written.
inline std::string pdf_text_lines(std::vector<std::string> const& lines, PdfTextPlacement placement = {})
{
    std::string content = "BT /F1 " + std::to_string(placement.font_size) + " Tf " + std::to_string(placement.leading)
        + " TL " + std::to_string(placement.x) + " " + std::to_string(placement.y) + " Td\n";
    for (auto const& line : lines)
        content += pdf_string_literal(line) + " Tj T*\n";
    content += "ET";
    return content;
}

// A PDF with one page per content stream, Helvetica as the pages' font /F1, and a correct
// cross-reference table so no reader has to repair it. `extra_objects` are added as they
// are after the pages, referenced by nothing (a photo's image stream, for instance) unless
// `extra_resources`, entries added to every page's resource dictionary, name them: the first
// extra object is number 4 + 2 × the number of pages. `font_entries` are added to the font's
// dictionary (a /ToUnicode table among the extra objects, for instance).
inline std::string pdf_with_pages(std::vector<std::string> const& content_streams, PdfPageSize size = {},
    std::vector<std::string> const& extra_objects = {}, PdfFontEncoding encoding = PdfFontEncoding::Standard,
    std::string const& extra_resources = {}, std::string const& font_entries = {})
{
    // Objects 1 to 3 are the catalog, the page tree and the font; each page then takes two
    // numbers, its page object and its content stream.
    int const first_page = 4;
    std::string kids;
    for (std::size_t index = 0; index < content_streams.size(); ++index)
        kids += std::to_string(first_page + 2 * index) + " 0 R ";
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(content_streams.size()) + " >>");
    objects.push_back(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica ")
        + (encoding == PdfFontEncoding::WinAnsi ? "/Encoding /WinAnsiEncoding " : "") + font_entries + ">>");
    auto const media_box = "[0 0 " + std::to_string(size.width) + " " + std::to_string(size.height) + "]";
    for (std::size_t index = 0; index < content_streams.size(); ++index) {
        auto const& content = content_streams[index];
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + media_box
            + " /Resources << /Font << /F1 3 0 R >> " + extra_resources + " >> /Contents "
            + std::to_string(first_page + 2 * index + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    objects.insert(objects.end(), extra_objects.begin(), extra_objects.end());

    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    auto const xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        auto const number = std::to_string(offset);
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// An uncompressed 8-bit gray image object declaring `width` × `height` pixels whatever
// `data` holds: a reader that trusts the dictionary decodes that many.
inline std::string pdf_gray_image_object(long long width, long long height, std::string const& data = {})
{
    return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " + std::to_string(height)
        + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + std::to_string(data.size()) + " >>\nstream\n" + data
        + "\nendstream";
}

// The PDF with one changed `endobj`: the line break after the `endobj` that ends the object
// before object `object_number` taken out, so that object's header no longer starts a line
// and every offset after it is one byte off. qpdf, which rebuilds the cross-reference table
// from objects that start lines, loses the object; poppler, which finds object headers
// anywhere, repairs the file and reads it.
inline std::string pdf_with_object_glued_to_the_one_before(std::string pdf, int object_number)
{
    auto const seam = "endobj\n" + std::to_string(object_number) + " 0 obj";
    auto const at = pdf.find(seam);
    if (at != std::string::npos)
        pdf.erase(at + 6, 1);
    return pdf;
}

// A PDF of `page_count` pages that each draw the one image object `image` (as made by
// `pdf_gray_image_object`) over the whole page.
inline std::string pdf_with_image_pages(std::string const& image, std::size_t page_count, PdfPageSize size = {})
{
    auto const content
        = "q " + std::to_string(size.width) + " 0 0 " + std::to_string(size.height) + " 0 0 cm /Im1 Do Q\n";
    auto const image_number = std::to_string(4 + 2 * page_count);
    return pdf_with_pages(std::vector<std::string>(page_count, content), size, { image }, PdfFontEncoding::Standard,
        "/XObject << /Im1 " + image_number + " 0 R >>");
}

}
