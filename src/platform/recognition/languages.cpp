/*
 * Maps locale names to Tesseract codes through a four-entry table and builds the ordered list to
 * try. The list is filled from LANGUAGE first, then from LC_ALL, LC_MESSAGES and LANG, and ends
 * with German and English. The environment is read through the lookup that is passed in, which
 * defaults to process_environment, and add_unique keeps the first position of every code.
 */
#include "platform/recognition/languages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace merovant::platform::recognition {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> language_codes { {
    { "de", "deu" },
    { "fr", "fra" },
    { "it", "ita" },
    { "en", "eng" },
} };

void add_unique(std::vector<std::string>& languages, std::string language)
{
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        languages.push_back(std::move(language));
}

}

std::optional<std::string> process_environment(std::string_view name)
{
    char const* value = std::getenv(std::string(name).c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> recognition_language_for_locale(std::string_view locale)
{
    // Only the part before the first of "_-.@" counts, so "de_CH.UTF-8" gives "de"; with no
    // separator, npos takes the whole string.
    auto const end = locale.find_first_of("_-.@");
    std::string language(locale.substr(0, end));
    // Lowercasing through unsigned char lets "DE" match as well; an empty locale finds no code.
    std::transform(language.begin(), language.end(), language.begin(),
        [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    for (auto const& [prefix, code] : language_codes) {
        if (language == prefix)
            return std::string(code);
    }
    return std::nullopt;
}

std::vector<std::string> recognition_languages(EnvironmentLookup const& environment)
{
    std::vector<std::string> languages;
    if (auto list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        // Empty entries such as "de::fr" find no code and are skipped; the last entry has no
        // colon, which ends the loop.
        while (!rest.empty()) {
            auto const colon = rest.find(':');
            if (auto code = recognition_language_for_locale(rest.substr(0, colon)))
                add_unique(languages, std::move(*code));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (std::string_view name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (auto value = environment(name)) {
            if (auto code = recognition_language_for_locale(*value))
                add_unique(languages, std::move(*code));
        }
    }
    // Appended last, so they never outrank a language the user named.
    add_unique(languages, "deu");
    add_unique(languages, "eng");
    return languages;
}

}
