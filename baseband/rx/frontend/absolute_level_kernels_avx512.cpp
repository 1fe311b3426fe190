// The AVX-512 form of the exact sum of 16-bit magnitudes: 32 parts at a time
// in sixteen 32-bit lanes, each part times its sign (+1 for zero), adjacent
// products added.
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

std::uint64_t absoluteSumInt16Avx512(const std::int16_t* parts, std::uint64_t n)
{
    const __m512i one = _mm512_set1_epi16(1);
    __m512i sums = _mm512_setzero_si512();
    std::uint64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m512i x = _mm512_loadu_si512(parts + i);
        sums = _mm512_add_epi32(sums, _mm512_madd_epi16(x, _mm512_or_si512(_mm512_srai_epi16(x, 15), one)));
    }
    return static_cast<std::uint32_t>(_mm512_reduce_add_epi32(sums)) + absoluteSumInt16Generic(parts + i, n - i);
}

#else

std::uint64_t absoluteSumInt16Avx512(const std::int16_t* parts, std::uint64_t n)
{
    return absoluteSumInt16Generic(parts, n);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
