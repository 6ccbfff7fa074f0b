#pragma once

#include "core/json.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::docs {

// The text of a document as the store and the page see it.
struct DocText {
    std::string text;
    std::uint64_t pages = 0;
    bool has_text = false;
    std::string kind;
};

[[nodiscard]] Json to_json(DocText const&);

// The text layer of a PDF: page texts joined by one form feed, the page count, whether it
// holds more than 50 letters or digits, and its document kind. Starts no thread and no
// text recognition. Failures: "Datei nicht lesbar: …", "PDF-Text-Extraktion fehlgeschlagen: …".
[[nodiscard]] std::expected<DocText, std::string> extract_pdf_text(std::filesystem::path const&);

// A document kind key for a text: "lebenslauf", "arbeitszeugnis", "weiterbildung",
// "zeugnis", "anschreiben", "stellenanzeige", or "unbekannt". Never fails.
[[nodiscard]] std::string classify_text_by_keywords(std::string_view text);

// The kinds that count as certificates: "arbeitszeugnis", "weiterbildung", "zeugnis".
[[nodiscard]] std::vector<std::string> zeugnis_kinds();

}
