#pragma once

#include "core/json.h"

#include <string>

namespace merovant::platform::gtk {

// The page's arguments to a shell function are read leniently: a value that is missing, or
// not of the kind asked for, counts as not given, and the function uses its default.

// A text argument; `fallback` when it is not given as text.
[[nodiscard]] std::string text_of(Json const& args, char const* key, std::string fallback = {});

// A yes/no argument; false when it is not given as a boolean.
[[nodiscard]] bool flag_of(Json const& args, char const* key);

}
