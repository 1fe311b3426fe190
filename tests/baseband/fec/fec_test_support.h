// Small helpers of the coding tests: arrays from lists, bit tables from the
// reference data files, random streams.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fec_test {

template <class T>
coder::array<T, 1> column(const std::vector<T>& values)
{
    coder::array<T, 1> a;
    a.set_size(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) a[static_cast<int>(i)] = values[i];
    return a;
}

template <class T, int N>
std::vector<T> values(const coder::array<T, N>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

// Reads a bit table of the reference data: hexadecimal bytes, most significant
// bit first; lines starting with '#' are comments.
inline std::vector<signed char> readBitTable(const std::string& name)
{
    std::ifstream in(std::string(ZUV_TEST_DATA_DIR) + "/ieee80211a-annex-g/" + name);
    std::vector<signed char> bits;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string byte;
        while (words >> byte) {
            const int v = std::stoi(byte, nullptr, 16);
            for (int b = 7; b >= 0; --b) bits.push_back(static_cast<signed char>((v >> b) & 1));
        }
    }
    return bits;
}

inline std::vector<signed char> randomBits(int n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<signed char> bits(static_cast<std::size_t>(n));
    for (auto& b : bits) b = static_cast<signed char>(rng() & 1);
    return bits;
}

}  // namespace fec_test
