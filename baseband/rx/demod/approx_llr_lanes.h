// The max-log arithmetic of the vector kernels on vectors of any width and
// their loop over blocks. Included by a kernel's file after its instruction
// set is opened: the functions are then compiled for that set, one copy per
// file (internal linkage), so that no file's copy runs on a processor without
// its set.
#pragma once

#include <cstddef>

namespace ZD::comm::internal::qam {

namespace {

// The max-log values of the lanes from the symbol's coordinates (re, im, in
// every lane) and the levels of the nearest zeros (x0, z0) and ones (x1,
// z1): (dr1 dr1 + di1 di1) - (dr0 dr0 + di0 di0) with single multiplies, adds
// and subtractions, as squaredDistance computes each distance.
template <class Vector>
inline Vector maxLogLanes(Vector re, Vector im, Vector x0, Vector z0, Vector x1, Vector z1)
{
    const Vector dr1 = re - x1, di1 = im - z1, dr0 = re - x0, di0 = im - z0;
    return (dr1 * dr1 + di1 * di1) - (dr0 * dr0 + di0 * di0);
}

// Blocks of Block symbols whose records are found one block ahead:
// `recordsOf(k, column, row)` writes the offsets of the column and row records
// of symbols k .. k + Block - 1, `values(k, column, row)` computes their
// values, so that the offsets are read well after they were stored. Returns
// the symbols done.
template <int Block, typename Records, typename Values>
std::size_t blocksWithRecordsAhead(std::size_t count, Records recordsOf, Values values)
{
    struct Offsets {
        alignas(64) int column[Block];
        alignas(64) int row[Block];
    };
    Offsets offsets[2];
    const std::size_t blocks = count / Block;
    if (blocks > 0) recordsOf(std::size_t{0}, offsets[0].column, offsets[0].row);
    for (std::size_t i = 0; i < blocks; ++i) {
        if (i + 1 < blocks) recordsOf((i + 1) * Block, offsets[(i + 1) % 2].column, offsets[(i + 1) % 2].row);
        values(i * Block, static_cast<const int*>(offsets[i % 2].column), static_cast<const int*>(offsets[i % 2].row));
    }
    return blocks * Block;
}

}  // namespace

}  // namespace ZD::comm::internal::qam
