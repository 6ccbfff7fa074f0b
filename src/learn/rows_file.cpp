/*
 * Turns hand-written rows text into training rows, and a file into that text. `parse_rows` walks
 * the text line by line, skips blank and "#" lines, cuts each remaining line into three tab-ended
 * fields plus a rest, and splits the rest into tokens on blanks. `read_rows_file` reads the whole
 * file and passes it through, adding the path to any message.
 */
#include "learn/rows_file.h"

#include <fstream>
#include <iterator>

namespace merovant::learn {

std::expected<std::vector<TrainingRow>, std::string> parse_rows(std::string_view text)
{
    std::vector<TrainingRow> rows;
    // Counts every line, blank and comment lines included, so a message names the line as it
    // stands in the file.
    std::size_t number = 0;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        // A final line break leaves the text empty and ends the loop, so it adds no empty line of
        // its own.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++number;
        // Lines ended by "\r\n" lose the "\r" here, so the last token never carries it.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::string_view fields[4];
        // Only the first three tabs split fields; any later tab stays inside the fourth field and
        // so inside a token. "req\tg\tde" has two tabs and fails on the third search.
        for (std::size_t index = 0; index < 3; ++index) {
            auto const tab = line.find('\t');
            if (tab == std::string_view::npos)
                return std::unexpected("Zeile " + std::to_string(number) + ": vier Felder mit Tabulator erwartet");
            fields[index] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        // An empty fourth field gives a row without tokens, which `train` later leaves out.
        fields[3] = line;
        TrainingRow row { std::string(fields[0]), {}, std::string(fields[1]), std::string(fields[2]) };
        std::size_t start = 0;
        while (start < fields[3].size()) {
            auto const blank = fields[3].find(' ', start);
            auto const stop = blank == std::string_view::npos ? fields[3].size() : blank;
            // Several blanks in a row give no empty tokens: "wir  bieten" yields "wir" and
            // "bieten".
            if (stop > start)
                row.tokens.emplace_back(fields[3].substr(start, stop - start));
            start = stop + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::expected<std::vector<TrainingRow>, std::string> read_rows_file(std::filesystem::path const& path)
{
    // Binary mode keeps "\r" in the text for the parser to strip.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::unexpected("Datei nicht lesbar: " + path.string());
    std::string const text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    auto rows = parse_rows(text);
    if (!rows)
        return std::unexpected(path.string() + ": " + rows.error());
    return rows;
}

}
