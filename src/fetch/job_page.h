#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

// Loads a job ad from a web page and hands it back as plain text for the job-ad field.
namespace merovant::fetch {

inline constexpr std::string_view browser_user_agent
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36";
inline constexpr std::string_view accept_language = "de-CH,de;q=0.9,en;q=0.6";
inline constexpr std::size_t maximum_ad_characters = 20000;

struct FetchOptions {
    std::chrono::milliseconds total_timeout { std::chrono::seconds(20) };
};

// The ad text of the page at `url`, or the German message of the failure.
[[nodiscard]] std::expected<std::string, std::string> fetch_job_url(std::string_view url, FetchOptions const& = {});

// Whether a page is a bot-protection or challenge page rather than content.
[[nodiscard]] bool is_challenge_page(std::string_view page);

// The first 20000 characters (code points) of a text; nothing is appended at a cut.
[[nodiscard]] std::string truncate_chars(std::string_view text);

[[nodiscard]] std::string no_ad_text_error();

}
