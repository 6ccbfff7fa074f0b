#pragma once

#include <string>
#include <vector>

namespace merovant::docs::store_tests {

// A minimal PDF with one page per text, each set in Helvetica on one line (ASCII only),
// so that its text layer reads back as the given texts. `extra_objects` are added as they
// are, referenced by nothing (a photo's image stream, for instance).
inline std::string text_pdf(std::vector<std::string> const& pages, std::vector<std::string> const& extra_objects = {})
{
    std::vector<std::string> objects;
    std::string kids;
    int const first_page = 4;
    for (std::size_t index = 0; index < pages.size(); ++index)
        kids += std::to_string(first_page + 2 * index) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t index = 0; index < pages.size(); ++index) {
        std::string escaped;
        for (char character : pages[index]) {
            if (character == '(' || character == ')' || character == '\\')
                escaped += '\\';
            escaped += character;
        }
        std::string stream = "BT /F1 10 Tf 20 400 Td (" + escaped + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents "
            + std::to_string(first_page + 2 * index + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    }
    objects.insert(objects.end(), extra_objects.begin(), extra_objects.end());
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    auto xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}
