#pragma once

#include <string>
#include <string_view>

// The base addresses ("scheme://host[:port]") of the outside services. Each can be moved
// by an environment variable, so a test or a local mirror can stand in for the service.
namespace merovant::services {

struct Endpoint {
    std::string_view variable;
    std::string_view default_base;
};

inline constexpr Endpoint adzuna { "MEROVANT_ADZUNA_URL", "https://api.adzuna.com" };
inline constexpr Endpoint jooble { "MEROVANT_JOOBLE_URL", "https://jooble.org" };
inline constexpr Endpoint jsearch { "MEROVANT_JSEARCH_URL", "https://jsearch.p.rapidapi.com" };
inline constexpr Endpoint careerjet { "MEROVANT_CAREERJET_URL", "https://public.api.careerjet.net" };
inline constexpr Endpoint ip_echo { "MEROVANT_IPECHO_URL", "https://api.ipify.org" };
inline constexpr Endpoint arbeitnow { "MEROVANT_ARBEITNOW_URL", "https://www.arbeitnow.com" };
inline constexpr Endpoint zefix { "MEROVANT_ZEFIX_URL", "https://www.zefix.admin.ch" };

// The base address in use, without a trailing slash.
[[nodiscard]] std::string base_url(Endpoint const&);

// The host name of a base address (no scheme, no port).
[[nodiscard]] std::string host_of(std::string_view base);

}
