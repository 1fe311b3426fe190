// The AVX2 form of the chunk sums: a group of sixteen samples is four
// registers, each added to the part sums of its eight lanes, and its square
// (a product apart from the sum, as in the generic form) to the sums of
// squares beside them: eight chains of additions side by side.
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void dcChunkSumAvx2(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums])
{
    static_assert(kDcChunkLanes == 32, "four registers of parts");
    float* const squareSum = sum + kDcChunkLanes;
    const auto start = [fresh](const float* at) { return fresh ? _mm256_setzero_ps() : _mm256_loadu_ps(at); };
    __m256 p0 = start(sum), p1 = start(sum + 8), p2 = start(sum + 16), p3 = start(sum + 24);
    __m256 q0 = start(squareSum), q1 = start(squareSum + 8);
    __m256 q2 = start(squareSum + 16), q3 = start(squareSum + 24);
    for (int g = 0; g < groups; ++g) {
        const float* v = &x[kDcGroupSamples * g].re;
        const __m256 v0 = _mm256_loadu_ps(v), v1 = _mm256_loadu_ps(v + 8);
        const __m256 v2 = _mm256_loadu_ps(v + 16), v3 = _mm256_loadu_ps(v + 24);
        p0 = _mm256_add_ps(p0, v0);
        p1 = _mm256_add_ps(p1, v1);
        p2 = _mm256_add_ps(p2, v2);
        p3 = _mm256_add_ps(p3, v3);
        q0 = _mm256_add_ps(q0, _mm256_mul_ps(v0, v0));
        q1 = _mm256_add_ps(q1, _mm256_mul_ps(v1, v1));
        q2 = _mm256_add_ps(q2, _mm256_mul_ps(v2, v2));
        q3 = _mm256_add_ps(q3, _mm256_mul_ps(v3, v3));
    }
    _mm256_storeu_ps(sum, p0);
    _mm256_storeu_ps(sum + 8, p1);
    _mm256_storeu_ps(sum + 16, p2);
    _mm256_storeu_ps(sum + 24, p3);
    _mm256_storeu_ps(squareSum, q0);
    _mm256_storeu_ps(squareSum + 8, q1);
    _mm256_storeu_ps(squareSum + 16, q2);
    _mm256_storeu_ps(squareSum + 24, q3);
}

#else

void dcChunkSumAvx2(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums])
{
    dcChunkSumGeneric(x, groups, fresh, sum);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
