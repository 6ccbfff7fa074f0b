#include "core/json.h"

namespace merovant::json {

std::expected<Json, std::string> parse(std::string_view text, ByteOrderMark bom)
{
    if (text.starts_with("\xEF\xBB\xBF")) {
        if (bom == ByteOrderMark::Reject)
            return std::unexpected(std::string("unexpected byte order mark at line 1 column 1"));
        text.remove_prefix(3);
    }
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
        return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array:
        return "sequence";
    case Json::value_t::object:
        return "map";
    case Json::value_t::binary:
        return "byte array";
    case Json::value_t::discarded:
        break;
    }
    return "unit value";
}

std::string invalid_type(Json const& found, std::string_view expected)
{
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
