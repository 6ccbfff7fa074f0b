/*
 * Turns labelled ad files into the ad's plain text plus one ByteMarks entry per byte of it. A file
 * is a header of "# key: value" lines, a "---" line, then body lines "label | text". parse_ad
 * walks the lines, fills the metadata from the header and hands each body line to strip_line,
 * which drops the mark syntax and pushes a mark for every byte it appends, so text and marks
 * always keep the same length. read_ad reads one file and read_ads reads every ".ad" file under a
 * folder.
 */
#include "ats/ad_corpus.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace merovant::ats::corpus {

namespace {

// The order is the meaning: ByteMarks::part stores an index into this array, the first twelve are
// content labels and index 0 is what label_index returns for an unknown label.
constexpr std::array<std::string_view, 23> all_labels { "other", "title", "head", "intro", "task", "req", "nice",
    "offer", "apply", "about", "contact", "details", "h-intro", "h-task", "h-req", "h-nice", "h-offer", "h-apply",
    "h-about", "h-contact", "h-details", "h-other", "h-position" };

// Labels below this index are content labels ("other" through "details"); only these may be
// switched to by "@label " inside a line.
constexpr std::size_t content_labels = 12;

std::vector<std::string> list_of(std::string_view value)
{
    std::vector<std::string> items;
    // "-" stands for an empty list.
    if (value == "-")
        return items;
    std::size_t start = 0;
    // Splits at commas, trims blanks only and drops empty items: "a, ,b," gives {"a", "b"}; when
    // the last comma is found at the end, start passes the size and the loop stops.
    while (start <= value.size()) {
        auto const comma = std::min(value.find(',', start), value.size());
        auto item = value.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty())
            items.emplace_back(item);
        start = comma + 1;
    }
    return items;
}

std::optional<std::uint8_t> find_label(std::string_view label)
{
    auto const found = std::find(all_labels.begin(), all_labels.end(), label);
    if (found == all_labels.end())
        return std::nullopt;
    return static_cast<std::uint8_t>(found - all_labels.begin());
}

// The text of one labelled line without its marks, and the marks of each of its bytes.
std::expected<void, std::string> strip_line(
    std::string_view text, std::uint8_t line_part, LabelledAd& ad, std::size_t number)
{
    // Starts as the line's label but can change mid-line through "@label ".
    std::uint8_t part = line_part;
    bool const nice_line = all_labels[line_part] == "nice";
    bool keyword = false;
    bool label = false;
    // "{?" or "{!", or nothing.
    char clause = 0;
    auto emit = [&](char c) {
        ad.text += c;
        // On a "nice" line every byte is welcome unless inside "{!…}"; on any other line only
        // bytes inside "{?…}" are. This follows the line's own label, not a later "@" switch.
        bool welcome = nice_line ? clause != '!' : clause == '?';
        ad.marks.push_back({ part, keyword, welcome, label });
    };
    auto fault = [&](std::string_view what) {
        return std::unexpected("Zeile " + std::to_string(number) + ": " + std::string(what));
    };
    for (std::size_t i = 0; i < text.size();) {
        auto const rest = text.substr(i);
        // A doubled mark character is an escape: "[[" appends one literal "[" with the current
        // marks.
        if (rest.starts_with("[[") || rest.starts_with("]]") || rest.starts_with("{{") || rest.starts_with("}}")
            || rest.starts_with("<<") || rest.starts_with(">>")) {
            emit(rest[0]);
            i += 2;
            continue;
        }
        // "@req " switches the part for the rest of the line and consumes the blank; an unknown or
        // heading label leaves the "@" as ordinary text.
        if (rest.starts_with('@')) {
            auto const blank = rest.find(' ');
            if (blank != std::string_view::npos) {
                auto const switched = find_label(rest.substr(1, blank - 1));
                if (switched && *switched < content_labels) {
                    part = *switched;
                    i += blank + 1;
                    continue;
                }
            }
        }
        // These open and close marks are dropped without changing any flag.
        if (rest.starts_with("((+") || rest.starts_with("((-")) {
            i += 3;
            continue;
        }
        if (rest.starts_with("))")) {
            i += 2;
            continue;
        }
        // A new "{?" or "{!" replaces the open clause; clauses do not nest.
        if (rest.starts_with("{?") || rest.starts_with("{!")) {
            clause = rest[1];
            i += 2;
            continue;
        }
        char const c = rest[0];
        // Single mark characters append no byte; only "}" without an open clause is an error, the
        // other flags are not checked for balance.
        if (c == '}') {
            if (!clause)
                return fault("} ohne {");
            clause = 0;
        } else if (c == '[') {
            keyword = true;
        } else if (c == ']') {
            keyword = false;
        } else if (c == '<') {
            label = true;
        } else if (c == '>') {
            label = false;
        } else {
            emit(c);
        }
        ++i;
    }
    return {};
}

}

