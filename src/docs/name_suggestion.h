#pragma once

#include "platform/app_handle.h"

#include <span>
#include <string>
#include <string_view>

// A name for a stored document built from its text: the kind of certificate, the issuing
// company and the year, as in "Arbeitszeugnis Muster AG 2019".
namespace merovant::docs {

struct KnownIssuer {
    // Lower case; looked for in the lower-cased text.
    std::string_view search_text;
    std::string_view issuer;
};

// The issuers the program knows by name, tried in order before the company line is looked for.
[[nodiscard]] std::span<KnownIssuer const> known_issuers();

// The suggestion for a text that is not blank; always holds at least a kind label.
[[nodiscard]] std::string suggest_name_from_text(std::string_view text);
[[nodiscard]] std::string suggest_name_from_text(std::string_view text, std::span<KnownIssuer const> issuers);

// The suggestion for a stored document from its cached text, looked up by the name exactly
// as given; "" when nothing is cached for it or the cached text is blank. Never fails.
[[nodiscard]] std::string suggest_document_name(AppHandle const&, std::string_view name);

}
