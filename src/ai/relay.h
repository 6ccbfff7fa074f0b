#pragma once

#include "core/json.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sends the page's AI requests from the native side: one POST with the page's address,
// headers and body, whose status and text go back to the page whatever the status is.
namespace merovant::ai {

struct AiPostResult {
    std::uint16_t status = 0;
    std::string body;

    Json to_json() const;
};

struct RelayOptions {
    std::chrono::milliseconds timeout { std::chrono::seconds(120) };
};

[[nodiscard]] std::expected<AiPostResult, std::string> ai_post(std::string const& url,
    std::vector<std::pair<std::string, std::string>> const& headers, std::string const& body, RelayOptions const& = {});

}
