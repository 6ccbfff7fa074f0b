#pragma once

#include <array>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace merovant::convert {

// A PDF document of A4 pages with text in the standard Helvetica fonts. Every page holds
// one optional-content layer named "Ebene 1", into which all its text goes. Positions are
// millimetres from the lower left corner of the page, sizes points.
class PdfWriter {
public:
    enum class Font {
        Regular,
        Bold,
        Oblique,
    };

    struct Colour {
        float red = 0;
        float green = 0;
        float blue = 0;
    };

    // Starts the document with its first page; the title goes only into the document
    // information, never onto a page.
    [[nodiscard]] static std::expected<PdfWriter, std::string> create(std::string_view title);
    PdfWriter(PdfWriter&&) noexcept;
    PdfWriter& operator=(PdfWriter&&) noexcept;
    ~PdfWriter();

    // Adds one of the standard fonts, not embedded, in WinAnsiEncoding. The error is the
    // library's text.
    [[nodiscard]] std::expected<void, std::string> add_font(Font);
    // Ends the current page and starts a new one; further writing goes to its layer.
    void new_page();
    // The fill colour, which colours the text written after it.
    void set_fill_colour(Colour);
    // One line of UTF-8 text with its baseline starting at (x, y). Characters outside
    // WinAnsiEncoding get their nearest form or are left out.
    void write_text(Font, float size, float x, float y, std::string_view text);

    // The whole file. The error is the library's text.
    [[nodiscard]] std::expected<std::string, std::string> serialise();

private:
    struct Document;
    explicit PdfWriter(std::unique_ptr<Document>);
    std::unique_ptr<Document> m_document;
};

// A4 in millimetres.
inline constexpr float page_width = 210;
inline constexpr float page_height = 297;

}
