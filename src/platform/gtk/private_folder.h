#pragma once

#include <filesystem>
#include <string>

namespace merovant::platform::gtk {

// Makes `folder` (and any missing parent) and keeps it and everything in it for the user
// alone: folders 0700, and no file or folder below readable by the group or others, also
// what an earlier version left there with wider modes. Links are left as they are and never
// followed. Answers the first failure, or an empty text.
std::string make_private_folder(std::filesystem::path const& folder);

}
