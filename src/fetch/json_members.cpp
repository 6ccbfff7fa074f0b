/*
 * Reads one string member from an object that a service answered. text_of builds on text_member
 * and turns every miss into an empty string.
 */
#include "fetch/json_members.h"

namespace merovant::fetch {

std::optional<std::string> text_member(Json const& object, char const* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::string text_of(Json const& object, char const* key) { return text_member(object, key).value_or(std::string()); }

}
