#pragma once

#include "core/json.h"

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

// Looks a company up in Zefix, the Swiss central company index, with the user's own account.
namespace merovant::zefix {

struct CompanyHit {
    std::string name;
    std::string uid;
    std::string seat;
    std::string canton;
    std::string status;

    Json to_json() const;
};

struct LookupOptions {
    std::chrono::milliseconds timeout { std::chrono::seconds(30) };
};

[[nodiscard]] std::expected<std::vector<CompanyHit>, std::string> check_company(
    std::string_view name, std::string_view user, std::string_view password, LookupOptions const& = {});

[[nodiscard]] Json hits_to_json(std::vector<CompanyHit> const&);

}
