/*
 * Turns the JSON payload of one IPC call into typed Arguments. decode_arguments walks the
 * command's declared parameters in their listed order, looks each key up in the payload object and
 * hands the found value to decode_value, which checks its JSON type against the parameter's kind
 * and builds the matching variant alternative. App parameters read nothing from the payload, and a
 * missing OptionalText key is stored as an empty optional. Any other missing key, a bytes payload
 * or a value of the wrong shape ends the decoding with one prefixed message.
 */
#include "app/arguments.h"

namespace merovant::app {

namespace {

using Detail = std::string;

// Each error detail comes from the json helpers and names what was expected; decode_arguments
// prefixes it with the key and command. App kinds are skipped by decode_arguments, so their case
// only breaks out to the final error.
std::expected<Arguments::Value, Detail> decode_value(Json const& value, ParameterKind kind)
{
    switch (kind) {
    case ParameterKind::App:
        break;
    case ParameterKind::Text:
        if (!value.is_string())
            return std::unexpected(json::invalid_type(value, "a string"));
        return Arguments::Value(value.get<std::string>());
    case ParameterKind::OptionalText:
        if (value.is_null())
            return Arguments::Value(std::optional<std::string>());
        if (!value.is_string())
            return std::unexpected(json::invalid_type(value, "a string"));
        return Arguments::Value(std::optional<std::string>(value.get<std::string>()));
    case ParameterKind::Flag:
        if (!value.is_boolean())
            return std::unexpected(json::invalid_type(value, "a boolean"));
        return Arguments::Value(value.get<bool>());
    case ParameterKind::U32:
        // Only non-negative integers are accepted: 4294967296 exceeds 0xFFFFFFFF and is refused
        // rather than wrapped, a negative integer such as -1 is a wrong value, and a float or a
        // string is a wrong type.
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            if (number > 0xFFFFFFFFull)
                return std::unexpected(json::invalid_value(value, "u32"));
            return Arguments::Value(static_cast<std::uint32_t>(number));
        }
        if (value.is_number_integer())
            return std::unexpected(json::invalid_value(value, "u32"));
        return std::unexpected(json::invalid_type(value, "u32"));
    case ParameterKind::TextList: {
        if (!value.is_array())
            return std::unexpected(json::invalid_type(value, "a sequence"));
        std::vector<std::string> texts;
        texts.reserve(value.size());
        // The first element that is not a string fails the whole list.
        for (auto const& element : value) {
            if (!element.is_string())
                return std::unexpected(json::invalid_type(element, "a string"));
            texts.push_back(element.get<std::string>());
        }
        return Arguments::Value(std::move(texts));
    }
    case ParameterKind::TextMap: {
        if (!value.is_object())
            return std::unexpected(json::invalid_type(value, "a map"));
        TextMap map;
        // Pairs are kept in the order items() yields them, and the first non-string value fails
        // the whole map.
        for (auto const& [key, element] : value.items()) {
            if (!element.is_string())
                return std::unexpected(json::invalid_type(element, "a string"));
            map.emplace_back(key, element.get<std::string>());
        }
        return Arguments::Value(std::move(map));
    }
    case ParameterKind::CvStruktur: {
        // The reader's own error text is passed on unchanged; the same holds for the compare items
        // below.
        auto struktur = read_cv_struktur(value);
        if (!struktur)
            return std::unexpected(struktur.error());
        return Arguments::Value(std::move(*struktur));
    }
    case ParameterKind::CompareItems: {
        auto items = read_compare_items(value);
        if (!items)
            return std::unexpected(items.error());
        return Arguments::Value(std::move(*items));
    }
    }
    // Reached for App and for any kind value outside the enum.
    return std::unexpected(Detail("unsupported parameter kind"));
}

}

std::expected<Arguments, std::string> decode_arguments(
    std::string_view command, std::vector<Parameter> const& parameters, CallPayload const& payload, AppHandle app)
{
    // The handle is moved into Arguments before any parameter is decoded, so app() is available
    // even when the parameter list is empty.
    Arguments arguments(std::move(app));
    for (auto const& parameter : parameters) {
        if (parameter.kind == ParameterKind::App)
            continue;
        auto fail = [&](std::string const& detail) {
            return std::unexpected("invalid args `" + std::string(parameter.key) + "` for command `"
                + std::string(command) + "`: " + detail);
        };
        // A bytes payload carries no keyed values, so the first parameter that is not App fails. A
        // command whose parameters are all App still decodes.
        if (payload.kind == CallPayload::Kind::Bytes)
            return fail("command " + std::string(command) + " expected a value for key " + std::string(parameter.key)
                + " but the IPC call used a bytes payload");
        Json const* value = nullptr;
        // A payload value that is not an object counts as having no keys, so each required
        // parameter then reports a missing key.
        if (payload.value.is_object()) {
            auto found = payload.value.find(parameter.key);
            if (found != payload.value.end())
                value = &*found;
        }
        if (!value) {
            // A missing OptionalText key is stored as an empty optional so that optional_text(key)
            // does not throw; a present null gets the same value through decode_value.
            if (parameter.kind == ParameterKind::OptionalText) {
                arguments.set(parameter.key, std::optional<std::string>());
                continue;
            }
            return fail(
                "command " + std::string(command) + " missing required key " + std::string(parameter.key));
        }
        auto decoded = decode_value(*value, parameter.kind);
        if (!decoded)
            return fail(decoded.error());
        // set uses insert_or_assign, so a key listed twice keeps its last decoded value.
        arguments.set(parameter.key, std::move(*decoded));
    }
    return arguments;
}

}
