#include "platform/vornique/file_utils.h"

#include <algorithm>

namespace Vornique::File {

std::vector<std::filesystem::path> listFilesWithExtension(const std::filesystem::path& folder,
                                                          const std::string& prefix, const std::string& extension) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return found;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() >= prefix.size() + extension.size() && name.starts_with(prefix) && name.ends_with(extension))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace Vornique::File
