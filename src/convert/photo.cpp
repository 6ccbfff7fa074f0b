#include "convert/photo.h"

namespace merovant::convert {

std::optional<std::string> extract_pdf_photo_base64(std::filesystem::path const&) { return std::nullopt; }

}
