/*
 * Decides which laid-out lines of a plain text must share a page. key_of reduces a line to the
 * form the lowercase tables hold. is_heading_line and is_closing_line match that form against the
 * section-name and closing-formula tables. kept_with applies both to every text line, together
 * with each line's wrapped line count, so it can only run after wrapping. Its result maps each
 * laid-out line to the last line that must go with it; no state is kept between calls.
 */
#include "convert/kept_lines.h"

#include "core/unicode.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

namespace merovant::convert {

namespace {

// Section names of a CV, lower case, "ß" written "ss".
constexpr std::string_view german_headings[] = {
    "persönliche daten",
    "persönliche angaben",
    "personalien",
    "kontakt",
    "profil",
    "kurzprofil",
    "zusammenfassung",
    "berufserfahrung",
    "berufliche erfahrung",
    "beruflicher werdegang",
    "praxiserfahrung",
    "arbeitserfahrung",
    "ausbildung",
    "bildung",
    "schulbildung",
    "weiterbildung",
    "weiterbildungen",
    "kenntnisse",
    "fähigkeiten",
    "kompetenzen",
    "it-kenntnisse",
    "edv-kenntnisse",
    "sprachen",
    "interessen",
    "hobbys",
    "referenzen",
    "zertifikate",
    "auszeichnungen",
    "projekte",
};

// Like every heading table, an entry matches only a whole line once key_of has reduced it, so each
// entry must be written the way key_of would write it.
constexpr std::string_view french_headings[] = {
    "données personnelles",
    "informations personnelles",
    "profil",
    "résumé",
    "expérience professionnelle",
    "expériences professionnelles",
    "parcours professionnel",
    "formation",
    "formation continue",
    "compétences",
    "connaissances informatiques",
    "langues",
    "centres d'intérêt",
    "loisirs",
    "références",
    "certificats",
    "projets",
};

constexpr std::string_view italian_headings[] = {
    "dati personali",
    "profilo",
    "esperienza professionale",
    "esperienze professionali",
    "percorso professionale",
    "formazione",
    "formazione continua",
    "competenze",
    "conoscenze informatiche",
    "lingue",
    "interessi",
    "hobby",
    "referenze",
    "certificati",
    "progetti",
};

constexpr std::string_view english_headings[] = {
    "personal details",
    "personal information",
    "profile",
    "summary",
    "work experience",
    "professional experience",
    "experience",
    "education",
    "further education",
    "skills",
    "languages",
    "interests",
    "hobbies",
    "references",
    "certificates",
    "projects",
};

// Closing entries match a leading part of the key that ends at a blank or a comma, so "gruss" also
// covers "Gruss aus Bern", and "regards" covers "Regards, the team".
constexpr std::string_view german_closings[] = {
    "freundliche grüsse",
    "mit freundlichen grüssen",
    "mit freundlichem gruss",
    "beste grüsse",
    "mit besten grüssen",
    "herzliche grüsse",
    "mit herzlichen grüssen",
    "liebe grüsse",
    "viele grüsse",
    "sonnige grüsse",
    "hochachtungsvoll",
    "mit vorzüglicher hochachtung",
    "besten dank und freundliche grüsse",
    "vielen dank und freundliche grüsse",
    "mit bestem dank und freundlichen grüssen",
    "freundlich grüsst",
    "es grüsst sie freundlich",
    "es grüsst freundlich",
    "mit freundlichen grüssen und bestem dank",
    "gruss",
    "grüsse",
};

constexpr std::string_view french_closings[] = {
    "meilleures salutations",
    "avec mes meilleures salutations",
    "mes meilleures salutations",
    "salutations distinguées",
    "avec mes salutations distinguées",
    "sincères salutations",
    "avec mes sincères salutations",
    "cordiales salutations",
    "cordialement",
    "bien cordialement",
    "veuillez agréer",
    "je vous prie d'agréer",
};

constexpr std::string_view italian_closings[] = {
    "cordiali saluti",
    "distinti saluti",
    "con i migliori saluti",
    "con cordiali saluti",
    "con distinti saluti",
    "saluti cordiali",
    "cordialmente",
    "porgo distinti saluti",
    "porgo cordiali saluti",
};

constexpr std::string_view english_closings[] = {
    "kind regards",
    "best regards",
    "warm regards",
    "with kind regards",
    "with best regards",
    "regards",
    "yours sincerely",
    "yours faithfully",
    "sincerely",
    "sincerely yours",
    "best wishes",
};

// A line in capitals as a heading is no longer than this.
constexpr std::size_t longest_capitals_heading = 32;
// A closing formula with the words after it ("Freundliche Grüsse aus Bern", "Veuillez agréer,
// Madame, Monsieur, mes salutations distinguées.") is no longer than this.
constexpr std::size_t longest_closing = 120;

// The line as the tables hold it: trimmed, without a colon or comma at its end, lower case,
// "ß" as "ss".
std::string key_of(std::string_view line)
{
    auto trimmed = unicode::trim(line);
    // Each strip is followed by a trim, so "Formation :" loses both the colon and the blank before
    // it.
    while (trimmed.ends_with(':') || trimmed.ends_with(','))
        trimmed = unicode::trim(trimmed.substr(0, trimmed.size() - 1));
    auto key = unicode::to_lower(trimmed);
    // "ß" and "ss" are both two bytes in UTF-8, so offsets stay valid; the search resumes at the
    // replacement, which holds no "ß".
    for (auto at = key.find("ß"); at != std::string::npos; at = key.find("ß", at))
        key.replace(at, std::string_view("ß").size(), "ss");
    return key;
}

// True when the key equals an entry of any of the given tables; the spans let arrays of different
// lengths share one list.
bool in_tables(std::string_view key, std::initializer_list<std::span<std::string_view const>> tables)
{
    return std::ranges::any_of(tables, [&](auto table) { return std::ranges::find(table, key) != table.end(); });
}

// Returns false on any lowercase code point, and true only when at least one uppercase one
// appears, so a line such as "– 42 –" is no heading.
bool written_in_capitals(std::string_view line)
{
    bool capital = false;
    for (std::size_t offset = 0; offset < line.size();) {
        auto const code_point = unicode::decode_next(line, offset);
        if (unicode::is_lowercase(code_point))
            return false;
        capital = capital || unicode::is_uppercase(code_point);
    }
    return capital;
}

}

bool is_heading_line(std::string_view line)
{
    auto const trimmed = unicode::trim(line);
    if (trimmed.empty())
        return false;
    // Only the capitals test is limited in length; a table name qualifies at any length.
    if (in_tables(key_of(trimmed), { german_headings, french_headings, italian_headings, english_headings }))
        return true;
    return unicode::code_point_count(trimmed) <= longest_capitals_heading && written_in_capitals(trimmed);
}

bool is_closing_line(std::string_view line)
{
    auto const trimmed = unicode::trim(line);
    if (trimmed.empty() || unicode::code_point_count(trimmed) > longest_closing)
        return false;
    auto const key = key_of(trimmed);
    // The formula alone, or followed by more words after a blank or a comma.
    for (std::size_t end = key.size();; --end) {
        // Scans from the whole key down to the empty prefix and returns at the first prefix that
        // ends a word and is in a table. For example, "freundliche grüsse aus bern" fails at full
        // length and at "freundliche grüsse aus", then matches at the blank after "grüsse". The
        // longest_closing check bounds this scan.
        bool const at_word_end = end == key.size() || key[end] == ' ' || key[end] == ',';
        if (at_word_end
            && in_tables(std::string_view(key).substr(0, end),
                { german_closings, french_closings, italian_closings, english_closings }))
            return true;
        if (end == 0)
            return false;
    }
}

std::vector<std::size_t> kept_with(
    std::vector<std::string_view> const& pieces, std::vector<std::size_t> const& line_counts, std::size_t page_lines)
{
    // first_line[n] is piece n's first laid-out line, and the extra last entry holds the total;
    // counts {1, 0, 3} give {0, 1, 1, 4}, so a piece with no lines shares its index with the next
    // piece.
    std::vector<std::size_t> first_line(pieces.size() + 1, 0);
    for (std::size_t piece = 0; piece < pieces.size(); ++piece)
        first_line[piece + 1] = first_line[piece] + line_counts[piece];
    auto const line_total = first_line.back();
    std::vector<std::size_t> kept(line_total);
    for (std::size_t line = 0; line < line_total; ++line)
        kept[line] = line;
    std::vector<bool> blank(pieces.size());
    std::vector<bool> heading(pieces.size());
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        blank[piece] = unicode::is_blank(pieces[piece]);
        heading[piece] = !blank[piece] && is_heading_line(pieces[piece]);
    }
    // The last line that the piece keeps with its own first line; nothing when it keeps
    // none, or more than a page. The search never goes further than a page.
    auto run_end = [&](std::size_t piece) -> std::optional<std::size_t> {
        auto const start = first_line[piece];
        // True when the run from start through line would need more than page_lines lines.
        auto const longest = [&](std::size_t line) { return line - start + 1 > page_lines; };
        if (heading[piece]) {
            std::size_t wanted = 2;
            for (auto next = piece + 1; next < pieces.size() && !longest(first_line[next]); ++next) {
                if (blank[next] || heading[next])
                    continue;
                auto const taken = std::min(wanted, line_counts[next]);
                wanted -= taken;
                if (wanted == 0) {
                    auto const last = first_line[next] + taken - 1;
                    return longest(last) ? std::nullopt : std::optional(last);
                }
            }
            return std::nullopt;
        }
        // Reached only for non-headings, so a short closing written wholly in capitals is handled
        // as a heading.
        if (is_closing_line(pieces[piece])) {
            auto next = piece + 1;
            while (next < pieces.size() && blank[next] && !longest(first_line[next]))
                ++next;
            // Stopping on a blank piece means the page limit was hit before any signature began.
            if (next == pieces.size() || blank[next])
                return std::nullopt;
            // The signature runs to the next blank piece or the text's end, and fails as a whole
            // when its next piece would start past a page.
            for (; next + 1 < pieces.size() && !blank[next + 1]; ++next) {
                if (longest(first_line[next + 1]))
                    return std::nullopt;
            }
            // first_line has one entry more than pieces, so this index holds even when the
            // signature ends the text.
            auto const last = first_line[next + 1] - 1;
            return longest(last) ? std::nullopt : std::optional(last);
        }
        return std::nullopt;
    };
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        // A piece with no lines has no first line of its own; its index belongs to the next piece,
        // whose run must not be overwritten.
        if (line_counts[piece] == 0)
            continue;
        if (auto end = run_end(piece))
            kept[first_line[piece]] = *end;
    }
    // A run that another run begins in is kept together with it, from the back, so each line
    // knows the whole run it begins; a joined run longer than a page keeps its own end.
    for (auto line = line_total; line-- > 0;) {
        auto end = kept[line];
        for (auto inner = line + 1; inner <= end && inner < line_total; ++inner)
            end = std::max(end, kept[inner]);
        // Otherwise kept[line] keeps the value run_end set, or the line itself.
        if (end - line + 1 <= page_lines)
            kept[line] = end;
    }
    return kept;
}

}
