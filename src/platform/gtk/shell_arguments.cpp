/*
 * Reads one named argument from the page's JSON arguments to a shell function. A missing key, an
 * argument value that is not an object, or a value of the wrong kind gives the default.
 */
#include "platform/gtk/shell_arguments.h"

namespace merovant::platform::gtk {

std::string text_of(Json const& args, char const* key, std::string fallback)
{
    if (args.is_object()) {
        auto it = args.find(key);
        if (it != args.end() && it->is_string())
            return it->get<std::string>();
    }
    return fallback;
}

bool flag_of(Json const& args, char const* key)
{
    if (!args.is_object())
        return false;
    auto it = args.find(key);
    // A boolean that is present but false also gives false.
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

}
