#pragma once

#include <filesystem>

namespace Vornique::File {

// The user's home folder: $HOME, else the account's home from the password database, else the
// current folder.
std::filesystem::path getHomeDirectory();

}  // namespace Vornique::File
