// The AVX-512 form of the phasor turn: eight samples at a time, the real and
// imaginary parts side by side. In the real lanes p.re x.re less x.im p.im, in
// the imaginary lanes p.re x.im plus p.im x.re, each product with its
// operands in the generic order. The samples after the last full block of
// eight go through the generic kernel.
#include "baseband/dsp/phasor_turn_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

void phasorTurnAvx512(const creal32_T* p, const creal32_T* x, int n, creal32_T* y)
{
    constexpr __mmask16 kRealLanes = 0x5555, kImaginaryLanes = 0xaaaa;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512 phasors = _mm512_loadu_ps(&p[i].re);
        const __m512 a = _mm512_loadu_ps(&x[i].re);
        const __m512 pRe = _mm512_moveldup_ps(phasors);
        const __m512 pIm = _mm512_movehdup_ps(phasors);
        const __m512 swapped = _mm512_permute_ps(a, 0xb1);  // x.im, x.re
        const __m512 first = _mm512_mul_ps(pRe, a);
        const __m512 second = _mm512_mask_mul_ps(_mm512_mul_ps(swapped, pIm), kImaginaryLanes, pIm, swapped);
        _mm512_storeu_ps(&y[i].re, _mm512_mask_sub_ps(_mm512_add_ps(first, second), kRealLanes, first, second));
    }
    phasorTurnGeneric(p + i, x + i, n - i, y + i);
}

#else

void phasorTurnAvx512(const creal32_T* p, const creal32_T* x, int n, creal32_T* y) { phasorTurnGeneric(p, x, n, y); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
