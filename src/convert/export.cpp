#include "convert/export.h"

#include "convert/docx_writer.h"
#include "convert/pdf_writer.h"
#include "convert/replace_file.h"
#include "core/unicode.h"

namespace merovant::convert {

namespace {

using Font = PdfWriter::Font;

// Pieces of the text between line feeds; a carriage return stays in its piece, an empty
// text is one empty piece and a final line feed gives a final empty piece.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        auto const feed = text.find('\n');
        pieces.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            return pieces;
        text.remove_prefix(feed + 1);
    }
}

std::expected<void, std::string> write_pdf_file(std::filesystem::path const& path, PdfWriter& document)
{
    constexpr std::string_view failed = "PDF-Erstellung fehlgeschlagen: ";
    auto bytes = document.serialise();
    if (!bytes)
        return std::unexpected(std::string(failed) + bytes.error());
    auto written = replace_file(path, *bytes);
    if (!written) {
        if (written.error().step == ReplaceStep::Create)
            return std::unexpected("Datei nicht erstellbar: " + written.error().text);
        return std::unexpected(std::string(failed) + written.error().text);
    }
    return {};
}

// Text layout of a titled text, in millimetres and points.
constexpr float text_left = 20;
constexpr float text_top = 277;
constexpr float text_bottom = 20;
constexpr float text_line_step = 5.5f;
constexpr float text_font_size = 11;
constexpr std::size_t text_wrap = 95;

// Layout of a CV.
constexpr float cv_top = 282;
constexpr float cv_bottom = 18;
constexpr PdfWriter::Colour dark { 0.1f, 0.1f, 0.1f };
constexpr PdfWriter::Colour accent { 0.06f, 0.32f, 0.19f };
constexpr PdfWriter::Colour grey { 0.27f, 0.27f, 0.27f };

}

std::vector<std::string> wrap_text_by_chars(std::string_view text, std::size_t width)
{
    if (unicode::trim(text).empty())
        return { std::string() };
    std::vector<std::string> lines;
    std::string line;
    std::size_t line_length = 0;
    for (;;) {
        auto const space = text.find(' ');
        auto const word = text.substr(0, space);
        auto const word_length = unicode::code_point_count(word);
        if (line.empty()) {
            line = word;
            line_length = word_length;
        } else if (line_length + word_length + 1 > width) {
            lines.push_back(std::move(line));
            line = word;
            line_length = word_length;
        } else {
            line += ' ';
            line += word;
            line_length += word_length + 1;
        }
        if (space == std::string_view::npos)
            break;
        text.remove_prefix(space + 1);
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::expected<void, std::string> export_text_pdf(
    std::filesystem::path const& path, std::string_view title, std::string_view text)
{
    auto document = PdfWriter::create(title);
    if (!document)
        return std::unexpected("PDF-Erstellung fehlgeschlagen: " + document.error());
    if (auto font = document->add_font(Font::Regular); !font)
        return std::unexpected("Font-Fehler: " + font.error());
    float y = text_top;
    for (auto piece : split_lines(text)) {
        for (auto const& line : wrap_text_by_chars(piece, text_wrap)) {
            if (y < text_bottom) {
                document->new_page();
                y = text_top;
            }
            document->write_text(Font::Regular, text_font_size, text_left, y, line);
            y -= text_line_step;
        }
    }
    return write_pdf_file(path, *document);
}

std::expected<void, std::string> export_docx_text(std::filesystem::path const& path, std::string_view text)
{
    DocxWriter document;
    for (auto piece : split_lines(text))
        document.add_paragraph(piece);
    auto package = document.build();
    if (!package)
        return std::unexpected("DOCX-Erstellung fehlgeschlagen: " + package.error());
    auto written = replace_file(path, *package);
    if (!written) {
        if (written.error().step == ReplaceStep::Create)
            return std::unexpected("Datei nicht erstellbar: " + written.error().text);
        return std::unexpected("DOCX-Erstellung fehlgeschlagen: " + written.error().text);
    }
    return {};
}

std::expected<void, std::string> export_cv_pdf_document(std::filesystem::path const& path, CvStruktur const& cv)
{
    auto document = PdfWriter::create("Lebenslauf");
    if (!document)
        return std::unexpected("PDF-Erstellung fehlgeschlagen: " + document.error());
    for (auto font : { Font::Regular, Font::Bold, Font::Oblique }) {
        if (auto added = document->add_font(font); !added)
            return std::unexpected("Font: " + added.error());
    }

    document->set_fill_colour(dark);
    document->write_text(Font::Bold, 18, 20, cv_top, cv.name);

    document->set_fill_colour(grey);
    std::string contact;
    for (std::size_t index = 0; index < cv.kontakt.size(); ++index) {
        if (index > 0)
            contact += "   ·   ";
        contact += cv.kontakt[index];
    }
    float y = 273;
    for (auto const& line : wrap_text_by_chars(contact, 110)) {
        document->write_text(Font::Regular, 9.5f, 20, y, line);
        y -= 4.8f;
    }
    y -= 3;

    for (auto const& section : cv.abschnitte) {
        if (y - 16 < cv_bottom) {
            document->new_page();
            y = cv_top;
        }
        y -= 3.5f;
        document->set_fill_colour(accent);
        document->write_text(Font::Bold, 11.5f, 20, y, section.titel);
        y -= 6.2f;

        for (auto const& entry : section.eintraege) {
            std::vector<std::vector<std::string>> bullet_lines;
            std::size_t bullet_line_count = 0;
            for (auto const& bullet : entry.bullets) {
                bullet_lines.push_back(wrap_text_by_chars(bullet, 90));
                bullet_line_count += bullet_lines.back().size();
            }
            std::vector<std::string> text_lines;
            if (!unicode::trim(entry.text).empty())
                text_lines = wrap_text_by_chars(entry.text, 100);
            std::string const line_a(unicode::trim(entry.titel));
            auto const date = unicode::trim(entry.datum);
            auto const company = unicode::trim(entry.firma);
            std::string line_b;
            if (!date.empty() && !company.empty())
                line_b = std::string(date) + "  ·  " + std::string(company);
            else
                line_b = !date.empty() ? std::string(date) : std::string(company);

            float height = 4.8f * static_cast<float>(text_lines.size()) + 4.6f * static_cast<float>(bullet_line_count)
                + (line_a.empty() ? 0.0f : 4.8f) + (line_b.empty() ? 0.0f : 4.6f) + 2.6f;
            // An entry is kept on one page unless it is taller than a fresh page can hold.
            if (height < 264 && y - height < cv_bottom) {
                document->new_page();
                y = cv_top;
            }
            if (!line_a.empty()) {
                document->set_fill_colour(dark);
                document->write_text(Font::Bold, 10, 20, y, line_a);
                y -= 4.8f;
            }
            if (!line_b.empty()) {
                document->set_fill_colour(grey);
                document->write_text(Font::Oblique, 9, 20, y, line_b);
                y -= 4.6f;
            }
            document->set_fill_colour(dark);
            for (auto const& lines : bullet_lines) {
                for (std::size_t index = 0; index < lines.size(); ++index) {
                    if (index == 0)
                        document->write_text(Font::Regular, 9.5f, 21, y, "•");
                    document->write_text(Font::Regular, 9.5f, 25, y, lines[index]);
                    y -= 4.6f;
                }
            }
            for (auto const& line : text_lines) {
                document->write_text(Font::Regular, 9.5f, 20, y, line);
                y -= 4.8f;
            }
            y -= 2.6f;
        }
    }
    return write_pdf_file(path, *document);
}

}
