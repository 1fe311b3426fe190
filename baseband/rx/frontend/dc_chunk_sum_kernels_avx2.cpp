// The AVX2 form of the chunk sums: a group of four samples is one register,
// added to the eight part sums in their lanes, and its square (a product
// apart from the sum, as in the generic form) to the eight sums of squares.
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[kDcChunkSums])
{
    __m256 parts = _mm256_loadu_ps(sum);
    __m256 squares = _mm256_loadu_ps(sum + kDcChunkLanes);
    for (int g = 0; g < groups; ++g) {
        const __m256 v = _mm256_loadu_ps(&x[4 * g].re);
        parts = _mm256_add_ps(parts, v);
        squares = _mm256_add_ps(squares, _mm256_mul_ps(v, v));
    }
    _mm256_storeu_ps(sum, parts);
    _mm256_storeu_ps(sum + kDcChunkLanes, squares);
}

#else

void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[kDcChunkSums]) { dcChunkSumGeneric(x, groups, sum); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
