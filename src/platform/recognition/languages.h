#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merovant::platform::recognition {

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
[[nodiscard]] std::optional<std::string> process_environment(std::string_view name);

// The Tesseract language codes to try, best first: the user's languages from LANGUAGE
// (a colon-separated list), LC_ALL, LC_MESSAGES and LANG, as far as a recogniser exists
// for them (German, French, Italian, English), then German and English, which serve a
// Swiss user best when the locale names neither. No code appears twice.
[[nodiscard]] std::vector<std::string> recognition_languages(EnvironmentLookup const& = process_environment);

// "deu" for "de_CH.UTF-8", "de-CH" or "de"; nothing for a language without a recogniser.
[[nodiscard]] std::optional<std::string> recognition_language_for_locale(std::string_view locale);

}
