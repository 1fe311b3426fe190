/*
 * Packs one-bit-per-element data into octets with portable word arithmetic, and offers that kernel
 * beside the vector ones in a registry from which callers take the best.
 */
#include "baseband/rx/aggregation/octet_packing.h"

#include <bit>
#include <cstring>

namespace ZD::wlan::internal {

void packOctetsGeneric(const signed char* bits, std::size_t octets, std::uint8_t* out)
{
    static_assert(std::endian::native == std::endian::little, "eight bits are read as one little-endian word");
    for (std::size_t k = 0; k < octets; ++k) {
        std::uint64_t word;
        std::memcpy(&word, bits + 8 * k, 8);
        // 1 in each byte that is not zero, then the eight bytes' ones gathered
        // into the top byte, bit j from byte j.
        const std::uint64_t ones =
            ((((word & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | word) & 0x8080808080808080ULL) >> 7;
        // The factor has bits at 56 - 7 j, so the one at bit 8 j lands on 56 + j, and no two
        // products meet to carry. Elements 1, 0, 1 and five zeros give octet 5.
        out[k] = static_cast<std::uint8_t>((ones * 0x0102040810204080ULL) >> 56);
    }
}

const numeric::KernelRegistry<OctetPackingKernel, 3>& octetPackingKernels()
{
    static const auto registry = numeric::makeKernelRegistry<OctetPackingKernel>({
        {"generic", numeric::InstructionSet::generic, &packOctetsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &packOctetsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &packOctetsAvx512},
    });
    return registry;
}

OctetPackingKernel* bestOctetPacking()
{
    // Chosen on the first call and kept for later ones.
    static OctetPackingKernel* const best = octetPackingKernels().best().function;
    return best;
}

}  // namespace ZD::wlan::internal
