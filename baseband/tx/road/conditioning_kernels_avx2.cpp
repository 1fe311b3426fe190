// The AVX2 forms of the conditioning steps: the generic forms' arithmetic in
// four lanes (no fused operations), so every result is the same to the bit.
#include "baseband/tx/road/conditioning_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC target("avx2")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif
#include <immintrin.h>
#endif

namespace ZD::wlan::internal {

#if defined(__x86_64__) || defined(__i386__)

void dividePartsAvx2(double* parts, std::ptrdiff_t n, double divisor)
{
    std::ptrdiff_t i = 0;
    const __m256d d = _mm256_set1_pd(divisor);
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(parts + i, _mm256_div_pd(_mm256_loadu_pd(parts + i), d));
    for (; i < n; ++i) parts[i] /= divisor;
}

void partsToInt16Avx2(const double* w, std::int16_t* o, std::ptrdiff_t parts)
{
    std::ptrdiff_t i = 0;
    const __m256d scale = _mm256_set1_pd(32767.0);
    const __m256d lowest = _mm256_set1_pd(-32768.0);
    const __m256d highest = _mm256_set1_pd(32767.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d minusHalf = _mm256_set1_pd(-0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    auto rounded = [&](__m256d x) {
        const __m256d v = _mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(x, scale), lowest), highest);
        const __m256d whole = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
        const __m256d fraction = _mm256_sub_pd(v, whole);
        const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, half, _CMP_GE_OQ), one);
        const __m256d down = _mm256_and_pd(_mm256_cmp_pd(fraction, minusHalf, _CMP_LE_OQ), one);
        return _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(whole, up), down));
    };
    for (; i + 8 <= parts; i += 8) {
        const __m128i first = rounded(_mm256_loadu_pd(w + i));
        const __m128i second = rounded(_mm256_loadu_pd(w + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packs_epi32(first, second));
    }
    for (; i < parts; ++i) o[i] = partToInt16(w[i]);
}

#else

void dividePartsAvx2(double* parts, std::ptrdiff_t n, double divisor) { dividePartsGeneric(parts, n, divisor); }
void partsToInt16Avx2(const double* w, std::int16_t* o, std::ptrdiff_t parts) { partsToInt16Generic(w, o, parts); }

#endif

}  // namespace ZD::wlan::internal

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma clang attribute pop
#endif
