/*
 * Builds a DOCX package in memory from stored plain paragraphs. Each paragraph becomes one
 * WordprocessingML paragraph: its text is escaped by xml_text, and its tabs and line-breaking
 * characters become elements of their own, found by next_element. build wraps that body in fixed
 * start and end markup, packs it with the fixed parts into a zip held in a libzip buffer source,
 * and reads the finished archive back into a string. Any libzip failure is returned as text from
 * zip_error_text.
 */
#include "convert/docx_writer.h"

#include "core/files.h"
#include "core/unicode.h"

#include <zip.h>

#include <array>
#include <memory>
#include <utility>

namespace merovant::convert {

namespace {

// The part names in these overrides must match the names given to the parts in build; the other
// .xml parts fall back to the plain xml default.
constexpr std::string_view content_types
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
      R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
      R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
      R"(</Types>)";

// Package-level relationships with targets relative to the package root; rId1 marks
// word/document.xml as the main document.
constexpr std::string_view package_relationships
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
      R"(</Relationships>)";

// Resolved relative to the word folder, so the target styles.xml means word/styles.xml.
constexpr std::string_view document_relationships
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";

// Font sizes are in half-points, so 22 gives 11 pt text.
constexpr std::string_view styles
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:eastAsia="Calibri" w:cs="Calibri"/>)"
      R"(<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="de-CH"/></w:rPr></w:rPrDefault>)"
      R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="259" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>)"
      R"(</w:styles>)";

constexpr std::string_view application_properties
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">)"
      R"(<Application>Kestrune Beta</Application></Properties>)";

// The body opened here is closed by document_end after its section properties, which must be the
// body's last child.
constexpr std::string_view document_start
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

// A4 with margins of 2.5 cm, in twentieths of a point.
constexpr std::string_view document_end
    = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
      R"(<w:pgMar w:top="1417" w:right="1417" w:bottom="1134" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)"
      R"(</w:sectPr></w:body></w:document>)";

// Keeps the XML 1.0 character set: below 0x20 only tab, line feed and carriage return, no
// surrogates, no 0xFFFE or 0xFFFF, nothing above 0x10FFFF; for example, 0x0C gives false.
bool allowed_in_xml(char32_t code_point)
{
    if (code_point < 0x20)
        return code_point == 0x09 || code_point == 0x0A || code_point == 0x0D;
    if (code_point >= 0xD800 && code_point <= 0xDFFF)
        return false;
    return code_point != 0xFFFE && code_point != 0xFFFF && code_point <= 0x10FFFF;
}

// The next character of a line that the document writes as an element of its own.
struct RunElement {
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
    std::string_view name;
};

// Finds the earliest of the table's characters; a result whose at is npos means the line holds
// none of them. For "a\tb\x0Bc", the tab at 1 beats the vertical tab at 3, giving {1, 1,
// "<w:tab/>"}.
RunElement next_element(std::string_view line)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> elements { {
        { "\t", "<w:tab/>" },
        { "\x0B", "<w:br/>" },
        { "\x0C", "<w:br/>" },
        { "\u0085", "<w:br/>" },
        { "\u2028", "<w:br/>" },
        { "\u2029", "<w:br/>" },
    } };
    RunElement first;
    for (auto [character, name] : elements) {
        auto const at = line.find(character);
        // The strict comparison against the starting npos skips characters that are absent; length
        // is the byte size, so a line separator is three bytes.
        if (at < first.at)
            first = { at, character.size(), name };
    }
    return first;
}

// libzip may return no text, so a fixed German message stands in its place.
std::string zip_error_text(zip_error_t* error)
{
    char const* text = zip_error_strerror(error);
    return text ? files::with_german_causes(text) : std::string("unbekannter Fehler");
}

// Lets the unique_ptr in build release its reference to the buffer on every return.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}

