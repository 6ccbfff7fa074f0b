#pragma once

#include <string>
#include <string_view>

namespace merovant::bench {

// The unit over and over until the text holds at least `bytes` bytes: the input of a
// benchmark that measures how a function grows with its text.
inline std::string repeated(std::string_view unit, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

}
