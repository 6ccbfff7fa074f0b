#pragma once

#include "platform/app_handle.h"

#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace merovant::docs {

// The texts of the active user's stored documents of the given kinds (all kinds when the
// list is empty), each as "=== <name> ===\n<text>", joined by a blank line.
[[nodiscard]] std::expected<std::string, std::string> documents_text(
    AppHandle const&, std::vector<std::string> const& kinds);

// (file name, cached text) for every document of the given kinds in the kind map, sorted
// by the lower-cased file name. Reads no document file and never fails.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> document_texts_by_kind(
    AppHandle const&, std::vector<std::string> const& kinds);

}
