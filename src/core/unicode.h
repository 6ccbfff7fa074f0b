#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text helpers over ICU. Every function works on UTF-8 and uses the root locale,
// never the process locale, so results do not depend on the user's language settings.
namespace merovant::unicode {

// Full lower-case mapping (so "İ" becomes two code points and "ẞ" becomes "ß").
[[nodiscard]] std::string to_lower(std::string_view text);

// Removes leading and trailing characters with the White_Space property.
[[nodiscard]] std::string_view trim(std::string_view text);
[[nodiscard]] std::string_view trim_start(std::string_view text);
[[nodiscard]] std::string_view trim_end(std::string_view text);
[[nodiscard]] bool is_blank(std::string_view text);

[[nodiscard]] bool is_white_space(char32_t code_point);
[[nodiscard]] bool is_alphabetic(char32_t code_point);
// General category Nd, Nl or No.
[[nodiscard]] bool is_numeric(char32_t code_point);
// General category Nd only.
[[nodiscard]] bool is_decimal_digit(char32_t code_point);
[[nodiscard]] bool is_alphanumeric(char32_t code_point);
[[nodiscard]] bool is_uppercase(char32_t code_point);
[[nodiscard]] bool is_lowercase(char32_t code_point);
// The 66 code points that Unicode keeps for a program's own use and never assigns (U+FDD0 to
// U+FDEF and the last two of every plane): valid in text, but they stand for no character.
[[nodiscard]] bool is_noncharacter(char32_t code_point);

// Number of code points; invalid bytes count one each.
[[nodiscard]] std::size_t code_point_count(std::string_view text);

// Letters and numerals in the Unicode sense: Alphabetic, or general category Nd, Nl or No.
[[nodiscard]] std::size_t count_alphanumeric(std::string_view text);

// Replaces every ill-formed UTF-8 sequence by U+FFFD, so the result is always valid UTF-8.
[[nodiscard]] std::string repair_utf8(std::string_view bytes);
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);
// The length of the well-formed UTF-8 character at `offset` (before the end), or 0 where
// the bytes there are none: a stray continuation byte, an overlong form, a surrogate, a
// code point beyond U+10FFFF or a sequence cut short.
[[nodiscard]] std::size_t well_formed_length(std::string_view bytes, std::size_t offset);

// The first `count` code points of a valid UTF-8 text (the whole text when shorter).
[[nodiscard]] std::string_view prefix_code_points(std::string_view text, std::size_t count);

// Decoding and encoding single code points. `decode_next` reads the code point at
// `offset` and advances it; an ill-formed sequence yields U+FFFD and advances one byte.
[[nodiscard]] char32_t decode_next(std::string_view text, std::size_t& offset);
void append_utf8(std::string& out, char32_t code_point);
[[nodiscard]] std::u32string to_utf32(std::string_view text);
[[nodiscard]] std::string to_utf8(std::u32string_view text);

}
