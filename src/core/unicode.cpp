/*
 * Converts between UTF-8, UTF-16 and UTF-32, classifies code points, and trims, counts, checks and
 * repairs UTF-8 text, with ICU doing the decoding, case mapping and property lookups. Almost every
 * text function walks the bytes with decode_next, which turns ill-formed input into U+FFFD, so
 * trimming, counting and lower-casing all see one code point for each step of that walk. The
 * classifiers answer ASCII themselves and ask ICU's tables only above 0x7F. well_formed_length,
 * is_valid_utf8 and repair_utf8 build on one another, in that order.
 */
#include "core/unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace merovant::unicode {

char32_t decode_next(std::string_view text, std::size_t& offset)
{
    // U8_NEXT takes a signed 32-bit index and length, so the offset is copied in and written back
    // after the macro moves it past the sequence it read.
    auto const* bytes = reinterpret_cast<uint8_t const*>(text.data());
    int32_t index = static_cast<int32_t>(offset);
    int32_t const length = static_cast<int32_t>(text.size());
    UChar32 code_point = 0;
    U8_NEXT(bytes, index, length, code_point);
    offset = static_cast<std::size_t>(index);
    // ICU reports an ill-formed sequence as a negative code point, which is mapped here to U+FFFD.
    if (code_point < 0)
        return U'\uFFFD';
    return static_cast<char32_t>(code_point);
}

void append_utf8(std::string& out, char32_t code_point)
{
    // The append macro checks nothing, so surrogates and values above U+10FFFF would become
    // ill-formed bytes; they are written as U+FFFD instead.
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        code_point = U'\uFFFD';
    // Four bytes are the longest UTF-8 form: U+00E9 takes two, U+1F600 takes four.
    char buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, static_cast<UChar32>(code_point));
    out.append(buffer, static_cast<std::size_t>(length));
}

std::u32string to_utf32(std::string_view text)
{
    std::u32string result;
    // Each code point takes at least one byte, so the byte count is an upper bound on the result's
    // length.
    result.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size())
        result.push_back(decode_next(text, offset));
    return result;
}

std::string to_utf8(std::u32string_view text)
{
    std::string result;
    // Each code point takes at least one byte, so this reserves the smallest possible result and
    // may grow.
    result.reserve(text.size());
    for (char32_t code_point : text)
        append_utf8(result, code_point);
    return result;
}

std::string to_lower(std::string_view text)
{
    // Lower-case code point runs through ICU's full mapping in UTF-16.
    std::u16string source;
    source.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        char32_t code_point = decode_next(text, offset);
        // Code points above the Basic Multilingual Plane become a lead and a trail surrogate,
        // because u_strToLower takes UTF-16.
        if (code_point < 0x10000) {
            source.push_back(static_cast<char16_t>(code_point));
        } else {
            source.push_back(static_cast<char16_t>(U16_LEAD(code_point)));
            source.push_back(static_cast<char16_t>(U16_TRAIL(code_point)));
        }
    }
    // Full lower-casing can make the text longer, so the first try has 16 units of headroom beyond
    // the source length.
    std::u16string lowered(source.size() + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
        reinterpret_cast<UChar const*>(source.data()), static_cast<int32_t>(source.size()), "", &status);
    // On overflow u_strToLower returns the length it needs, and the second call gets a buffer of
    // exactly that size.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        lowered.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
            reinterpret_cast<UChar const*>(source.data()), static_cast<int32_t>(source.size()), "", &status);
    }
    // If ICU fails, the input is returned unchanged rather than partly lowered.
    if (U_FAILURE(status))
        return std::string(text);
    lowered.resize(static_cast<std::size_t>(length));
    std::string result;
    result.reserve(lowered.size());
    // U16_NEXT joins surrogate pairs again, so each code point is written once as UTF-8.
    for (std::size_t index = 0; index < lowered.size();) {
        UChar32 code_point = 0;
        U16_NEXT(lowered.data(), index, lowered.size(), code_point);
        append_utf8(result, static_cast<char32_t>(code_point));
    }
    return result;
}

// The analyses ask these questions of every character of a text; ASCII, most of any text,
// is answered here with the same answers as ICU's tables give.
namespace {

// Setting bit 0x20 folds 'A' to 'Z' onto 'a' to 'z', so one range test covers both cases; '@'
// becomes '`' and '[' becomes '{', and both fall outside the range.
bool is_ascii_letter(char32_t code_point) { return (code_point | 0x20) >= U'a' && (code_point | 0x20) <= U'z'; }

bool is_ascii_digit(char32_t code_point) { return code_point >= U'0' && code_point <= U'9'; }

}

