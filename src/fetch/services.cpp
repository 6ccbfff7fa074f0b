/*
 * Resolves the base address in use for an outside service and takes the host out of such an
 * address.
 */
#include "fetch/services.h"

#include <cstdlib>

namespace merovant::services {

std::string base_url(Endpoint const& endpoint)
{
    std::string base(endpoint.default_base);
    // An empty variable counts as unset, so the default stays.
    if (char const* value = std::getenv(std::string(endpoint.variable).c_str()); value && *value)
        base = value;
    while (base.ends_with('/'))
        base.pop_back();
    return base;
}

std::string host_of(std::string_view base)
{
    if (auto scheme_end = base.find("://"); scheme_end != std::string_view::npos)
        base.remove_prefix(scheme_end + 3);
    base = base.substr(0, base.find_first_of("/?#"));
    if (auto at = base.rfind('@'); at != std::string_view::npos)
        base.remove_prefix(at + 1);
    if (base.starts_with('[')) {
        auto close = base.find(']');
        return std::string(base.substr(0, close == std::string_view::npos ? base.size() : close + 1));
    }
    return std::string(base.substr(0, base.find(':')));
}

}
