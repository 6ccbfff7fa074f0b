#include "convert/pdf_writer.h"

#include "convert/win_ansi.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <exception>
#include <optional>
#include <vector>

namespace merovant::convert {

namespace {

constexpr double points_per_millimetre = 72.0 / 25.4;

constexpr std::array<std::string_view, 3> font_names { "/Helvetica", "/Helvetica-Bold", "/Helvetica-Oblique" };
constexpr std::array<std::string_view, 3> font_resources { "/F1", "/F2", "/F3" };

// Numbers go into the content in the classic notation whatever the process locale says.
void append_number(std::string& out, double value)
{
    char buffer[64];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.')
            text.remove_suffix(1);
    }
    if (text == "-0")
        text = "0";
    out += text;
}

void append_hex_string(std::string& out, std::string_view bytes)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += '<';
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    out += '>';
}

}

struct PdfWriter::Document {
    QPDF pdf;
    std::array<std::optional<QPDFObjectHandle>, 3> fonts;
    std::vector<QPDFObjectHandle> layers;
    std::vector<std::string> contents; // one per page, without the layer's brackets
};

PdfWriter::PdfWriter(std::unique_ptr<Document> document)
    : m_document(std::move(document))
{
}

PdfWriter::PdfWriter(PdfWriter&&) noexcept = default;
PdfWriter& PdfWriter::operator=(PdfWriter&&) noexcept = default;
PdfWriter::~PdfWriter() = default;

std::expected<PdfWriter, std::string> PdfWriter::create(std::string_view title)
{
    try {
        auto document = std::make_unique<Document>();
        document->pdf.emptyPDF();
        auto information = QPDFObjectHandle::newDictionary();
        information.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(std::string(title)));
        document->pdf.getTrailer().replaceKey("/Info", document->pdf.makeIndirectObject(information));
        PdfWriter writer(std::move(document));
        writer.new_page();
        return writer;
    } catch (std::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::expected<void, std::string> PdfWriter::add_font(Font font)
{
    try {
        auto dictionary = QPDFObjectHandle::newDictionary();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
        dictionary.replaceKey(
            "/BaseFont", QPDFObjectHandle::newName(std::string(font_names.at(static_cast<std::size_t>(font)))));
        dictionary.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
        m_document->fonts.at(static_cast<std::size_t>(font)) = m_document->pdf.makeIndirectObject(dictionary);
        return {};
    } catch (std::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

void PdfWriter::new_page()
{
    auto layer = QPDFObjectHandle::newDictionary();
    layer.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
    layer.replaceKey("/Name", QPDFObjectHandle::newUnicodeString("Ebene 1"));
    m_document->layers.push_back(m_document->pdf.makeIndirectObject(layer));
    m_document->contents.emplace_back();
}

void PdfWriter::set_fill_colour(Colour colour)
{
    auto& content = m_document->contents.back();
    append_number(content, colour.red);
    content += ' ';
    append_number(content, colour.green);
    content += ' ';
    append_number(content, colour.blue);
    content += " rg\n";
}

void PdfWriter::write_text(Font font, float size, float x, float y, std::string_view text)
{
    auto& content = m_document->contents.back();
    content += "BT ";
    content += font_resources.at(static_cast<std::size_t>(font));
    content += ' ';
    append_number(content, size);
    content += " Tf ";
    append_number(content, static_cast<double>(x) * points_per_millimetre);
    content += ' ';
    append_number(content, static_cast<double>(y) * points_per_millimetre);
    content += " Td ";
    append_hex_string(content, encode_win_ansi(text));
    content += " Tj ET\n";
}

std::expected<std::string, std::string> PdfWriter::serialise()
{
    try {
        auto& pdf = m_document->pdf;
        auto media_box = QPDFObjectHandle::newArray();
        media_box.appendItem(QPDFObjectHandle::newInteger(0));
        media_box.appendItem(QPDFObjectHandle::newInteger(0));
        media_box.appendItem(QPDFObjectHandle::newReal(page_width * points_per_millimetre, 4));
        media_box.appendItem(QPDFObjectHandle::newReal(page_height * points_per_millimetre, 4));
        auto fonts = QPDFObjectHandle::newDictionary();
        for (std::size_t index = 0; index < m_document->fonts.size(); ++index) {
            if (m_document->fonts[index])
                fonts.replaceKey(std::string(font_resources[index]), *m_document->fonts[index]);
        }
        QPDFPageDocumentHelper pages(pdf);
        auto all_layers = QPDFObjectHandle::newArray();
        for (std::size_t index = 0; index < m_document->contents.size(); ++index) {
            auto const& layer = m_document->layers[index];
            all_layers.appendItem(layer);
            std::string content = "/OC /L1 BDC\n" + m_document->contents[index] + "EMC\n";
            auto properties = QPDFObjectHandle::newDictionary();
            properties.replaceKey("/L1", layer);
            auto resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/Font", fonts);
            resources.replaceKey("/Properties", properties);
            auto page = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/MediaBox", media_box);
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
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
