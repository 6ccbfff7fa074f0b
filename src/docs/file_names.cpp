/*
 * Turns titles and directory names into names that can be stored and shown. `file_name_from_title`
 * chains `sanitize_file_name_multiline`, then `without_direction_controls`, then
 * `without_blanks_and_dots_at_ends`, so trimming sees the text only after replaced and dropped
 * characters are gone. The helpers that decode the text step through it one code point at a time
 * with `unicode::decode_next`, which moves the offset forward. They copy the original bytes of
 * each kept code point instead of encoding them again.
 */
#include "docs/file_names.h"

#include "core/unicode.h"
#include "docs/store.h"

namespace merovant::docs {

std::string_view without_blanks_and_dots_at_ends(std::string_view text)
{
    // `length` starts one above the size, so the first pass always runs. The loop repeats while a
    // pass made the text shorter. For example, " . a . " trims to ". a .", loses its dots to " a
    // ", trims to "a" on the second pass and stops after a third pass that changes nothing.
    for (auto length = text.size() + 1; text.size() < length;) {
        length = text.size();
        text = unicode::trim(text);
        while (text.starts_with('.'))
            text.remove_prefix(1);
        while (text.ends_with('.'))
            text.remove_suffix(1);
    }
    return text;
}

std::string file_name_from_title(std::string_view title)
{
    return std::string(
        without_blanks_and_dots_at_ends(without_direction_controls(sanitize_file_name_multiline(title))));
}

namespace {

bool is_direction_control(char32_t code_point)
{
    return (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2066 && code_point <= 0x2069);
}

}

std::string without_direction_controls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        auto const start = offset;
        // The bytes from `start` to the advanced `offset` are the whole encoded code point, so a
        // kept character is copied exactly as it stood.
        if (!is_direction_control(unicode::decode_next(text, offset)))
            out.append(text, start, offset - start);
    }
    return out;
}

std::string numbered_file_name(std::string_view name, int number)
{
    auto dot = name.rfind('.');
    // A dot at position 0 starts a hidden name, not an extension. So ".env" with 2 gives ".env
    // (2)", "a.b.txt" gives "a.b (2).txt" and "Name" gives "Name (2)".
    if (dot == std::string_view::npos || dot == 0)
        dot = name.size();
    return std::string(name.substr(0, dot)) + " (" + std::to_string(number) + ")" + std::string(name.substr(dot));
}

bool contains_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

namespace {

bool is_control_character(char32_t code_point)
{
    // C0 controls below U+0020, DEL, and the C1 range U+0080 to U+009F.
    return code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f);
}

}

bool holds_control_character(std::string_view text)
{
    for (std::size_t offset = 0; offset < text.size();) {
        if (is_control_character(unicode::decode_next(text, offset)))
            return true;
    }
    return false;
}

std::string with_visible_controls(std::string_view text)
{
    std::string shown;
    for (std::size_t offset = 0; offset < text.size();) {
        std::size_t const start = offset;
        char32_t const code_point = unicode::decode_next(text, offset);
        bool const line_break = code_point == U'\n' || code_point == U'\r' || code_point == U'\v' || code_point == U'\f'
            || code_point == U'\u0085';
        // Line breaks are tested before `is_control_character`, because LF, CR, VT, FF and NEL all
        // lie in its ranges and would otherwise show as U+FFFD.
        if (line_break)
            shown += "⏎";
        else if (is_control_character(code_point))
            shown += "\uFFFD";
        else if (!is_direction_control(code_point))
            shown.append(text, start, offset - start);
    }
    return shown;
}

std::string without_reserved_prefix(std::string name, std::string (*tidy)(std::string_view))
{
    // `tidy` runs again after each "_" is dropped, because tidying can bring a new "_" to the
    // front. An empty result ends the loop, since it does not start with "_".
    while (name.starts_with('_'))
        name = tidy(std::string_view(name).substr(1));
    return name;
}

bool has_pdf_extension(std::string_view name)
{
    // The name is repaired to UTF-8 before lower-casing, so "CV.PDF" also counts as a PDF.
    return unicode::to_lower(unicode::repair_utf8(name)).ends_with(".pdf");
}

}
