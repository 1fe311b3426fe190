// The first failing check on a block layout: the hard decisions of a block
// column packed into bits once, each block row's Z checks summed by rotating
// and XORing its columns' bits, the first failing check taken from the lowest
// odd bit.
//
// Include after an instruction set's target options where the decisions are
// packed with it: the template is compiled with the packing it is given.
#pragma once

#include <bit>
#include <cstdint>

#include "baseband/fec/ldpc/ldpc_quasi_cyclic_layout.h"

namespace ZD::comm::internal::ldpc {

// The hard decisions of one block column as bits, bit j for its variable j.
using BlockBits = unsigned __int128;
constexpr int kBlockBitsMax = 128;
// Block columns whose decisions fit the packed check's table on the stack.
constexpr int kPackedBlockColsMax = 64;

// Whether a layout's blocks and block columns fit the packed check.
bool packedBlockCheckFits(const QuasiCyclicLayout& q);

// Check r of block row b sums the decisions of variables c*Z + (r + s) mod Z
// over the row's circulants: each column's bits rotated down by its shift and
// XORed give the row's Z sums at once. A column is packed, by
// decisions(its Z LLRs, Z), when a row first needs it. The layout must fit.
template <class Decisions>
int firstFailingBlockCheck(const float* llr, const QuasiCyclicLayout& q, Decisions decisions)
{
    const int z = q.z;
    const BlockBits mask = z == kBlockBitsMax ? ~BlockBits{0} : (BlockBits{1} << z) - 1;
    BlockBits packed[kPackedBlockColsMax];
    std::uint64_t isPacked = 0;
    for (int b = 0; b < q.blockRows(); ++b) {
        BlockBits odd = 0;
        for (int e = q.rowStart[b]; e < q.rowStart[b + 1]; ++e) {
            const int c = q.blockCol[e];
            if ((isPacked >> c & 1u) == 0) {
                packed[c] = decisions(llr + c * z, z);
                isPacked |= std::uint64_t{1} << c;
            }
            const int s = q.shift[e];
            const BlockBits w = packed[c];
            odd ^= s == 0 ? w : ((w >> s) | (w << (z - s))) & mask;
        }
        if (odd != 0) {
            const auto low = static_cast<std::uint64_t>(odd);
            const int bit = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(odd >> 64));
            return b * z + bit;
        }
    }
    return -1;
}

}  // namespace ZD::comm::internal::ldpc
