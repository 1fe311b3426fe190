/*
 * Turns byte elements into packed 64-bit words and blocks back into 0/1 bytes, eight elements a
 * step through a lookup table. Two constant registries list these portable kernels beside the
 * vector ones. The AVX2 unpacker hands its tail to the generic one, so that one must accept short
 * blocks as well as full ones.
 */
#include "baseband/fec/ldpc/ldpc_encoder_bits.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

namespace {

// The eight elements of each octet value: element k (byte k) is bit k.
constexpr std::array<std::uint64_t, 256> kOctetElements = [] {
    std::array<std::uint64_t, 256> t{};
    for (std::uint64_t v = 0; v < 256; ++v) {
        // For v = 5, bits 0 and 2 are set, giving 0x010001: bytes 0 and 2 hold 1.
        for (int k = 0; k < 8; ++k) t[v] |= ((v >> k) & 1U) << (8 * k);
    }
    return t;
}();

}  // namespace

void packLdpcBitsGeneric(const signed char* x, int k, std::uint64_t* words)
{
    const int whole = k / 64;
    for (int w = 0; w < whole; ++w) {
        const signed char* b = x + 64 * w;
        std::uint64_t word = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * q));
            const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            // The compare marks zero bytes, so its complement marks every non-zero value, negative
            // ones included; the mask drops the upper ones that the complement sets.
            word |= static_cast<std::uint64_t>(~zeros & 0xFFFFu) << (16 * q);
        }
#else
        for (int i = 0; i < 64; ++i) word |= static_cast<std::uint64_t>(b[i] != 0) << i;
#endif
        words[w] = word;
    }
    std::uint64_t last = 0;
    // With k = 70, elements 64 to 69 land in bits 0 to 5 of words[1]. The output needs k / 64 + 3
    // words, even when no elements remain.
    for (int i = 64 * whole; i < k; ++i) last |= static_cast<std::uint64_t>(x[i] != 0) << (i - 64 * whole);
    words[whole] = last;
    words[whole + 1] = 0;
    words[whole + 2] = 0;
}

void unpackLdpcBlocksGeneric(const LdpcBlock* blocks, int count, int z, unsigned char* out)
{
    for (int b = 0; b < count; ++b) {
        const LdpcBlock v = blocks[b];
        int i = 0;
        for (; i + 8 <= z; i += 8, out += 8) {
            // Copying the table word as memory puts element k at out[k] on a little-endian
            // machine. For z = 27 this covers 24 elements, and the loop below writes the last 3.
            std::memcpy(out, &kOctetElements[static_cast<std::size_t>((v >> i) & 0xFFU)], 8);
        }
        for (; i < z; ++i) *out++ = static_cast<unsigned char>((v >> i) & 1U);
    }
}

const numeric::KernelRegistry<PackLdpcBits, 2>& ldpcBitPackKernels()
{
    static constexpr numeric::KernelRegistry<PackLdpcBits, 2> registry({{
        {"generic", numeric::InstructionSet::generic, &packLdpcBitsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &packLdpcBitsAvx2},
    }});
    return registry;
}

const numeric::KernelRegistry<UnpackLdpcBlocks, 3>& ldpcBlockUnpackKernels()
{
    static constexpr numeric::KernelRegistry<UnpackLdpcBlocks, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &unpackLdpcBlocksGeneric},
        {"avx2", numeric::InstructionSet::avx2, &unpackLdpcBlocksAvx2},
        {"avx512", numeric::InstructionSet::avx512, &unpackLdpcBlocksAvx512},
    }});
    return registry;
}

}  // namespace ZD::wlan::internal
