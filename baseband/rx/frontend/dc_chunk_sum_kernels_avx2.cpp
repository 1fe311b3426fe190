// The AVX2 form of the chunk sums: a group of four samples is one register,
// added to the eight part sums in their lanes. The powers of the first
// samples of two groups are squared in one register (their parts side by
// side), each power the sum of its two squared parts, added to the power sum
// in the groups' order, each step separate as in the generic form.
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

namespace {

// The power sum's two parts (the low lanes) summed, the sum's first part.
__m128 partSum(__m128 squares) { return _mm_add_ps(squares, _mm_movehdup_ps(squares)); }

}  // namespace

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[9])
{
    __m256 parts = _mm256_loadu_ps(sum);
    __m128 power = _mm_load_ss(sum + 8);
    int g = 0;
    for (; g + 2 <= groups; g += 2) {
        const float* v = &x[4 * g].re;
        parts = _mm256_add_ps(parts, _mm256_loadu_ps(v));
        parts = _mm256_add_ps(parts, _mm256_loadu_ps(v + 8));
        // The first samples of both groups: re, im of the one, then of the other.
        const __m128 firsts = _mm_movelh_ps(_mm_loadu_ps(v), _mm_loadu_ps(v + 8));
        const __m128 powers = partSum(_mm_mul_ps(firsts, firsts));
        power = _mm_add_ss(power, powers);
        power = _mm_add_ss(power, _mm_movehl_ps(powers, powers));
    }
    if (g < groups) {
        const float* v = &x[4 * g].re;
        parts = _mm256_add_ps(parts, _mm256_loadu_ps(v));
        const __m128 first = _mm_loadu_ps(v);
        power = _mm_add_ss(power, partSum(_mm_mul_ps(first, first)));
    }
    _mm256_storeu_ps(sum, parts);
    _mm_store_ss(sum + 8, power);
}

#else

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[9]) { dcChunkSumGeneric(x, groups, sum); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
