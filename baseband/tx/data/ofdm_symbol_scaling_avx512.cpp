#include "baseband/tx/data/ofdm_symbol_scaling.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// One loop per choice of the division and of the gain, so that neither is
// asked again for every four samples.
template <bool Multiply, bool WithGain>
void scaleSymbols(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, double gain)
{
    const __m512d f = _mm512_set1_pd(factor);
    // The sign of the parts of samples 1 and 3 of every four.
    const __m512d oddSigns = _mm512_set_pd(-0.0, -0.0, 0.0, 0.0, -0.0, -0.0, 0.0, 0.0);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d g = _mm512_set1_pd(gain);
    for (int m = 0; m < count; ++m, s += stride) {
        for (int i = 0; i < n; i += 4) {
            double* at = &s[i].re;
            const __m512d v = _mm512_loadu_pd(at);
            const __m512d scaled = _mm512_xor_pd(Multiply ? _mm512_mul_pd(v, f) : _mm512_div_pd(v, f), oddSigns);
            // A zero of either sign becomes +0.
            __m512d out = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(scaled, zero, _CMP_NEQ_UQ), scaled);
            if constexpr (WithGain) out = _mm512_mul_pd(out, g);
            _mm512_storeu_pd(at, out);
        }
    }
}

}  // namespace

void scaleEvenSymbolsAvx512(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, bool multiply,
                            const double* gain)
{
    if (multiply) {
        gain ? scaleSymbols<true, true>(s, n, count, stride, factor, *gain)
             : scaleSymbols<true, false>(s, n, count, stride, factor, 1.0);
    } else {
        gain ? scaleSymbols<false, true>(s, n, count, stride, factor, *gain)
             : scaleSymbols<false, false>(s, n, count, stride, factor, 1.0);
    }
}

#else

void scaleEvenSymbolsAvx512(creal_T*, int, int, std::ptrdiff_t, double, bool, const double*) {}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
