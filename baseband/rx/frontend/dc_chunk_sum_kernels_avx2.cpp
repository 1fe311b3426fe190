// The AVX2 form of the chunk sums: a group of four samples is one register,
// added to the eight part sums in their lanes; the power of its first sample
// is the sum of the two squared parts (the low lanes of the squared group),
// added to the power sum, each step separate as in the generic form.
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[9])
{
    __m256 parts = _mm256_loadu_ps(sum);
    __m128 power = _mm_load_ss(sum + 8);
    for (int g = 0; g < groups; ++g) {
        const __m256 v = _mm256_loadu_ps(&x[4 * g].re);
        parts = _mm256_add_ps(parts, v);
        const __m128 first = _mm256_castps256_ps128(v);
        const __m128 squares = _mm_mul_ps(first, first);
        power = _mm_add_ss(power, _mm_add_ss(squares, _mm_movehdup_ps(squares)));
    }
    _mm256_storeu_ps(sum, parts);
    _mm_store_ss(sum + 8, power);
}

#else

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[9]) { dcChunkSumGeneric(x, groups, sum); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
