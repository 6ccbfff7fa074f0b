/*
 * Cuts a text at each line feed into views into that text, so the lines are valid only while the
 * text lives.
 */
#include "text/lines.h"

namespace merovant::text {

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        auto const end = text.find('\n', start);
        auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only one carriage return is dropped, so "a\r\nb" gives "a" and "b".
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

}
