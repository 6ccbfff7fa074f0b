#include "docs/pdftext/pdf_text.h"

namespace merovant::docs {

Json to_json(DocText const& doc)
{
    Json out = Json::object();
    out["text"] = doc.text;
    out["pages"] = doc.pages;
    out["has_text"] = doc.has_text;
    out["kind"] = doc.kind;
    return out;
}

std::expected<DocText, std::string> extract_pdf_text(std::filesystem::path const&)
{
    return std::unexpected(std::string("PDF-Text-Extraktion fehlgeschlagen: noch nicht gebaut"));
}

std::string classify_text_by_keywords(std::string_view) { return "unbekannt"; }

std::vector<std::string> zeugnis_kinds() { return { "arbeitszeugnis", "weiterbildung", "zeugnis" }; }

}
