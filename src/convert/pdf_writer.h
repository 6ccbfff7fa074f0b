#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace merovant::convert {

// A PDF document of A4 pages with text in Liberation Sans, the metric twin of Helvetica, so
// lines take the room that Helvetica gives them. Each font goes into the file as a subset
// of the glyphs used; a character that Liberation Sans lacks (✓, other scripts) is drawn
// from the installed font that has it, also embedded. Every page holds one optional-content
// layer named "Ebene 1", into which all its text goes. Positions are millimetres from the
// lower left corner of the page, sizes points.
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

    // Starts the document with its first page. Title and author go only into the document
    // information, never onto a page, without the noncharacters (U+FFFE, U+FDD0 …), which
    // its text strings cannot hold; an empty author is left out.
    [[nodiscard]] static std::expected<PdfWriter, std::string> create(
        std::string_view title, std::string_view author = {});
    PdfWriter(PdfWriter&&) noexcept;
    PdfWriter& operator=(PdfWriter&&) noexcept;
    ~PdfWriter();

    // Makes the font ready. Fails with a text that names the missing font when the machine
    // would draw it in another family or a made-up weight or slant, which would change the
    // layout.
    [[nodiscard]] std::expected<void, std::string> add_font(Font);
    // Ends the current page and starts a new one; further writing goes to its layer.
    void new_page();
    // The fill colour, which colours the text written after it.
    void set_fill_colour(Colour);
    // The width, in millimetres, that write_text gives the text, however long it is.
    [[nodiscard]] double text_width(Font, float size, std::string_view text);
    // The characters of the text that no installed font holds, in the order they first
    // occur, as write_text would answer them; nothing is drawn.
    [[nodiscard]] std::u32string characters_without_font(Font, std::string_view text);
    // One line of UTF-8 text with its baseline starting at (x, y), read left to right.
    // Control characters and noncharacters are left out, except a tab and the characters
    // that separate lines elsewhere (a line feed, a vertical tab, a form feed, a carriage
    // return inside the line), each drawn as a space. Answers the characters that no installed font holds (drawn as
    // boxes), in the order they first occur; empty when every character is drawn.
    std::u32string write_text(Font, float size, float x, float y, std::string_view text);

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

// "„王“ (U+738B)": a character for a message.
[[nodiscard]] std::string describe_character(char32_t);

}
