#include "baseband/tx/data/ofdm_symbol_scaling.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

// One loop per choice of the division and of the gain, so that neither is
// asked again for every two samples.
template <bool Multiply, bool WithGain>
void scaleSymbols(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, double gain)
{
    const __m256d f = _mm256_set1_pd(factor);
    // The sign of the parts of the odd sample of every two.
    const __m256d oddSigns = _mm256_set_pd(-0.0, -0.0, 0.0, 0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d g = _mm256_set1_pd(gain);
    for (int m = 0; m < count; ++m, s += stride) {
#pragma GCC unroll 4
        for (int i = 0; i < n; i += 2) {
            double* at = &s[i].re;
            const __m256d v = _mm256_loadu_pd(at);
            const __m256d scaled = _mm256_xor_pd(Multiply ? _mm256_mul_pd(v, f) : _mm256_div_pd(v, f), oddSigns);
            // A zero of either sign becomes +0.
            __m256d out = _mm256_and_pd(scaled, _mm256_cmp_pd(scaled, zero, _CMP_NEQ_UQ));
            if constexpr (WithGain) out = _mm256_mul_pd(out, g);
            _mm256_storeu_pd(at, out);
        }
    }
}

}  // namespace

void scaleEvenSymbolsAvx2(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, bool multiply,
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

void scaleEvenSymbolsAvx2(creal_T*, int, int, std::ptrdiff_t, double, bool, const double*) {}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
