#include "baseband/tx/road/mpdu_octet_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// The four values as whole numbers, and whether each is a whole octet value
// (ordered comparisons: a value that is not a number is none).
inline __m128i wholeOctets(const double* values, bool& exact)
{
    const __m256d v = _mm256_loadu_pd(values);
    const __m128i whole = _mm256_cvttpd_epi32(v);
    const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(_mm256_cvtepi32_pd(whole), v, _CMP_EQ_OQ),
                                     _mm256_and_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GE_OQ),
                                                   _mm256_cmp_pd(v, _mm256_set1_pd(255.0), _CMP_LE_OQ)));
    exact = _mm256_movemask_pd(ok) == 0xF;
    return whole;
}

}  // namespace

// Eight values a step while all are whole octet values (0..255, so the
// narrowing packs keep them); the rest to the generic form.
void mpduOctetsAvx2(const double* values, int n, std::uint8_t* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        bool firstExact, secondExact;
        const __m128i first = wholeOctets(values + i, firstExact);
        const __m128i second = wholeOctets(values + i + 4, secondExact);
        if (!firstExact || !secondExact) break;
        const __m128i words = _mm_packs_epi32(first, second);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
    }
    mpduOctetsGeneric(values + i, n - i, out + i);
}

#else

void mpduOctetsAvx2(const double* values, int n, std::uint8_t* out) { mpduOctetsGeneric(values, n, out); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
