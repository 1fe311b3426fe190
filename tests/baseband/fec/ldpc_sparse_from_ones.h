// A logical sparse matrix built from the one-based (row, column) positions of
// its true entries, for the sparse-matrix and encoder tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "baseband/fec/ldpc/ldpc_sparse.h"

namespace ldpc_test {

using Ones = std::vector<std::pair<int, int>>;  // one-based (row, column)

// Column by column, rows ascending within a column: the stored order.
inline bool columnOrder(const std::pair<int, int>& a, const std::pair<int, int>& b)
{
    return a.second != b.second ? a.second < b.second : a.first < b.first;
}

inline ZD::sparse fromOnes(int cols, Ones ones)
{
    std::sort(ones.begin(), ones.end(), columnOrder);
    ZD::sparse s;
    ZD::sparse::allocateEmpty(cols, static_cast<int>(ones.size()), s);
    std::size_t w = 0;
    for (int j = 1; j <= cols; ++j) {
        while (w < ones.size() && ones[w].second == j) {
            s.values[static_cast<int>(w)] = true;
            s.rowIndex[static_cast<int>(w)] = ones[w].first;
            ++w;
        }
        s.colStart[j] = static_cast<int>(w) + 1;
    }
    return s;
}

}  // namespace ldpc_test
