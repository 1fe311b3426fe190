#pragma once
// Comparison of a produced text with a golden text under tests/data/nic.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace nic_test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// On a mismatch the produced text is left beside the test's temporary files.
inline void expectGoldenText(const std::string& actual, const std::string& goldenName) {
    const std::string golden = readFile(std::string(ZUV_TEST_DATA_DIR) + "/nic/" + goldenName);
    if (actual != golden) {
        const std::string dump = ::testing::TempDir() + goldenName + ".actual";
        std::ofstream(dump, std::ios::binary) << actual;
        ADD_FAILURE() << "text differs from " << goldenName << "; produced text written to " << dump;
    }
}

}  // namespace nic_test
