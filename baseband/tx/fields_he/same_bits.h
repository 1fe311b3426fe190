// Whether two configuration values are alike to the bit: numbers by their
// bits (so -0 and 0 differ, and a NaN matches the same NaN), arrays by their
// sizes and elements, arrays of cells cell by cell.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

inline bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename T, int N>
    requires std::is_trivially_copyable_v<T>
bool sameBits(const coder::array<T, N>& a, const coder::array<T, N>& b)
{
    for (int d = 0; d < N; ++d) {
        if (a.size(d) != b.size(d)) return false;
    }
    return a.numel() == 0 || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.numel()) * sizeof(T)) == 0;
}

template <int N>
bool sameBits(const coder::array<cell_wrap_7, N>& a, const coder::array<cell_wrap_7, N>& b)
{
    for (int d = 0; d < N; ++d) {
        if (a.size(d) != b.size(d)) return false;
    }
    for (int i = 0; i < a.numel(); ++i) {
        if (!sameBits(a[i].f1, b[i].f1)) return false;
    }
    return true;
}

}  // namespace ZD::wlan::internal
