#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace merovant {

// The one JSON type of the system. Objects keep their keys in insertion order, because
// every record is written with its fields in field order. Floating-point numbers are
// float32: the analyses compute in float32 and their values print in the shortest form
// that reads back as the same float32 ("1.6500001", "3.0").
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

namespace json {

// Deepest nesting a reader accepts; deeper input is rejected instead of exhausting the stack.
constexpr int maximum_depth = 128;

enum class ByteOrderMark {
    Reject,
    Skip,
};

// Parses a complete JSON text. Fails (with the reader's English description) on syntax
// errors, trailing text, nesting deeper than `maximum_depth` and, unless told to skip it,
// a leading byte-order mark. An escape of a lone surrogate reads as U+FFFD (see
// `mend_lone_surrogates`), wherever it stands.
[[nodiscard]] std::expected<Json, std::string> parse(std::string_view text, ByteOrderMark = ByteOrderMark::Reject);

// Whether `parse` reads the text.
[[nodiscard]] bool is_valid(std::string_view text, ByteOrderMark = ByteOrderMark::Reject);

// The page's strings are UTF-16 and may hold a lone surrogate, such as an emoji cut in
// half by a length limit; JSON.stringify writes it as a "\ud83d" escape that the reader
// refuses. This replaces every escape of a lone surrogate with "\ufffd", the character the
// page itself shows for it. Everything else stays as it is.
[[nodiscard]] std::string mend_lone_surrogates(std::string_view json_text);
// Whether the text holds such an escape at all.
[[nodiscard]] bool has_lone_surrogate(std::string_view json_text);

// Compact form: no white space between tokens. Invalid UTF-8 in strings is replaced by U+FFFD.
[[nodiscard]] std::string dump_compact(Json const&);
// Two-space indented form.
[[nodiscard]] std::string dump_pretty(Json const&);

// How a decoding error names a value it did not expect: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"abc\"", "sequence", "map".
[[nodiscard]] std::string describe_unexpected(Json const&);

// The decoding errors of typed readers, worded the same everywhere.
[[nodiscard]] std::string invalid_type(Json const& found, std::string_view expected);
[[nodiscard]] std::string invalid_value(Json const& found, std::string_view expected);
[[nodiscard]] std::string invalid_length(std::size_t found, std::string_view expected);
[[nodiscard]] std::string missing_field(std::string_view field);

}

}
