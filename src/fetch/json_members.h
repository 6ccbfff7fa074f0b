#pragma once

#include "core/json.h"

#include <optional>
#include <string>

namespace merovant::fetch {

// A text member of an object that an online service answered; nothing when the value is
// no object, or the member is missing or no string.
[[nodiscard]] std::optional<std::string> text_member(Json const& object, char const* key);

// The same, with an empty text for nothing: a listing shows a missing field as blank.
[[nodiscard]] std::string text_of(Json const& object, char const* key);

}
