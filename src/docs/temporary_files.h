#pragma once

#include "platform/app_handle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The files that the store's writes have under way in its folders. Each is complete under a
// name of its own before it is renamed or linked in, so a document's name never shows half
// a file; a program that is killed meanwhile leaves that file behind, and the next start
// removes it. The names tell the process that made them, so a file another program still
// writes is never touched.
namespace merovant::docs {

// "_copy-<process>-<number>.tmp": a copy of a document on its way into a folder of the store.
// The "_" keeps it out of every listing.
[[nodiscard]] std::string unique_copy_name();
// "_export-<process>-<number>.pdf": a generated PDF being written.
[[nodiscard]] std::string unique_export_name();

// The process that made a file of one of the store's temporary names: a copy, an export, the
// export writer's own temporary file of an export (".<export name>.XXXXXX"), or a named
// temporary file of an atomic write (".<file>.<process>.<random>.tmp"). Nothing for any
// other name.
[[nodiscard]] std::optional<int> temporary_file_writer(std::string_view name);

// Removes what killed writes left in the store's folders: the documents root, every account
// folder with its "Originale", "Bewerbungen-PDF" and "Modellvergleich", and the application
// data folder that holds the maps. Only regular files of the temporary names above go, and
// only those whose process has ended; no link is followed, so a folder that is a link (to a
// folder outside the store) is not entered, and no folder is made. Returns
// how many files were removed.
std::size_t remove_leftover_temporaries(AppHandle const&);

}
