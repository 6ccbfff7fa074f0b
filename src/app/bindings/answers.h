#pragma once

#include "app/call.h"

#include <expected>
#include <optional>
#include <string>
#include <utility>

// How the bodies turn what a subsystem returned into their answer: the message of a
// failure is passed on as it is, a success becomes JSON.
namespace merovant::app::bodies {

// JSON null for a success that has nothing to say.
inline Answer null_or_message(std::expected<void, std::string> result)
{
    if (!result)
        return std::unexpected(std::move(result.error()));
    return Json();
}

// JSON null for a success that has nothing to say, else the note it has for the user.
inline Answer null_or_note(std::expected<std::optional<std::string>, std::string> result)
{
    if (!result)
        return std::unexpected(std::move(result.error()));
    return *result ? Json(std::move(**result)) : Json();
}

// The value itself as JSON: a text, a number, a flag.
template<typename Value> Answer value_or_message(std::expected<Value, std::string> result)
{
    if (!result)
        return std::unexpected(std::move(result.error()));
    return Json(std::move(*result));
}

// The value through the `to_json` of its own subsystem, found by its type.
template<typename Value> Answer json_or_message(std::expected<Value, std::string> result)
{
    if (!result)
        return std::unexpected(std::move(result.error()));
    return to_json(*result);
}

}
