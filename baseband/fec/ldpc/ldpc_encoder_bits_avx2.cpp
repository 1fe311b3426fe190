#include "baseband/fec/ldpc/ldpc_encoder_bits.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// Bit i of the result: byte i of the 32 at x is not zero.
inline std::uint32_t nonZeroBits(const signed char* x)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
}

// Bit i of the result: byte i of the 16 at x is not zero.
inline std::uint32_t nonZeroBits16(const signed char* x)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFU;
}

}  // namespace

// Whole words 32 elements a compare; past them 32 and 16 at a time while
// they last, then one at a time.
void packLdpcBitsAvx2(const signed char* x, int k, std::uint64_t* words)
{
    const int whole = k / 64;
    for (int w = 0; w < whole; ++w, x += 64) {
        words[w] = std::uint64_t{nonZeroBits(x)} | (std::uint64_t{nonZeroBits(x + 32)} << 32);
    }
    const int rest = k - 64 * whole;
    std::uint64_t last = 0;
    int i = 0;
    if (rest >= 32) {
        last = nonZeroBits(x);
        i = 32;
    }
    if (rest - i >= 16) {
        last |= std::uint64_t{nonZeroBits16(x + i)} << i;
        i += 16;
    }
    for (; i < rest; ++i) last |= static_cast<std::uint64_t>(x[i] != 0) << i;
    words[whole] = last;
    words[whole + 1] = 0;
    words[whole + 2] = 0;
}

namespace {

// Elements i .. i + 31 of a block as bytes at out: the four bytes holding
// them spread over the lanes of their bits, each lane 1 where its bit is set
// (bits past the block's top are 0).
inline void unpackThirtyTwo(LdpcBlock v, int i, unsigned char* out)
{
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bitOfLane = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i word = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(v >> i)));
    const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(word, spread), bitOfLane), bitOfLane);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_and_si256(set, _mm256_set1_epi8(1)));
}

}  // namespace

// Each block's elements 32 at a time. A block followed by another writes its
// last 32 whole, past its end, where the next block's elements then go; the
// last block's final elements are written as the generic form writes them.
void unpackLdpcBlocksAvx2(const LdpcBlock* blocks, int count, int z, unsigned char* out)
{
    for (int b = 0; b < count; ++b) {
        const LdpcBlock v = blocks[b];
        const int whole = b + 1 < count ? z : z - z % 32;
        int i = 0;
        for (; i < whole; i += 32) unpackThirtyTwo(v, i, out + i);
        if (i < z) {
            const LdpcBlock rest = v >> i;  // the elements from bit i on
            unpackLdpcBlocksGeneric(&rest, 1, z - i, out + i);
        }
        out += z;
    }
}

#else

void packLdpcBitsAvx2(const signed char* x, int k, std::uint64_t* words) { packLdpcBitsGeneric(x, k, words); }

void unpackLdpcBlocksAvx2(const LdpcBlock* blocks, int count, int z, unsigned char* out)
{
    unpackLdpcBlocksGeneric(blocks, count, z, out);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