std::span<std::string_view const> labels() { return all_labels; }

std::uint8_t label_index(std::string_view label) { return find_label(label).value_or(0); }

bool is_heading_label(std::string_view label) { return label.starts_with("h-"); }

std::expected<LabelledAd, std::string> parse_ad(std::string_view id, std::string_view file)
{
    LabelledAd ad;
    ad.id = id;
    bool body = false;
    std::size_t number = 0;
    bool first_line = true;
    std::uint8_t previous_part = 0;
    // A final line without a line feed is still read; a trailing line feed adds no empty line.
    while (!file.empty()) {
        auto const end = file.find('\n');
        auto line = file.substr(0, end);
        file = end == std::string_view::npos ? std::string_view {} : file.substr(end + 1);
        ++number;
        if (!body) {
            if (line == "---") {
                body = true;
                continue;
            }
            // Every line before "---" must start with "# "; lines without ": " and unknown keys
            // are skipped.
            if (!line.starts_with("# "))
                return std::unexpected("Zeile " + std::to_string(number) + ": Kopfzeile ohne \"# \"");
            auto const colon = line.find(": ");
            if (colon == std::string_view::npos)
                continue;
            auto const key = line.substr(2, colon - 2);
            auto const value = line.substr(colon + 2);
            if (key == "lang")
                ad.language = value;
            else if (key == "family")
                ad.family = value;
            else if (key == "title")
                ad.title = value;
            else if (key == "employer")
                ad.employer = value == "-" ? std::string() : std::string(value);
            else if (key == "layout")
                ad.layouts = list_of(value);
            else if (key == "documents")
                ad.documents = list_of(value);
            continue;
        }
        // The line feed between body lines takes the part the previous line ended with and no
        // flags; an empty body line adds only its line feed.
        if (!first_line) {
            ad.text += '\n';
            ad.marks.push_back({ previous_part, false, false, false });
        }
        first_line = false;
        if (line.empty())
            continue;
        // "req | Lehre" gives label "req" and text "Lehre"; "req |" gives a label with empty text.
        auto separator = line.find(" | ");
        std::string_view label_text;
        std::string_view text;
        if (separator == std::string_view::npos) {
            if (!line.ends_with(" |"))
                return std::unexpected("Zeile " + std::to_string(number) + ": keine Bezeichnung");
            label_text = line.substr(0, line.size() - 2);
        } else {
            label_text = line.substr(0, separator);
            text = line.substr(separator + 3);
        }
        auto const part = find_label(label_text);
        if (!part)
            return std::unexpected(
                "Zeile " + std::to_string(number) + ": unbekannte Bezeichnung " + std::string(label_text));
        previous_part = *part;
        if (auto stripped = strip_line(text, *part, ad, number); !stripped)
            return std::unexpected(std::move(stripped.error()));
        // Carries an "@" switch of this line into the part of the next line feed.
        if (!ad.marks.empty())
            previous_part = ad.marks.back().part;
    }
    if (!body)
        return std::unexpected(std::string("keine Zeile \"---\""));
    // Without a "family" key the ad is its own family.
    if (ad.family.empty())
        ad.family = ad.id;
    return ad;
}

std::expected<LabelledAd, std::string> read_ad(std::filesystem::path const& path)
{
    // Binary mode keeps the bytes, line feeds included, as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::unexpected("Datei nicht lesbar: " + path.string());
    std::string const text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    // The file name without its extension becomes the id.
    auto ad = parse_ad(path.stem().string(), text);
    if (!ad)
        return std::unexpected(path.string() + ": " + ad.error());
    return ad;
}

std::expected<std::vector<LabelledAd>, std::string> read_ads(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // Errors are reported through the error code instead of thrown and end the walk.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".ad")
            paths.push_back(it->path());
    }
    if (error)
        return std::unexpected("Ordner nicht lesbar: " + folder.string() + ": " + error.message());
    // Sorting gives the same order on every file system.
    std::sort(paths.begin(), paths.end());
    std::vector<LabelledAd> ads;
    for (auto const& path : paths) {
        auto ad = read_ad(path);
        // The first file that fails to read or parse aborts the whole read.
        if (!ad)
            return std::unexpected(std::move(ad.error()));
        ads.push_back(std::move(*ad));
    }
    return ads;
}

}
