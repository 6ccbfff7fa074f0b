#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace merovant::convert {

// The best JPEG photo embedded in a PDF as "data:image/jpeg;base64,…", or nothing when the
// PDF holds no suitable image or cannot be read. Never fails.
[[nodiscard]] std::optional<std::string> extract_pdf_photo_base64(std::filesystem::path const&);

}
