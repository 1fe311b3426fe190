/*
 * Writes each block as 0/1 bytes by using its 64-bit halves directly as byte masks over a vector
 * of ones, or passes the work to the generic kernel when vector kernels are not built. Partial
 * stores are masked, so a block touches exactly its own z bytes.
 */
#include "baseband/fec/ldpc/ldpc_encoder_bits.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

// Each block's elements as bytes of 1 under its bits, 64 a store, the last
// store masked to the block's end.
void unpackLdpcBlocksAvx512(const LdpcBlock* blocks, int count, int z, unsigned char* out)
{
    const __m512i ones = _mm512_set1_epi8(1);
    for (int b = 0; b < count; ++b, out += z) {
        const std::uint64_t low = static_cast<std::uint64_t>(blocks[b]);
        const std::uint64_t high = static_cast<std::uint64_t>(blocks[b] >> 64);
        if (z >= 64) {
            _mm512_storeu_si512(out, _mm512_maskz_mov_epi8(low, ones));
            const int rest = z - 64;
            if (rest > 0) {
                // rest is 1 to 64 here, which keeps the shift below 64. For z = 81, rest is 17 and
                // the mask is 0x1FFFF.
                const __mmask64 inside = ~std::uint64_t{0} >> (64 - rest);
                _mm512_mask_storeu_epi8(out + 64, inside, _mm512_maskz_mov_epi8(high, ones));
            }
        } else if (z > 0) {
            // The z > 0 test above matters: z = 0 would shift by 64, which is undefined.
            const __mmask64 inside = ~std::uint64_t{0} >> (64 - z);
            _mm512_mask_storeu_epi8(out, inside, _mm512_maskz_mov_epi8(low, ones));
        }
    }
}

#else

void unpackLdpcBlocksAvx512(const LdpcBlock* blocks, int count, int z, unsigned char* out)
{
    unpackLdpcBlocksGeneric(blocks, count, z, out);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
