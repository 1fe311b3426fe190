// The AVX2 form of the weighted samples: four at a time, the real and
// imaginary parts side by side. In the real lanes w.re x.re less w.im x.im, in
// the imaginary lanes w.re x.im plus w.im x.re, then zero added; a pair with a
// not-a-number lane is cleared. The samples after the last full block of
// four go through the generic kernel.
#include "baseband/rx/equalise/weighted_sample_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void weightedSamplesAvx2(const creal32_T* w, const creal32_T* x, int n, creal32_T* y)
{
    const __m256 zero = _mm256_setzero_ps();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256 weights = _mm256_loadu_ps(&w[i].re);
        const __m256 b = _mm256_loadu_ps(&x[i].re);
        const __m256 wRe = _mm256_moveldup_ps(weights);
        const __m256 wIm = _mm256_movehdup_ps(weights);
        const __m256 swapped = _mm256_permute_ps(b, 0xb1);  // x.im, x.re
        const __m256 sum = _mm256_add_ps(zero, _mm256_addsub_ps(_mm256_mul_ps(wRe, b), _mm256_mul_ps(wIm, swapped)));
        const __m256 nan = _mm256_cmp_ps(sum, sum, _CMP_UNORD_Q);
        // A lane not a number clears its partner too.
        const __m256 pairs = _mm256_or_ps(nan, _mm256_permute_ps(nan, 0xb1));
        _mm256_storeu_ps(&y[i].re, _mm256_andnot_ps(pairs, sum));
    }
    weightedSamplesGeneric(w + i, x + i, n - i, y + i);
}

#else

void weightedSamplesAvx2(const creal32_T* w, const creal32_T* x, int n, creal32_T* y)
{
    weightedSamplesGeneric(w, x, n, y);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
