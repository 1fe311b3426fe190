#include "platform/vornique/home_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Vornique::File {

std::filesystem::path getHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir != nullptr)
        return account->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace Vornique::File
