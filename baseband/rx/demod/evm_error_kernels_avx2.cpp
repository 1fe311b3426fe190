// The AVX2 form of the EVM errors: eight points (sixteen coordinates, the
// real and imaginary axis side by side, in two registers) at a time. The
// holds to [-1, levels] and to [0, levels - 1] are the instructions' maximum
// and minimum, which keep the first operand only when it compares greater
// (less), as the generic steps do (a coordinate that is not a number takes
// -1; an index made from an integer is never a negative zero). The points
// after the last full block of eight go through the generic kernel.
#include "baseband/rx/demod/evm_error_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

struct EvmLanes {
    __m256 offset, top, topIndex, step;
};

// The squared error of every coordinate of four points.
__m256 squaredErrors(const EvmLanes& k, __m256 x)
{
    const __m256 half = _mm256_set1_ps(0.5F), minusHalf = _mm256_set1_ps(-0.5F);
    const __m256i one = _mm256_set1_epi32(1);
    __m256 v = _mm256_div_ps(_mm256_add_ps(x, k.offset), k.step);
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-1.0F)), k.top);
    const __m256i whole = _mm256_cvttps_epi32(v);
    const __m256 fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
    const __m256i up = _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(fraction, half, _CMP_GE_OQ)), one);
    const __m256i down = _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(fraction, minusHalf, _CMP_LE_OQ)), one);
    __m256 index = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_add_epi32(whole, up), down));
    index = _mm256_max_ps(_mm256_min_ps(index, k.topIndex), _mm256_setzero_ps());
    const __m256 e = _mm256_sub_ps(x, _mm256_sub_ps(_mm256_mul_ps(index, k.step), k.offset));
    return _mm256_mul_ps(e, e);
}

}  // namespace

void evmErrorsAvx2(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors)
{
    const float topRe = static_cast<float>(g.levelsRe), topIm = static_cast<float>(g.levelsIm);
    const EvmLanes k{
        _mm256_setr_ps(g.offsetRe, g.offsetIm, g.offsetRe, g.offsetIm, g.offsetRe, g.offsetIm, g.offsetRe, g.offsetIm),
        _mm256_setr_ps(topRe, topIm, topRe, topIm, topRe, topIm, topRe, topIm),
        _mm256_setr_ps(topRe - 1.0F, topIm - 1.0F, topRe - 1.0F, topIm - 1.0F, topRe - 1.0F, topIm - 1.0F,
                       topRe - 1.0F, topIm - 1.0F),
        _mm256_set1_ps(g.step)};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 low = squaredErrors(k, _mm256_loadu_ps(&points[i].re));
        const __m256 high = squaredErrors(k, _mm256_loadu_ps(&points[i + 4].re));
        // Pairs summed within each half (points 0 1 4 5 | 2 3 6 7), then the
        // quarters put in point order.
        const __m256 sums = _mm256_hadd_ps(low, high);
        _mm256_storeu_ps(errors + i, _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(sums), 0xd8)));
    }
    evmErrorsGeneric(g, points + i, n - i, errors + i);
}

#else

void evmErrorsAvx2(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors)
{
    evmErrorsGeneric(g, points, n, errors);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
