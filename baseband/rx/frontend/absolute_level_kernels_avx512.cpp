// The AVX-512 forms of the exact sums of 16-bit magnitudes: 32 parts at a
// time in sixteen 32-bit lanes, each part times its sign (+1 for zero),
// adjacent products added; the parts after the last 32 in one masked load.
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

namespace {

// Up to 32 parts' magnitudes added in pairs into sixteen 32-bit lanes, the
// parts the mask leaves out read as zeros (and not read at all).
inline __m512i magnitudePairs(const std::int16_t* parts, __mmask32 mask)
{
    const __m512i x = _mm512_maskz_loadu_epi16(mask, parts);
    return _mm512_madd_epi16(x, _mm512_or_si512(_mm512_srai_epi16(x, 15), _mm512_set1_epi16(1)));
}

}  // namespace

std::uint64_t absoluteSumInt16Avx512(const std::int16_t* parts, std::uint64_t n)
{
    __m512i sums = _mm512_setzero_si512();
    std::uint64_t i = 0;
    for (; i + 32 <= n; i += 32) sums = _mm512_add_epi32(sums, magnitudePairs(parts + i, ~__mmask32{0}));
    if (i < n) sums = _mm512_add_epi32(sums, magnitudePairs(parts + i, static_cast<__mmask32>((std::uint64_t{1} << (n - i)) - 1)));
    return static_cast<std::uint32_t>(_mm512_reduce_add_epi32(sums));
}

#else

std::uint64_t absoluteSumInt16Avx512(const std::int16_t* parts, std::uint64_t n)
{
    return absoluteSumInt16Generic(parts, n);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
