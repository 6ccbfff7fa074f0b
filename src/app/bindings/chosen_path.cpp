/*
 * Checks a path sent by the page before a command uses it, refusing one that holds a NUL or is
 * relative with files::invalid_path.
 */
#include "app/bindings/chosen_path.h"

#include "core/files.h"
#include "docs/file_names.h"

namespace merovant::app::bodies {

std::expected<std::filesystem::path, std::string> chosen_path(std::string_view text)
{
    std::filesystem::path path(text);
    if (docs::contains_nul(text) || !path.is_absolute())
        return std::unexpected(std::string(files::invalid_path));
    return path;
}

}
