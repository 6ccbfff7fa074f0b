#include "docs/pdftext/pdf_text.h"

#include "core/files.h"
#include "core/unicode.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <mutex>

namespace merovant::docs {

namespace {

constexpr std::string_view extraction_failed = "PDF-Text-Extraktion fehlgeschlagen: ";

void ignore_poppler_message(std::string const&, void*) { }

// Poppler writes its warnings about damaged files to standard error by default; the
// console program's standard error belongs to its own diagnostics, so they are dropped.
void silence_poppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(ignore_poppler_message, nullptr); });
}

std::string page_text(poppler::page const& page)
{
    // Reading order, as a person reads the page: the physical layout would indent every line
    // by its position and pad columns with runs of blanks, which the format checks would take
    // for a table on every page.
    auto bytes = page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    std::string text(bytes.begin(), bytes.end());
    // A form feed inside a page would make the page count wrong, since pages are counted by
    // their separators.
    std::replace(text.begin(), text.end(), '\f', '\n');
    return text;
}

// The Latin compatibility ligatures U+FB00 to U+FB06 spelled out in their letters: a PDF
// from a typesetting program may carry "Oﬃce" in its text layer, which neither a job ad
// nor a word list spells that way. Nothing else of the text changes. Works on valid UTF-8,
// where the three bytes EF AC 80 to EF AC 86 are exactly these characters.
std::string spell_out_ligatures(std::string const& text)
{
    static constexpr std::array<std::string_view, 7> letters { "ff", "fi", "fl", "ffi", "ffl", "st", "st" };
    std::string spelled;
    spelled.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (index + 2 < text.size() && text[index] == '\xEF' && text[index + 1] == '\xAC') {
            auto const last = static_cast<unsigned char>(text[index + 2]);
            if (last >= 0x80 && last <= 0x86) {
                spelled += letters.at(last - 0x80);
                index += 2;
                continue;
            }
        }
        spelled += text[index];
    }
    return spelled;
}

std::expected<std::string, std::string> text_layer(std::string const& bytes)
{
    silence_poppler();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::unexpected(std::string(extraction_failed) + "Datei zu gross");
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document)
        return std::unexpected(std::string(extraction_failed) + "keine lesbare PDF-Datei");
    // Poppler crashes when the pages of a document that still needs its user password are
    // touched, so the lock is checked before anything else.
    if (document->is_locked())
        return std::unexpected(std::string(extraction_failed) + "die PDF-Datei ist mit einem Passwort verschlüsselt");
    std::string text;
    int const page_count = document->pages();
    for (int index = 0; index < page_count; ++index) {
        if (index > 0)
            text += '\f';
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (page)
            text += page_text(*page);
    }
    return spell_out_ligatures(unicode::repair_utf8(text));
}

template<std::size_t Count>
std::size_t count_phrases(std::string_view text, std::array<std::string_view, Count> const& phrases)
{
    return static_cast<std::size_t>(std::count_if(phrases.begin(), phrases.end(),
        [&](std::string_view phrase) { return text.find(phrase) != std::string_view::npos; }));
}

constexpr std::array<std::string_view, 10> lebenslauf_phrases {
    "lebenslauf",
    "curriculum vitae",
    "berufserfahrung",
    "berufliche daten",
    "beruflicher werdegang",
    "werdegang",
    "persönliche daten",
    "persoenliche daten",
    "praktika",
    "kenntnisse",
};

constexpr std::array<std::string_view, 21> arbeitszeugnis_phrases {
    "arbeitszeugnis",
    "zwischenzeugnis",
    "zur vollsten zufriedenheit",
    "zur vollen zufriedenheit",
    "zu unserer zufriedenheit",
    "stets zu unserer",
    "verliess unser",
    "verlässt uns",
    "verlässt unser",
    "trat in unser",
    "in unser unternehmen",
    "war bei uns",
    "wir bestätigen, dass",
    "bescheinigen, dass",
    "tätig als",
    "beschäftigt als",
    "wir bedauern",
    "alles gute für die zukunft",
    "führungsverhalten",
    "sein verhalten",
    "ihr verhalten gegenüber",
};

