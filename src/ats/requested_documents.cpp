#include "ats/requested_documents.h"

#include "ats/word_lists.h"
#include "core/unicode.h"
#include "text/fold.h"

#include <algorithm>
#include <array>
#include <span>

namespace merovant::ats {

namespace {

constexpr std::array<std::string_view, 11> documents_section_headings {
    "bewerbungsunterlagen",
    "ihre bewerbung",
    "deine bewerbung",
    "bitte senden",
    "bewerbung an",
    "senden sie uns",
    "wir freuen uns auf ihre",
    "wir freuen uns auf deine",
    "ihre unterlagen",
    "vollstaendige unterlagen",
    "vollstaendigen unterlagen",
};

constexpr std::array<std::string_view, 6> request_phrases {
    "senden sie",
    "bitte senden",
    "beilegen",
    "einreichen",
    "bewerbungsunterlagen",
    "ihre unterlagen",
};

struct RequestedDocument {
    std::string_view name;
    std::span<std::string_view const> words;
};

constexpr std::string_view cv_words[] = { "lebenslauf", "curriculum vitae", "resume" };
constexpr std::string_view certificate_words[] = { "arbeitszeugnis", "zwischenzeugnis", "zeugnisse" };
constexpr std::string_view diploma_words[] = { "ausbildungsnachweis", "diplom", "abschlusszeugnis", "abschlussnachweis",
    "notenausweis", "ausbildungszeugnis" };
constexpr std::string_view other_certificate_words[] = { "zertifikat" };
constexpr std::string_view letter_words[]
    = { "motivationsschreiben", "anschreiben", "bewerbungsschreiben", "begleitschreiben" };
constexpr std::string_view photo_words[] = { "bewerbungsfoto", "lichtbild", "passfoto", "foto" };
constexpr std::string_view reference_words[] = { "referenz" };
constexpr std::string_view salary_words[] = { "lohnvorstellung", "gehaltsvorstellung", "salaervorstellung" };

constexpr RequestedDocument requested_documents[] = {
    { "Lebenslauf", cv_words },
    { "Arbeitszeugnisse", certificate_words },
    { "Diplome / Ausbildungsnachweise", diploma_words },
    { "Zertifikate", other_certificate_words },
    { "Motivationsschreiben", letter_words },
    { "Foto", photo_words },
    { "Referenzen", reference_words },
    { "Lohnvorstellung", salary_words },
};

bool contains_any(std::string_view folded_line, std::span<std::string_view const> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
        [&](std::string_view phrase) { return folded_line.find(phrase) != std::string_view::npos; });
}

// The Swiss word for the application documents: "Ihr Bewerbungsdossier", "Dossier:". Only
// the whole word counts, so a task such as "Personaldossiers führen" asks for nothing.
bool names_dossier(std::string_view folded_line)
{
    auto const words = text::letter_runs(folded_line);
    return std::any_of(words.begin(), words.end(),
        [](std::string_view word) { return word == "dossier" || word == "bewerbungsdossier"; });
}

bool is_heading_like(std::string_view trimmed)
{
    if (!trimmed.empty() && (trimmed.starts_with('#') || trimmed.ends_with(':')))
        return true;
    return unicode::code_point_count(trimmed) < 46;
}

void scan(std::string_view folded_line, std::vector<std::string>& found)
{
    for (auto const& document : requested_documents) {
        if (!contains_any(folded_line, document.words))
            continue;
        if (std::find(found.begin(), found.end(), document.name) == found.end())
            found.emplace_back(document.name);
    }
}

}

std::vector<std::string> extract_requested_documents(std::string_view job)
{
    // Words inside addresses ("lebenslauf@firma.ch", "www.firma.ch/foto") are no requests.
    auto const text = text::contact_patterns(job);
    auto const section_headings = word_lists::other_section_headings();
    auto const requirement_headings = word_lists::requirement_headings();

    std::vector<std::string> found;
    bool in_documents_section = false;
    std::string_view remaining = text;
    while (true) {
        auto const end = remaining.find('\n');
        auto line = remaining.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        auto const folded = text::fold_umlauts(line);

        bool read_for_requests = true;
        if (is_heading_like(unicode::trim(line))) {
            if (contains_any(folded, documents_section_headings) || names_dossier(folded)) {
                in_documents_section = true;
                scan(folded, found);
                read_for_requests = false;
            } else if (!contains_any(folded, requirement_headings) && !contains_any(folded, section_headings)
                && in_documents_section) {
                scan(folded, found);
                read_for_requests = false;
            }
        } else if (in_documents_section) {
            scan(folded, found);
            read_for_requests = false;
        }
        // Any other section ends the documents section; outside it only a line that asks
        // for something to be sent names requested documents.
        if (read_for_requests) {
            in_documents_section = false;
            if (contains_any(folded, request_phrases) || names_dossier(folded))
                scan(folded, found);
        }

        if (end == std::string_view::npos)
            break;
        remaining.remove_prefix(end + 1);
    }
    return found;
}

}
