// The AVX-512 form of the EVM errors: eight points (sixteen coordinates, the
// real and imaginary axis side by side) at a time. The holds to [-1, levels]
// and to [0, levels - 1] are the instructions' maximum and minimum, which
// keep the first operand only when it compares greater (less), as the
// generic steps do (a coordinate that is not a number takes -1; an index
// made from an integer is never a negative zero). The points after the last
// full block of eight go through the generic kernel.
#include "baseband/rx/demod/evm_error_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

void evmErrorsAvx512(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors)
{
    const __m512 offset = _mm512_setr4_ps(g.offsetRe, g.offsetIm, g.offsetRe, g.offsetIm);
    const float topRe = static_cast<float>(g.levelsRe), topIm = static_cast<float>(g.levelsIm);
    const __m512 top = _mm512_setr4_ps(topRe, topIm, topRe, topIm);
    const __m512 topIndex = _mm512_setr4_ps(topRe - 1.0F, topIm - 1.0F, topRe - 1.0F, topIm - 1.0F);
    const __m512 step = _mm512_set1_ps(g.step);
    const __m512 minusOne = _mm512_set1_ps(-1.0F), half = _mm512_set1_ps(0.5F), minusHalf = _mm512_set1_ps(-0.5F);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i odds = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 0, 0, 0, 0, 0, 0, 0, 0);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512 x = _mm512_loadu_ps(&points[i].re);
        __m512 v = _mm512_div_ps(_mm512_add_ps(x, offset), step);
        v = _mm512_min_ps(_mm512_max_ps(v, minusOne), top);
        const __m512i whole = _mm512_cvttps_epi32(v);
        const __m512 fraction = _mm512_sub_ps(v, _mm512_cvtepi32_ps(whole));
        const __m512i up = _mm512_maskz_mov_epi32(_mm512_cmp_ps_mask(fraction, half, _CMP_GE_OQ), one);
        const __m512i down = _mm512_maskz_mov_epi32(_mm512_cmp_ps_mask(fraction, minusHalf, _CMP_LE_OQ), one);
        __m512 index = _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_add_epi32(whole, up), down));
        index = _mm512_max_ps(_mm512_min_ps(index, topIndex), _mm512_setzero_ps());
        const __m512 e = _mm512_sub_ps(x, _mm512_sub_ps(_mm512_mul_ps(index, step), offset));
        const __m512 squares = _mm512_mul_ps(e, e);
        const __m512 sum = _mm512_add_ps(_mm512_permutexvar_ps(evens, squares), _mm512_permutexvar_ps(odds, squares));
        _mm256_storeu_ps(errors + i, _mm512_castps512_ps256(sum));
    }
    evmErrorsGeneric(g, points + i, n - i, errors + i);
}

#else

void evmErrorsAvx512(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors)
{
    evmErrorsGeneric(g, points, n, errors);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
