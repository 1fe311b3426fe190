#pragma once
// File-system helpers.

#include <filesystem>
#include <string>
#include <vector>

namespace Vornique::File {

// The files of `folder` whose names begin with `prefix` and end with `extension` (the extension is
// matched as text, with or without a leading dot), sorted by path. A missing or unreadable folder
// gives an empty list.
std::vector<std::filesystem::path> listFilesWithExtension(const std::filesystem::path& folder,
                                                          const std::string& prefix, const std::string& extension);

}  // namespace Vornique::File