bool is_white_space(char32_t code_point)
{
    if (code_point < 0x80)
        return code_point == U' ' || (code_point >= U'\t' && code_point <= U'\r');
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t code_point)
{
    if (code_point < 0x80)
        return is_ascii_letter(code_point);
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t code_point)
{
    if (code_point < 0x80)
        return is_ascii_digit(code_point);
    auto const category = u_charType(static_cast<UChar32>(code_point));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_decimal_digit(char32_t code_point)
{
    if (code_point < 0x80)
        return is_ascii_digit(code_point);
    return u_charType(static_cast<UChar32>(code_point)) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_alphanumeric(char32_t code_point) { return is_alphabetic(code_point) || is_numeric(code_point); }

bool is_uppercase(char32_t code_point)
{
    if (code_point < 0x80)
        return code_point >= U'A' && code_point <= U'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_UPPERCASE);
}

bool is_lowercase(char32_t code_point)
{
    if (code_point < 0x80)
        return code_point >= U'a' && code_point <= U'z';
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_LOWERCASE);
}

bool is_noncharacter(char32_t code_point)
{
    // The mask catches the last two code points of every plane: 0x1FFFF & 0xFFFE gives 0xFFFE, and
    // so does 0x1FFFE. The upper bound stops values past the last plane.
    return (code_point >= 0xFDD0 && code_point <= 0xFDEF)
        || ((code_point & 0xFFFE) == 0xFFFE && code_point <= 0x10FFFF);
}

std::string_view trim_start(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        // The code point is decoded into a copy of the offset, so the offset moves past only the
        // white-space code points.
        std::size_t next = offset;
        if (!is_white_space(decode_next(text, next)))
            break;
        offset = next;
    }
    return text.substr(offset);
}

std::string_view trim_end(std::string_view text)
{
    // Walking forward from the start tells where the last non-white-space code point ends,
    // also in ill-formed input, but costs the whole text. Every byte that is no continuation
    // byte starts a code point of that forward walk, so the walk is taken up at such a byte
    // near the end instead, one step further back as long as all that follows is white space.
    std::size_t piece_end = text.size();
    std::size_t start = text.size();
    while (start > 0) {
        --start;
        // A continuation byte cannot start a step of the forward walk and is passed over. Byte 0
        // always starts one, so it is tried even when it is a continuation byte.
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && start > 0)
            continue;
        std::size_t end = start;
        std::size_t offset = start;
        // Only the piece up to the previous start is walked, because everything beyond it is
        // already known to be white space. For "ab␠␠", starting at 3 and then at 2 finds only
        // spaces. Starting at 1 finds 'b' and ends it at 2, so the result is "ab".
        while (offset < piece_end) {
            char32_t code_point = decode_next(text, offset);
            if (!is_white_space(code_point))
                end = offset;
        }
        if (end > start)
            return text.substr(0, end);
        piece_end = start;
    }
    // Every start was tried and only white space was found, so the result is empty.
    return text.substr(0, 0);
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

bool is_blank(std::string_view text) { return trim_start(text).empty(); }

std::size_t code_point_count(std::string_view text)
{
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        (void)decode_next(text, offset);
        ++count;
    }
    return count;
}

std::size_t count_alphanumeric(std::string_view text)
{
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t const start = offset;
        char32_t code_point = decode_next(text, offset);
        // A U+FFFD decoded from a single byte cannot be a literal U+FFFD, which takes three bytes,
        // so it stands for ill-formed input and is not counted.
        if (code_point == U'\uFFFD' && offset - start == 1)
            continue;
        // ASCII letters and digits are counted here without asking ICU.
        if (code_point < 0x80) {
            if ((code_point >= 'a' && code_point <= 'z') || (code_point >= 'A' && code_point <= 'Z')
                || (code_point >= '0' && code_point <= '9'))
                ++count;
            continue;
        }
        if (is_alphanumeric(code_point))
            ++count;
    }
    return count;
}

std::size_t well_formed_length(std::string_view bytes, std::size_t offset)
{
    std::size_t next = offset;
    // U+FFFD stands for ill-formed bytes, unless the text holds it itself.
    if (decode_next(bytes, next) == U'\uFFFD' && bytes.substr(offset, 3) != "\xEF\xBF\xBD")
        return 0;
    return next - offset;
}

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t offset = 0; offset < bytes.size();) {
        auto const length = well_formed_length(bytes, offset);
        if (length == 0)
            return false;
        offset += length;
    }
    return true;
}

std::string repair_utf8(std::string_view bytes)
{
    // Valid input is returned as an unchanged copy and is not re-encoded.
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    std::string result;
    // Extra room is reserved because each replacement needs three bytes, which can be more than
    // the bytes it replaces.
    result.reserve(bytes.size() + 8);
    std::size_t offset = 0;
    while (offset < bytes.size())
        append_utf8(result, decode_next(bytes, offset));
    return result;
}

std::string_view prefix_code_points(std::string_view text, std::size_t count)
{
    std::size_t offset = 0;
    // The loop stops at `count` steps or at the end of the text, whichever comes first, so a count
    // of 0 gives the empty prefix.
    for (std::size_t taken = 0; taken < count && offset < text.size(); ++taken)
        (void)decode_next(text, offset);
    return text.substr(0, offset);
}

}
