// What the vector max-log kernels share: the symbols go through the kernel's
// blocks for the bit count of the order (2 to 12, the square orders), each
// block kernel returning how many symbols it took, and what is left after
// the last full block goes through the generic kernel of the same tables.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "baseband/rx/demod/approx_llr_tables.h"

namespace ZD::comm::internal::qam {

// `blocks(std::integral_constant<int, Bits>{})` runs the kernel's blocks of
// Bits-bit symbols and returns the symbols done; `rest(done)` takes the rest.
template <typename Blocks, typename Rest>
void blocksThenRest(const SoftDemodTables& t, Blocks blocks, Rest rest)
{
    std::size_t done = 0;
    switch (t.nBits) {
    case 2: done = blocks(std::integral_constant<int, 2>{}); break;
    case 4: done = blocks(std::integral_constant<int, 4>{}); break;
    case 6: done = blocks(std::integral_constant<int, 6>{}); break;
    case 8: done = blocks(std::integral_constant<int, 8>{}); break;
    case 10: done = blocks(std::integral_constant<int, 10>{}); break;
    case 12: done = blocks(std::integral_constant<int, 12>{}); break;
    default: break;
    }
    rest(done);
}

// The same with the generic kernel of the nearest-point tables for the rest.
template <typename Blocks>
void blocksThenGeneric(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out,
                       Blocks blocks)
{
    blocksThenRest(t, blocks, [&](std::size_t done) {
        approxLlrFromTablesGeneric(t, symbols.subspan(done), out.subspan(done * static_cast<std::size_t>(t.nBits)));
    });
}

// The same with the generic kernel of the per-axis records for the rest.
template <typename Blocks>
void blocksThenAxesGeneric(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                           std::span<float> out, Blocks blocks)
{
    blocksThenRest(t, blocks, [&](std::size_t done) {
        approxLlrFromAxesGeneric(t, symbols.subspan(done), divisor,
                                 out.subspan(done * static_cast<std::size_t>(t.nBits)));
    });
}

}  // namespace ZD::comm::internal::qam
