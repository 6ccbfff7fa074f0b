#include "convert/win_ansi.h"

#include "core/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <optional>
#include <utility>

namespace merovant::convert {

namespace {

// The codes 0x80 to 0x9F, which WinAnsiEncoding takes from Windows code page 1252; 0 where
// the code is unassigned.
constexpr std::array<char32_t, 32> upper_control_range { {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
} };

std::optional<char> table_code(char32_t code_point)
{
    if (code_point >= 0x20 && code_point <= 0x7E)
        return static_cast<char>(code_point);
    // The no-break space and the soft hyphen share their codes with the space and the
    // hyphen in the table, so they have none of their own.
    if (code_point >= 0xA1 && code_point <= 0xFF && code_point != 0xAD)
        return static_cast<char>(static_cast<unsigned char>(code_point));
    for (std::size_t index = 0; index < upper_control_range.size(); ++index) {
        if (upper_control_range[index] == code_point)
            return static_cast<char>(static_cast<unsigned char>(0x80 + index));
    }
    return std::nullopt;
}

struct CloseForm {
    char32_t code_point;
    std::string_view replacement; // in UTF-8; each of its characters is in the table
};

constexpr CloseForm close_forms[] = {
    { 0x00A0, " " },
    { 0x2000, " " },
    { 0x2001, " " },
    { 0x2002, " " },
    { 0x2003, " " },
    { 0x2004, " " },
    { 0x2005, " " },
    { 0x2006, " " },
    { 0x2007, " " },
    { 0x2008, " " },
    { 0x2009, " " },
    { 0x200A, " " },
    { 0x202F, " " },
    { 0x205F, " " },
    { 0x3000, " " },
    { 0x2010, "-" },
    { 0x2011, "-" },
    { 0x2012, "–" },
    { 0x2015, "—" },
    { 0x2212, "-" },
    { 0x2043, "-" },
    { 0x201B, "'" },
    { 0x201F, "\"" },
    { 0x2032, "'" },
    { 0x2033, "\"" },
    { 0x2044, "/" },
    { 0x2190, "<-" },
    { 0x2192, "->" },
    { 0x2194, "<->" },
    { 0x21D0, "<=" },
    { 0x21D2, "=>" },
    { 0x21D4, "<=>" },
    { 0x2264, "<=" },
    { 0x2265, ">=" },
    // List bullets as word processors and the Symbol font write them.
    { 0x2023, "•" },
    { 0x25AA, "•" },
    { 0x25CF, "•" },
    { 0x25E6, "•" },
    { 0xF0B7, "•" },
    // Letters whose base letter is not reached by removing accents.
    { 0x0141, "L" },
    { 0x0142, "l" },
    { 0x0110, "D" },
    { 0x0111, "d" },
    { 0x0131, "i" },
    { 0x0126, "H" },
    { 0x0127, "h" },
    { 0x0166, "T" },
    { 0x0167, "t" },
    { 0x1E9E, "SS" },
};

std::optional<std::string_view> close_form(char32_t code_point)
{
    for (auto const& form : close_forms) {
        if (form.code_point == code_point)
            return form.replacement;
    }
    return std::nullopt;
}

void append_table_codes(std::string& out, std::string_view utf8)
{
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        if (auto code = table_code(unicode::decode_next(utf8, offset)))
            out += *code;
    }
}

// The compatibility decomposition without its accents: "Č" gives "C", "ﬁ" gives "fi".
// Nothing when a character of the result is still outside the table.
std::optional<std::string> decomposed_form(char32_t code_point)
{
    UErrorCode status = U_ZERO_ERROR;
    auto const* decomposer = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString decomposed;
    if (!decomposer->getDecomposition(static_cast<UChar32>(code_point), decomposed))
        return std::nullopt;
    std::string out;
    for (int32_t index = 0; index < decomposed.length();) {
        UChar32 const part = decomposed.char32At(index);
        index += U16_LENGTH(part);
        if (u_charType(part) == U_NON_SPACING_MARK)
            continue;
        auto code = table_code(static_cast<char32_t>(part));
        if (!code)
            return std::nullopt;
        out += *code;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

}

std::string encode_win_ansi(std::string_view utf8)
{
    // Composed first, so that a letter written with a separate accent is one character.
    std::string composed;
    {
        UErrorCode status = U_ZERO_ERROR;
        auto const* composer = icu::Normalizer2::getNFCInstance(status);
        auto const source
            = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
        icu::UnicodeString normalized;
        if (U_SUCCESS(status))
            normalized = composer->normalize(source, status);
        if (U_FAILURE(status))
            normalized = source;
        normalized.toUTF8String(composed);
    }
    std::string out;
    out.reserve(composed.size());
    std::size_t offset = 0;
    while (offset < composed.size()) {
        char32_t const code_point = unicode::decode_next(composed, offset);
        if (auto code = table_code(code_point)) {
            out += *code;
            continue;
        }
        if (auto form = close_form(code_point)) {
            append_table_codes(out, *form);
            continue;
        }
        if (auto form = decomposed_form(code_point))
            out += *form;
    }
    return out;
}

}