// Copies the original bytes of each allowed code point, so the output is usually as long as the
// input, which the reserve assumes.
std::string xml_text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        std::size_t const start = offset;
        char32_t const code_point = unicode::decode_next(utf8, offset);
        // decode_next has already moved offset past the character, so skipping here drops it from
        // the output.
        if (!allowed_in_xml(code_point))
            continue;
        switch (code_point) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        case 0xFFFD:
            // Either a real replacement character or a byte that is no UTF-8.
            unicode::append_utf8(out, 0xFFFD);
            break;
        default:
            out.append(utf8.substr(start, offset - start));
        }
    }
    return out;
}

void DocxWriter::add_paragraph(std::string_view text) { m_paragraphs.emplace_back(text); }

std::expected<std::string, std::string> DocxWriter::build() const
{
    std::string document(document_start);
    for (auto const& paragraph : m_paragraphs) {
        // A tab is the format's own element: inside a text element a word processor shows
        // it as a space. So is a break of the line inside the paragraph, for the characters
        // that break a line elsewhere (a vertical tab, a form feed, the next-line control,
        // the line and paragraph separators), which a text element cannot hold or a word
        // processor would not break at; left out, they would join the words on their sides.
        document += R"(<w:p><w:r><w:t xml:space="preserve">)";
        std::string_view rest = paragraph;
        // Each element closes the current text element, writes itself and opens a new one: "a\tb"
        // gives <w:t>a</w:t><w:tab/><w:t>b</w:t>. An element at the very start leaves an empty
        // text element before it.
        for (auto element = next_element(rest); element.at != std::string_view::npos; element = next_element(rest)) {
            document += xml_text(rest.substr(0, element.at));
            document += R"(</w:t>)";
            document += element.name;
            document += R"(<w:t xml:space="preserve">)";
            rest.remove_prefix(element.at + element.length);
        }
        document += xml_text(rest);
        document += "</w:t></w:r></w:p>";
    }
    document += document_end;

    // With freep 0, zip_source_buffer does not copy these views, and zip_close reads them. The
    // local string document must therefore outlive zip_close.
    std::array<std::pair<char const*, std::string_view>, 6> const parts { {
        { "[Content_Types].xml", content_types },
        { "_rels/.rels", package_relationships },
        { "word/document.xml", document },
        { "word/_rels/document.xml.rels", document_relationships },
        { "word/styles.xml", styles },
        { "docProps/app.xml", application_properties },
    } };

    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        auto text = zip_error_text(&error);
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    // The archive releases its source when it is closed; the buffer is kept to read it back.
    zip_source_keep(buffer.get());
    // ZIP_TRUNCATE starts an empty archive in the buffer rather than reading one from it.
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer.get());
        auto text = zip_error_text(&error);
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    zip_error_fini(&error);
    for (auto const& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        // When zip_file_add fails, the source still belongs to the caller, so it is freed here.
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            auto text = zip_error_text(zip_get_error(archive));
            // zip_discard frees the archive without writing anything.
            zip_discard(archive);
            return std::unexpected(std::move(text));
        }
    }
    // zip_close writes the archive into the buffer. When it fails the archive stays open, so it is
    // discarded.
    if (zip_close(archive) < 0) {
        auto text = zip_error_text(zip_get_error(archive));
        zip_discard(archive);
        return std::unexpected(std::move(text));
    }
    std::string package;
    // The buffer is reopened for reading only after the archive has released it.
    if (zip_source_open(buffer.get()) < 0)
        return std::unexpected(zip_error_text(zip_source_error(buffer.get())));
    // The package size is found by seeking to the end and then back to the start before reading.
    zip_source_seek(buffer.get(), 0, SEEK_END);
    auto const size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    if (size < 0) {
        zip_source_close(buffer.get());
        return std::unexpected(zip_error_text(zip_source_error(buffer.get())));
    }
    package.resize(static_cast<std::size_t>(size));
    auto const read = zip_source_read(buffer.get(), package.data(), package.size());
    zip_source_close(buffer.get());
    // A short read counts as a failure, so a partial package is never returned.
    if (read != size)
        return std::unexpected(zip_error_text(zip_source_error(buffer.get())));
    return package;
}

}
