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

void dcChunkTotalsAvx2(const creal32_T* x, int chunks, float* totals)
{
    static_assert(kDcChunkSamples == 64 && kDcChunkTotals == 16, "four groups to a chunk, two registers of totals");
    for (int n = 0; n < chunks; ++n) {
        // From 0, as the generic sums start (0 + -0 is +0).
        __m256 p0 = _mm256_setzero_ps(), p1 = p0, p2 = p0, p3 = p0, q0 = p0, q1 = p0, q2 = p0, q3 = p0;
        for (int g = 0; g < 4; ++g) {
            const float* v = &x[kDcChunkSamples * n + kDcGroupSamples * g].re;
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
        float* out = totals + kDcChunkTotals * n;
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_add_ps(p0, p1), _mm256_add_ps(p2, p3)));
        _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_add_ps(q0, q1), _mm256_add_ps(q2, q3)));
    }
}

#else

void dcChunkSumAvx2(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums])
{
    dcChunkSumGeneric(x, groups, fresh, sum);
}

void dcChunkTotalsAvx2(const creal32_T* x, int chunks, float* totals) { dcChunkTotalsGeneric(x, chunks, totals); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
