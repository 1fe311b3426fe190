// The one pass of the tone-mapped HE and EHT constellation mapping: groups of
// n bits (one element a byte, any non-zero one a 1) read through a word of
// flags refilled 48 at a time, each label the word's lowest n bits, its point
// from a table by label (first bit lowest) onto its row of a tone map. A
// generic and an AVX-512 form, which differ only in how 48 elements become
// flags, are listed in one registry.
#pragma once

#include <cstdint>

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// `columns` columns of perColumn groups of n (1 to 12) bits; point k of a
// column onto its row map[k] - 1 (map 1-based).
using ToneMappedPoints = void(const signed char* bits, int n, int perColumn, int columns, const double* map,
                              const creal_T* table, creal_T* points);
void mapToneMappedPointsGeneric(const signed char* bits, int n, int perColumn, int columns, const double* map,
                                const creal_T* table, creal_T* points);
void mapToneMappedPointsAvx512(const signed char* bits, int n, int perColumn, int columns, const double* map,
                               const creal_T* table, creal_T* points);

const numeric::KernelRegistry<ToneMappedPoints, 2>& toneMappedPointKernels();

// The walk both forms share; flags48(b, left) gives the flags of the first
// min(48, left) elements at b, element i in bit i.
template <class Flags48>
inline void walkToneMappedPoints(Flags48 flags48, const signed char* bits, int n, int perColumn, int columns,
                                 const double* map, const creal_T* table, creal_T* points)
{
    const std::uint64_t mask = (std::uint64_t{1} << n) - 1U;
    const long long size = static_cast<long long>(perColumn) * columns * n;
    long long read = 0;
    std::uint64_t flags = 0;
    int held = 0;
    for (int c = 0; c < columns; ++c, points += perColumn) {
        for (int k = 0; k < perColumn; ++k) {
            if (held < n) {
                flags |= flags48(bits + read, size - read) << held;  // held + 48 < 64
                read += 48;
                held += 48;
            }
            points[static_cast<int>(map[k]) - 1] = table[flags & mask];
            flags >>= n;
            held -= n;
        }
    }
}

}  // namespace ZD::wlan::internal
