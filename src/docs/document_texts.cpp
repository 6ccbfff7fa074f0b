#include "docs/document_texts.h"

namespace merovant::docs {

std::expected<std::string, std::string> documents_text(AppHandle const&, std::vector<std::string> const&)
{
    return std::string();
}

std::vector<std::pair<std::string, std::string>> document_texts_by_kind(AppHandle const&, std::vector<std::string> const&)
{
    return {};
}

}
