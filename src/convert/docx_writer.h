#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::convert {

// A WordprocessingML document of plain paragraphs, each with one run of text and no
// formatting of its own; a tab in the text is the run's tab element.
class DocxWriter {
public:
    void add_paragraph(std::string_view text);
    // The DOCX package. The error is the zip library's text.
    [[nodiscard]] std::expected<std::string, std::string> build() const;

private:
    std::vector<std::string> m_paragraphs;
};

// Text for an XML element: the markup characters escaped, a carriage return kept as a
// character reference (a parser would turn a bare one into a line feed), and the
// characters XML 1.0 forbids (form feeds and other control characters) left out.
[[nodiscard]] std::string xml_text(std::string_view utf8);

}
