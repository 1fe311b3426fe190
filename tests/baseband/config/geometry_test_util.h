// Helpers of the OFDM geometry tests: subcarrier lists written as runs.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace geometry_test {

// The integers of every run first..last, in order.
inline std::vector<double> runs(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<double> out;
    for (const auto& [first, last] : list) {
        for (int k = first; k <= last; ++k) out.push_back(k);
    }
    return out;
}

// The values with their negatives, ascending (a list symmetric about DC).
inline std::vector<double> symmetric(std::initializer_list<int> positive)
{
    std::vector<double> out;
    for (auto it = std::rbegin(positive); it != std::rend(positive); ++it) out.push_back(-*it);
    for (int v : positive) out.push_back(v);
    return out;
}

template <class T, int N>
std::vector<T> values(const coder::array<T, N>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

// 1-based positions within `list` of the elements that are (or are not) in `set`.
inline std::vector<double> positionsOf(const std::vector<double>& list, const std::vector<double>& set, bool member)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        bool found = false;
        for (double s : set) found = found || s == list[i];
        if (found == member) out.push_back(static_cast<double>(i + 1));
    }
    return out;
}

inline coder::array<double, 2> row(std::initializer_list<double> values)
{
    coder::array<double, 2> r;
    r.set_size(1, static_cast<int>(values.size()));
    int i = 0;
    for (double v : values) r[i++] = v;
    return r;
}

}  // namespace geometry_test
