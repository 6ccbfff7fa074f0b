/*
 * Suggests a file name from a document's text, in the form kind label, then issuer, then year,
 * joined by blanks and tidied with `tidy_file_name`. The kind comes from the first row of
 * `kind_labels` whose word appears in the folded text. The issuer comes from the given issuer list
 * or, failing that, from a line with a company form among the first four. The year is the last
 * four-digit run starting with 19 or 20. The built-in issuer list is empty, so the one-argument
 * overload always relies on the company line. `suggest_document_name` takes the text from the text
 * cache and answers an empty string when none is cached.
 */
#include "docs/name_suggestion.h"

#include "core/unicode.h"
#include "docs/document_maps.h"
#include "docs/store.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace merovant::docs {

namespace {

// Two search words per row. An empty second word is skipped by `kind_label`.
struct KindLabel {
    std::array<std::string_view, 2> search_words;
    std::string_view label;
};

// Tried from top to bottom on the folded text. An interim certificate also says
// "Arbeitszeugnis" in its body, so it is looked for first.
constexpr std::array<KindLabel, 8> kind_labels { {
    { { "zwischenzeugnis", {} }, "Zwischenzeugnis" },
    { { "arbeitszeugnis", {} }, "Arbeitszeugnis" },
    { { "lehrzeugnis", {} }, "Lehrzeugnis" },
    { { "notenausweis", {} }, "Notenausweis" },
    { { "faehigkeitszeugnis", "certificat de capacite" }, "Faehigkeitszeugnis" },
    { { "zertifikat", "bescheinigung" }, "Zertifikat" },
    { { "diplom", {} }, "Diplom" },
    { { "zeugnis", {} }, "Zeugnis" },
} };

// " ag " and " sa " need a blank on both sides, so that words like "Agentur" do not count.
constexpr std::array<std::string_view, 4> company_form_markers { " ag ", "gmbh", " sa ", "sarl" };

// The company line is looked for only where letterheads stand.
constexpr std::size_t company_line_search_lines = 4;
// Both limits count the bytes of the trimmed line, not its characters.
constexpr std::size_t company_line_minimum_bytes = 3;
constexpr std::size_t company_line_maximum_bytes = 50;

// The program names no issuers of its own; the company line of the letterhead finds them.
constexpr std::array<KnownIssuer, 0> built_in_issuers {};

// The search resumes after the inserted text, so a replacement is never scanned again.
void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
}

// The umlaut replacements run after lower-casing, so the words in `kind_labels` only need to be
// lower-case ASCII. For example, "Fähigkeitszeugnis" folds to "faehigkeitszeugnis".
std::string fold_text(std::string_view text)
{
    auto folded = unicode::to_lower(unicode::repair_utf8(text));
    replace_all(folded, "ä", "ae");
    replace_all(folded, "ö", "oe");
    replace_all(folded, "ü", "ue");
    replace_all(folded, "ß", "ss");
    return folded;
}

// The first matching row wins. Every more specific word contains "zeugnis", which is why that row
// comes last. A text that names both "Zwischenzeugnis" and "Arbeitszeugnis" gets
// "Zwischenzeugnis", and a text matching no row gets "Dokument".
std::string_view kind_label(std::string_view folded)
{
    for (auto const& row : kind_labels) {
        for (auto word : row.search_words) {
            if (!word.empty() && folded.find(word) != std::string_view::npos)
                return row.label;
        }
    }
    return "Dokument";
}

// An empty list returns at once without lower-casing the text. Otherwise the first issuer whose
// `search_text` occurs in the lower-cased text wins, so a `search_text` only matches if it is
// lower case.
std::optional<std::string> known_issuer(std::string_view text, std::span<KnownIssuer const> issuers)
{
    if (issuers.empty())
        return std::nullopt;
    auto lower = unicode::to_lower(unicode::repair_utf8(text));
    for (auto const& row : issuers) {
        if (lower.find(row.search_text) != std::string::npos)
            return std::string(row.issuer);
    }
    return std::nullopt;
}

std::optional<std::string> company_line(std::string_view text)
{
    std::size_t start = 0;
    // `start` may equal the text's size after a final newline. The empty last line is then still
    // examined and counts as one of the four.
    for (std::size_t line_number = 0; line_number < company_line_search_lines && start <= text.size(); ++line_number) {
        auto end = text.find('\n', start);
        auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only a line that ended in "\n" loses a trailing CR, which covers CRLF line ends.
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        auto trimmed = unicode::trim(line);
        if (trimmed.size() >= company_line_minimum_bytes && trimmed.size() <= company_line_maximum_bytes) {
            // The blanks added around the line let " ag " and " sa " match at its ends. For
            // example, "Muster AG" becomes " muster ag ".
            auto padded = " " + unicode::to_lower(unicode::repair_utf8(trimmed)) + " ";
            for (auto marker : company_form_markers) {
                if (padded.find(marker) != std::string::npos)
                    return tidy_file_name(trimmed);
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

bool is_ascii_digit(char character) { return character >= '0' && character <= '9'; }

// The last run of exactly four ASCII digits that begins with "19" or "20".
std::optional<std::string> last_year(std::string_view text)
{
    std::optional<std::string> year;
    std::size_t index = 0;
    // Each run of digits is judged whole. So "12019" is not a year, "1999 und 2021" gives "2021",
    // and "A2019" counts because the letter ends no digit run.
    while (index < text.size()) {
        if (!is_ascii_digit(text[index])) {
            ++index;
            continue;
        }
        std::size_t run_start = index;
        while (index < text.size() && is_ascii_digit(text[index]))
            ++index;
        auto run = text.substr(run_start, index - run_start);
        if (run.size() == 4 && (run.starts_with("19") || run.starts_with("20")))
            year = std::string(run);
    }
    return year;
}

}

// A span over a zero-length array, always empty.
std::span<KnownIssuer const> known_issuers() { return built_in_issuers; }

std::string suggest_name_from_text(std::string_view text) { return suggest_name_from_text(text, known_issuers()); }

std::string suggest_name_from_text(std::string_view text, std::span<KnownIssuer const> issuers)
{
    // The kind is taken from the folded text, but issuer and year are taken from the original
    // text, so the issuer keeps its case.
    std::string name(kind_label(fold_text(text)));
    auto issuer = known_issuer(text, issuers);
    if (!issuer)
        issuer = company_line(text);
    if (issuer)
        name += " " + *issuer;
    if (auto year = last_year(text))
        name += " " + *year;
    return tidy_file_name(name);
}

std::string suggest_document_name(AppHandle const& app, std::string_view name)
{
    auto texts = load_text_cache(app);
    auto entry = texts.find(name);
    // No cached text, or one that is only white space, yields an empty suggestion instead of
    // "Dokument".
    if (entry == texts.end() || unicode::is_blank(entry->second))
        return {};
    return suggest_name_from_text(entry->second);
}

}
