// A folder of the test program's own under the temporary folder, created on
// first use and removed with everything in it when the program ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace nic_test {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) root = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::string file(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

// The program's one scratch folder.
inline const ScratchFolder& scratchFolder() {
    static const ScratchFolder folder("zuv-nic-tests-" + std::to_string(getpid()));
    return folder;
}

}  // namespace nic_test
