// The worked example of one Non-HT packet as the data-field tests read it:
// bit tables through the coding tests' reader, complex tables here.
#pragma once

#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/baseband/fec/fec_test_support.h"

namespace annex_g {

using fec_test::readBitTable;

// One "real imag" sample per line; lines starting with '#' are comments.
inline std::vector<std::complex<double>> readComplexTable(const std::string& name)
{
    std::ifstream in(std::string(ZUV_TEST_DATA_DIR) + "/ieee80211a-annex-g/" + name);
    std::vector<std::complex<double>> samples;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        double re = 0.0, im = 0.0;
        if (words >> re >> im) samples.emplace_back(re, im);
    }
    return samples;
}

// The 100 PSDU octets of table G.1 as transmitted: each octet least
// significant bit first.
inline std::vector<signed char> psduBits()
{
    const std::vector<signed char> msbFirst = readBitTable("G1.txt");
    std::vector<signed char> bits(msbFirst.size());
    for (std::size_t octet = 0; octet < msbFirst.size() / 8; ++octet) {
        for (int b = 0; b < 8; ++b) bits[8 * octet + b] = msbFirst[8 * octet + 7 - b];
    }
    return bits;
}

}  // namespace annex_g
