// The AVX2 form of the chunk sums: a group of sixteen samples is four
// registers, each added to the part sums of its eight lanes, and its square
// (a product apart from the sum, as in the generic form) to the sums of
// squares beside them: eight chains of additions side by side.
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

namespace {

// The 32 part sums and the 32 sums of squares, four registers each.
struct Lanes {
    __m256 p0, p1, p2, p3, q0, q1, q2, q3;
};

[[gnu::always_inline]] inline void addGroup(Lanes& s, const float* v)
{
    const __m256 v0 = _mm256_loadu_ps(v), v1 = _mm256_loadu_ps(v + 8);
    const __m256 v2 = _mm256_loadu_ps(v + 16), v3 = _mm256_loadu_ps(v + 24);
    s.p0 = _mm256_add_ps(s.p0, v0);
    s.p1 = _mm256_add_ps(s.p1, v1);
    s.p2 = _mm256_add_ps(s.p2, v2);
    s.p3 = _mm256_add_ps(s.p3, v3);
    s.q0 = _mm256_add_ps(s.q0, _mm256_mul_ps(v0, v0));
    s.q1 = _mm256_add_ps(s.q1, _mm256_mul_ps(v1, v1));
    s.q2 = _mm256_add_ps(s.q2, _mm256_mul_ps(v2, v2));
    s.q3 = _mm256_add_ps(s.q3, _mm256_mul_ps(v3, v3));
}

}  // namespace

void dcChunkSumAvx2(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums])
{
    static_assert(kDcChunkLanes == 32, "four registers of parts");
    float* const squareSum = sum + kDcChunkLanes;
    const auto start = [fresh](const float* at) { return fresh ? _mm256_setzero_ps() : _mm256_loadu_ps(at); };
    Lanes s{start(sum),       start(sum + 8),        start(sum + 16),       start(sum + 24),
            start(squareSum), start(squareSum + 8), start(squareSum + 16), start(squareSum + 24)};
    for (int g = 0; g < groups; ++g) addGroup(s, &x[kDcGroupSamples * g].re);
    _mm256_storeu_ps(sum, s.p0);
    _mm256_storeu_ps(sum + 8, s.p1);
    _mm256_storeu_ps(sum + 16, s.p2);
    _mm256_storeu_ps(sum + 24, s.p3);
    _mm256_storeu_ps(squareSum, s.q0);
    _mm256_storeu_ps(squareSum + 8, s.q1);
    _mm256_storeu_ps(squareSum + 16, s.q2);
    _mm256_storeu_ps(squareSum + 24, s.q3);
}

void dcChunkTotalsAvx2(const creal32_T* x, int chunks, float* totals)
{
    static_assert(kDcChunkSamples == 64 && kDcChunkTotals == 16, "four groups to a chunk, two registers of totals");
    for (int n = 0; n < chunks; ++n) {
        // From 0, as the generic sums start (0 + -0 is +0).
        const __m256 zero = _mm256_setzero_ps();
        Lanes s{zero, zero, zero, zero, zero, zero, zero, zero};
        for (int g = 0; g < 4; ++g) addGroup(s, &x[kDcChunkSamples * n + kDcGroupSamples * g].re);
        float* out = totals + kDcChunkTotals * n;
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_add_ps(s.p0, s.p1), _mm256_add_ps(s.p2, s.p3)));
        _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_add_ps(s.q0, s.q1), _mm256_add_ps(s.q2, s.q3)));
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
