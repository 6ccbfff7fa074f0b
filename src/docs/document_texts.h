#pragma once

#include "platform/app_handle.h"

#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace merovant::docs {

struct NamedText {
    std::string name;
    std::string text;
};

// The texts of the active user's stored documents of the given kinds (all kinds when the
// list is empty), trimmed, in the folder's order; documents without text are left out.
[[nodiscard]] std::expected<std::vector<NamedText>, std::string> documents_texts(
    AppHandle const&, std::vector<std::string> const& kinds);

// Each text as "=== <name> ===\n<text>", joined by a blank line.
[[nodiscard]] std::string join_documents_texts(std::vector<NamedText> const&);

// `documents_texts`, joined.
[[nodiscard]] std::expected<std::string, std::string> documents_text(
    AppHandle const&, std::vector<std::string> const& kinds);

// (file name, cached text) for every document of the given kinds in the kind map, sorted
// by the lower-cased file name. Reads no document file and never fails.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> document_texts_by_kind(
    AppHandle const&, std::vector<std::string> const& kinds);

}
