/*
 * Cuts a scan's page texts into documents and names each part. normalised_page_head repairs a page
 * text to UTF-8, keeps its head, lower-cases it and spells out the umlauts. group_pages opens a
 * new group wherever head_starts_document finds a start word in that head. part_label,
 * part_file_name and part_text then turn a group into a label, a file name and one joined text.
 */
#include "docs/split_grouping.h"

#include "core/unicode.h"
#include "docs/file_names.h"
#include "docs/store.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

namespace merovant::docs {

namespace {

// Matched as substrings anywhere in the head, so "zeugnis" already covers every compound ending in
// it, and "bestaetigung" covers its two compounds; the longer words change nothing about the
// yes/no result. They are spelled without umlauts because heads are normalised first.
constexpr std::array<std::string_view, 18> document_start_words {
    "arbeitszeugnis",
    "zwischenzeugnis",
    "praktikumszeugnis",
    "lehrzeugnis",
    "schlusszeugnis",
    "ausbildungszeugnis",
    "abschlusszeugnis",
    "arbeitsbestaetigung",
    "zeugnis",
    "zertifikat",
    "diplom",
    "bescheinigung",
    "bestaetigung",
    "teilnahmebestaetigung",
    "notenausweis",
    "urkunde",
    "attest",
    "fachausweis",
};

// Tried from top to bottom; the first word found names the part.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> part_labels { {
    { "arbeitszeugnis", "Arbeitszeugnis" },
    { "zwischenzeugnis", "Zwischenzeugnis" },
    { "zertifikat", "Zertifikat" },
    { "diplom", "Diplom" },
    { "notenausweis", "Notenausweis" },
    { "bescheinigung", "Bescheinigung" },
    { "bestaetigung", "Bescheinigung" },
    { "urkunde", "Urkunde" },
    { "zeugnis", "Zeugnis" },
} };

// Applied after lower-casing, so only the lower-case forms are needed; each umlaut is a two-byte
// UTF-8 sequence.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> umlaut_spellings { {
    { "ä", "ae" },
    { "ö", "oe" },
    { "ü", "ue" },
    { "ß", "ss" },
} };

// Searching on after the inserted text keeps a replacement from being matched again, so the loop
// ends.
void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
}

}

// The cut counts code points of repaired text, not bytes, and comes before the umlaut spelling. A
// head can therefore grow past 350 code points, since each ä, ö, ü or ß becomes two letters.
std::string normalised_page_head(std::string_view page_text)
{
    auto valid = unicode::repair_utf8(page_text);
    auto head = unicode::to_lower(unicode::prefix_code_points(valid, page_head_length));
    for (auto [umlaut, spelling] : umlaut_spellings)
        replace_all(head, umlaut, spelling);
    return head;
}

// One word anywhere in the head is enough; an empty head gives false.
bool head_starts_document(std::string_view normalised_head)
{
    return std::ranges::any_of(document_start_words,
        [&](std::string_view word) { return normalised_head.find(word) != std::string_view::npos; });
}

std::vector<std::vector<std::size_t>> group_pages(std::vector<std::string> const& page_texts)
{
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t index = 0; index < page_texts.size(); ++index) {
        std::size_t page = index + 1;
        // The empty group list makes page 1 open a group whatever its head says. Heads "Zeugnis
        // …", "Seite 2", "Diplom …" give {{1, 2}, {3}}.
        if (groups.empty() || head_starts_document(normalised_page_head(page_texts[index])))
            groups.push_back({ page });
        else
            groups.back().push_back(page);
    }
    return groups;
}

// The first pair in list order wins: a head holding "zwischenzeugnis" gives "Zwischenzeugnis",
// although "zeugnis" also matches.
std::string part_label(std::string_view normalised_head)
{
    for (auto [word, label] : part_labels) {
        if (normalised_head.find(word) != std::string_view::npos)
            return std::string(label);
    }
    return "Dokument";
}

// The stem drops any folder part and the last extension, so "Scan/Zeugnisse.pdf", part 2, "Diplom"
// gives "Zeugnisse — Teil 2 - Diplom.pdf".
std::string part_file_name(std::string_view source_name, std::size_t part_number, std::string_view label)
{
    std::string stem = std::filesystem::path(std::string(source_name)).stem().native();
    if (stem.empty() || !unicode::is_valid_utf8(stem))
        stem = untitled_file_name;
    // A source named by hand with a leading "_" must not give parts that are never listed.
    return without_reserved_prefix(
        tidy_file_name(stem + " \u2014 Teil " + std::to_string(part_number) + " - " + std::string(label) + ".pdf"),
        tidy_file_name);
}

// Pages are 1-based, hence page - 1; at() throws std::out_of_range for a page past the texts.
// Pages {1, 3} give text 1, a blank line, text 3; no pages give "".
std::string part_text(std::vector<std::string> const& page_texts, std::vector<std::size_t> const& pages)
{
    std::string text;
    bool first = true;
    for (std::size_t page : pages) {
        if (!first)
            text += "\n\n";
        first = false;
        text += page_texts.at(page - 1);
    }
    return text;
}

}
