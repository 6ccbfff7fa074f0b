/*
 * Reads JSON with nlohmann's reader under a depth limit, and reads a text a second time with its
 * lone-surrogate escapes replaced when the first reading fails. Validity is checked with simdjson
 * first, and only what simdjson refuses goes on to the full reader. Values and decoding errors are
 * worded here for messages. Mending surrogates and looking for them share one walk over the string
 * escapes, so both agree on what counts as a lone surrogate.
 */
#include "core/json.h"

#include <simdjson.h>

#include <optional>

namespace merovant::json {

namespace {

std::optional<unsigned> code_unit_at(std::string_view text, std::size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    unsigned unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        char c = text[i];
        unit <<= 4;
        if (c >= '0' && c <= '9')
            unit |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            unit |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            unit |= static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return unit;
}

// UTF-16 surrogate ranges: a high one (0xD800–0xDBFF) forms a pair only when a low one
// (0xDC00–0xDFFF) follows it directly.
bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Walks the text's strings and calls `lone` at each escape of a lone surrogate (its offset)
// and `other` for every other piece, so that mending and looking share one reading.
template<typename Lone, typename Other>
void walk_escapes(std::string_view text, Lone&& lone, Other&& other)
{
    // Quotes toggle this only outside escapes, so a backslash outside a string is passed on as one
    // plain character.
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!in_string || c != '\\') {
            if (c == '"')
                in_string = !in_string;
            other(text.substr(i, 1));
            continue;
        }
        // A high surrogate escape followed directly by a low one is a pair and passes on whole as
        // twelve bytes. Anything else is lone: a low one first, or a high one before another kind
        // of escape or character. When `lone` returns false the walk stops; otherwise the five
        // added here plus the loop's step skip the six-byte escape.
        if (auto unit = code_unit_at(text, i); unit && (is_high_surrogate(*unit) || is_low_surrogate(*unit))) {
            auto next = code_unit_at(text, i + 6);
            if (is_high_surrogate(*unit) && next && is_low_surrogate(*next)) {
                other(text.substr(i, 12));
                i += 11;
            } else {
                if (!lone())
                    return;
                i += 5;
            }
            continue;
        }
        // Any other escape: the backslash and the character it escapes, so an escaped
        // quote or backslash never ends the string early.
        other(text.substr(i, std::min<std::size_t>(2, text.size() - i)));
        ++i;
    }
}

// Parses with exceptions on and comments refused. Any exception, including the depth limit thrown
// from the callback, becomes its message.
std::expected<Json, std::string> parse_as_it_stands(std::string_view text)
{
    try {
        // The callback sees every value with its depth, so a too-deep document stops before
        // it is built up any further.
        return Json::parse(
            text.begin(), text.end(),
            [](int depth, Json::parse_event_t, Json&) {
                if (depth >= maximum_depth)
                    throw std::runtime_error("recursion limit exceeded");
                return true;
            },
            true, false);
    } catch (std::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}

std::string mend_lone_surrogates(std::string_view text)
{
    std::string mended;
    mended.reserve(text.size());
    walk_escapes(
        text,
        [&] {
            mended += "\\ufffd";
            return true;
        },
        [&](std::string_view piece) { mended += piece; });
    return mended;
}

bool has_lone_surrogate(std::string_view text)
{
    // Most texts hold no escape of a surrogate at all.
    bool maybe = false;
    for (std::size_t at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 1)) {
        if (at + 2 < text.size() && (text[at + 2] == 'd' || text[at + 2] == 'D')) {
            maybe = true;
            break;
        }
    }
    if (!maybe)
        return false;
    bool found = false;
    walk_escapes(
        text,
        [&] {
            found = true;
            return false;
        },
        [](std::string_view) {});
    return found;
}

std::expected<Json, std::string> parse(std::string_view text, ByteOrderMark bom)
{
    // The UTF-8 byte-order mark is these three bytes; when skipped it is cut off before reading.
    if (text.starts_with("\xEF\xBB\xBF")) {
        if (bom == ByteOrderMark::Reject)
            return std::unexpected(std::string("unexpected byte order mark at line 1 column 1"));
        text.remove_prefix(3);
    }
    auto parsed = parse_as_it_stands(text);
    // The mended text is tried only after a failure. A text that reads as it stands is never
    // changed, and a failure with no lone surrogate keeps its first error.
    if (!parsed && has_lone_surrogate(text))
        return parse_as_it_stands(mend_lone_surrogates(text));
    return parsed;
}

namespace {

// A list of thousands of applications is checked at the speed of reading it; what this
// check refuses is read by `parse` itself, which decides (a number too large for 64 bits,
// which simdjson refuses, is a valid JSON number all the same).
bool is_valid_quickly(std::string_view text)
{
    // The parser gets capacity for the whole text and the same depth limit as `parse`; a failed
    // allocation counts as invalid and leaves the decision to the full reader. The padded copy
    // gives simdjson the spare bytes it needs after the text.
    simdjson::dom::parser parser;
    if (parser.allocate(text.size(), maximum_depth) != simdjson::SUCCESS)
        return false;
    simdjson::padded_string padded(text);
    return parser.parse(padded).error() == simdjson::SUCCESS;
}

}

bool is_valid(std::string_view text, ByteOrderMark bom)
{
    if (text.starts_with("\xEF\xBB\xBF")) {
        if (bom == ByteOrderMark::Reject)
            return false;
        text.remove_prefix(3);
    }
    if (is_valid_quickly(text))
        return true;
    // Only what simdjson refuses gets here. A text with a lone surrogate is tried mended and then
    // through `parse`, which also covers numbers simdjson cannot hold. The byte-order mark is
    // already cut off, so the default Reject of `parse` cannot refuse it.
    if (has_lone_surrogate(text))
        return is_valid_quickly(mend_lone_surrogates(text)) || parse(text).has_value();
    return parse(text).has_value();
}

// An indent of -1 gives the compact form; `replace` puts U+FFFD for invalid UTF-8 instead of
// throwing.
std::string dump_compact(Json const& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dump_pretty(Json const& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::string describe_unexpected(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_integer:
        return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned:
        return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float:
        return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
        // The string is shown as JSON, quoted and escaped, with invalid UTF-8 replaced so building
        // the message never throws.
        return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array:
        return "sequence";
    case Json::value_t::object:
        return "map";
    case Json::value_t::binary:
        return "byte array";
    // A discarded value falls through to "unit value".
    case Json::value_t::discarded:
        break;
    }
    return "unit value";
}

std::string invalid_type(Json const& found, std::string_view expected)
{
    // For example, an integer 5 against "a string" gives "invalid type: integer `5`, expected a
    // string".
    return "invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected);
}

std::string invalid_value(Json const& found, std::string_view expected)
{
    return "invalid value: " + describe_unexpected(found) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t found, std::string_view expected)
{
    return "invalid length " + std::to_string(found) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view field) { return "missing field `" + std::string(field) + "`"; }

}
