// The AVX-512 form of the weighted samples: eight at a time, the real and
// imaginary parts side by side. In the real lanes w.re x.re less w.im x.im, in
// the imaginary lanes w.re x.im plus w.im x.re, then zero added; a pair with a
// not-a-number lane is cleared. The samples after the last full block of
// eight go through the generic kernel.
#include "baseband/rx/equalise/weighted_sample_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

void weightedSamplesAvx512(const creal32_T* w, const creal32_T* x, int n, creal32_T* y)
{
    constexpr __mmask16 kRealLanes = 0x5555, kImaginaryLanes = 0xaaaa;
    const __m512 zero = _mm512_setzero_ps();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512 weights = _mm512_loadu_ps(&w[i].re);
        const __m512 b = _mm512_loadu_ps(&x[i].re);
        const __m512 wRe = _mm512_moveldup_ps(weights);
        const __m512 wIm = _mm512_movehdup_ps(weights);
        const __m512 swapped = _mm512_permute_ps(b, 0xb1);  // x.im, x.re
        const __m512 first = _mm512_mul_ps(wRe, b);
        const __m512 second = _mm512_mul_ps(wIm, swapped);
        const __m512 p = _mm512_mask_sub_ps(_mm512_add_ps(first, second), kRealLanes, first, second);
        const __m512 sum = _mm512_add_ps(zero, p);
        const __mmask16 nan = _mm512_cmp_ps_mask(sum, sum, _CMP_UNORD_Q);
        const __mmask16 pairs = static_cast<__mmask16>(nan | ((nan & kRealLanes) << 1) | ((nan & kImaginaryLanes) >> 1));
        _mm512_storeu_ps(&y[i].re, _mm512_maskz_mov_ps(static_cast<__mmask16>(~pairs), sum));
    }
    weightedSamplesGeneric(w + i, x + i, n - i, y + i);
}

#else

void weightedSamplesAvx512(const creal32_T* w, const creal32_T* x, int n, creal32_T* y)
{
    weightedSamplesGeneric(w, x, n, y);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
