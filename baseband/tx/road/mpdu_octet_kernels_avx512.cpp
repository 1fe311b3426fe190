#include "baseband/tx/road/mpdu_octet_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

void mpduOctetsAvx512(const double* values, int n, std::uint8_t* out)
{
    const __m512d zero = _mm512_setzero_pd();
    const __m512d top = _mm512_set1_pd(255.0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512d v = _mm512_loadu_pd(values + i);
        const __m256i whole = _mm512_cvttpd_epi32(v);
        // Ordered comparisons: a value that is not a number is no whole octet value.
        const __mmask8 exact = _mm512_cmp_pd_mask(_mm512_cvtepi32_pd(whole), v, _CMP_EQ_OQ) &
                               _mm512_cmp_pd_mask(v, zero, _CMP_GE_OQ) & _mm512_cmp_pd_mask(v, top, _CMP_LE_OQ);
        if (exact != 0xFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_cvtepi32_epi8(whole));
    }
    mpduOctetsGeneric(values + i, n - i, out + i);
}

#else

void mpduOctetsAvx512(const double* values, int n, std::uint8_t* out) { mpduOctetsGeneric(values, n, out); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