constexpr std::array<std::string_view, 16> weiterbildung_phrases {
    "weiterbildung",
    "diplom",
    "zertifikat",
    "teilnahmebestätigung",
    "teilnahmebescheinigung",
    "lehrgang",
    "seminar",
    "fortbildung",
    "modul",
    "lehrabschluss",
    "fähigkeitszeugnis",
    "eidg. fähigkeitszeugnis",
    "berufsprüfung",
    "höhere fachschule",
    "zertifiziert",
    "erfolgreich abgeschlossen",
};

constexpr std::array<std::string_view, 10> zeugnis_phrases {
    "schulzeugnis",
    "notenausweis",
    "prädikat",
    "praktikumszeugnis",
    "abschlusszeugnis",
    "maturität",
    "bescheinig",
    "schuljahr",
    "notenblatt",
    "zeugnis",
};

constexpr std::array<std::string_view, 9> anschreiben_phrases {
    "sehr geehrte",
    "sehr geehrter",
    "bewerbung als",
    "motivationsschreiben",
    "ich bewerbe mich",
    "freue mich auf",
    "mit freundlichen grüssen",
    "mit freundlichen grüßen",
    "freundliche grüsse",
};

constexpr std::array<std::string_view, 13> stellenanzeige_phrases {
    "deine aufgaben",
    "ihre aufgaben",
    "anforderungen",
    "wir bieten",
    "wir suchen",
    "ihr profil",
    "dein profil",
    "das bringst du mit",
    "m/w/d",
    "w/m/d",
    "stellenangebot",
    "per sofort oder nach vereinbarung",
    "bewerbung an",
};

}

Json to_json(DocText const& doc)
{
    Json out = Json::object();
    out["text"] = doc.text;
    out["pages"] = doc.pages;
    out["has_text"] = doc.has_text;
    out["kind"] = doc.kind;
    return out;
}

std::expected<DocText, std::string> extract_pdf_text(std::filesystem::path const& path)
{
    auto bytes = files::read_all(path);
    if (!bytes)
        return std::unexpected("Datei nicht lesbar: " + bytes.error());
    auto text = text_layer(*bytes);
    if (!text)
        return std::unexpected(std::move(text.error()));
    DocText doc;
    doc.pages = static_cast<std::uint64_t>(std::count(text->begin(), text->end(), '\f')) + 1;
    doc.has_text = unicode::count_alphanumeric(*text) > 50;
    doc.kind = classify_text_by_keywords(*text);
    doc.text = std::move(*text);
    return doc;
}

std::string classify_text_by_keywords(std::string_view text)
{
    auto const lower = unicode::to_lower(text);
    if (unicode::is_blank(lower))
        return "unbekannt";
    // The order settles ties: a later kind wins only with a strictly higher score.
    std::array<std::pair<std::string_view, std::size_t>, 6> const scores { {
        { "lebenslauf", count_phrases(lower, lebenslauf_phrases) },
        { "arbeitszeugnis", count_phrases(lower, arbeitszeugnis_phrases) },
        { "weiterbildung", count_phrases(lower, weiterbildung_phrases) },
        { "anschreiben", count_phrases(lower, anschreiben_phrases) },
        { "stellenanzeige", count_phrases(lower, stellenanzeige_phrases) },
        { "zeugnis", count_phrases(lower, zeugnis_phrases) },
    } };
    std::string_view best = "unbekannt";
    std::size_t best_score = 0;
    for (auto const& [kind, score] : scores) {
        if (score > best_score) {
            best = kind;
            best_score = score;
        }
    }
    return std::string(best);
}

std::vector<std::string> zeugnis_kinds() { return { "arbeitszeugnis", "weiterbildung", "zeugnis" }; }

}
