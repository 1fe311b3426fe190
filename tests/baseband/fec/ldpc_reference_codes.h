// The sixteen LDPC prototypes as read from the test data file, and an
// independent parity check built straight from them.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ldpc_test {

// Reads the prototype matrices from a text file and checks codewords against them without using
// the library's own tables. The reader turns each header and the shift rows below it into one
// entry, and the entry's methods derive sizes and parity from those numbers alone. A shift of zero
// or more stands for a z by z identity rotated by that amount, a negative one for an all-zero
// block.
struct ReferenceCode {
    int n = 0;
    int rateNum = 0;
    int rateDen = 0;
    int z = 0;
    int mb = 0;
    int nb = 0;
    std::vector<std::vector<int>> rows;  // mb rows of nb shifts

    // The cast comes before the division, so 5/6 gives 0.833 and not 0.
    double rate() const { return static_cast<double>(rateNum) / rateDen; }
    int m() const { return mb * z; }
    // With n = 1944, z = 81 and mb = 4, m() is 324 and k() is 1620.
    int k() const { return n - m(); }
    int nonzeroBlocks() const
    {
        int count = 0;
        for (const auto& row : rows)
            for (int p : row) count += p >= 0 ? 1 : 0;
        return count;
    }
    std::string name() const
    {
        return "R" + std::to_string(rateNum) + "_" + std::to_string(rateDen) + "_N" + std::to_string(n);
    }
    // Syndrome weight of a codeword (one byte per bit) under H expanded here.
    int syndromeWeight(const std::vector<signed char>& codeword) const
    {
        int failing = 0;
        for (int r = 0; r < mb; ++r) {
            for (int i = 0; i < z; ++i) {
                int parity = 0;
                for (int c = 0; c < nb; ++c) {
                    // Row i of a block has its single one at column (i + p) % z: with z = 27, p =
                    // 5 and i = 25 that is column 3. The codeword must hold nb * z entries.
                    const int p = rows[r][c];
                    if (p >= 0) parity ^= codeword[c * z + (i + p) % z] & 1;
                }
                failing += parity;
            }
        }
        return failing;
    }
};

inline std::vector<ReferenceCode> readReferenceCodes()
{
    const std::string path = std::string(ZUV_TEST_DATA_DIR) + "/ieee80211-ldpc/prototypes.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<ReferenceCode> codes;
    std::string line;
    while (std::getline(in, line)) {
        // Matches only at the start of the line; lines outside a code's block are skipped.
        if (line.rfind("code ", 0) != 0) continue;
        ReferenceCode code;
        if (std::sscanf(line.c_str(), "code N=%d R=%d/%d Z=%d rows=%d cols=%d", &code.n, &code.rateNum,
                        &code.rateDen, &code.z, &code.mb, &code.nb) != 6) {
            throw std::runtime_error("bad header: " + line);
        }
        // The mb lines right after the header are taken as the rows, so no blank or remark may
        // stand between them.
        for (int r = 0; r < code.mb; ++r) {
            std::getline(in, line);
            std::istringstream fields(line);
            std::vector<int> row(static_cast<std::size_t>(code.nb));
            for (int& v : row) fields >> v;
            code.rows.push_back(row);
        }
        codes.push_back(code);
    }
    return codes;
}

}  // namespace ldpc_test
