// The AVX2 form of the phasor turn: four samples at a time, the real and
// imaginary parts side by side. In the real lanes p.re x.re less x.im p.im, in
// the imaginary lanes p.re x.im plus p.im x.re, each product with its
// operands in the generic order. The samples after the last full block of
// four go through the generic kernel.
#include "baseband/dsp/phasor_turn_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void phasorTurnAvx2(const creal32_T* p, const creal32_T* x, int n, creal32_T* y)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256 phasors = _mm256_loadu_ps(&p[i].re);
        const __m256 a = _mm256_loadu_ps(&x[i].re);
        const __m256 pRe = _mm256_moveldup_ps(phasors);
        const __m256 pIm = _mm256_movehdup_ps(phasors);
        const __m256 swapped = _mm256_permute_ps(a, 0xb1);  // x.im, x.re
        const __m256 first = _mm256_mul_ps(pRe, a);
        // x.im p.im in the real lanes, p.im x.re in the imaginary ones.
        const __m256 second = _mm256_blend_ps(_mm256_mul_ps(swapped, pIm), _mm256_mul_ps(pIm, swapped), 0xaa);
        _mm256_storeu_ps(&y[i].re, _mm256_addsub_ps(first, second));
    }
    phasorTurnGeneric(p + i, x + i, n - i, y + i);
}

#else

void phasorTurnAvx2(const creal32_T* p, const creal32_T* x, int n, creal32_T* y) { phasorTurnGeneric(p, x, n, y); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
