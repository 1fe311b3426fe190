// The AVX2 forms of the conditioning steps: the generic forms' arithmetic in
// four lanes (no fused operations), so every result is the same to the bit.
#include "baseband/tx/road/conditioning_kernels.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

// Four parts as partToInt16 converts them, as four int32 that the
// saturating narrowing to int16 makes its values: v, the scaled value held
// to at most 32767, plus c, the double below 1/2 with the sign of v,
// truncated. For v >= 0 with a fraction below 1/2 the fraction is at least
// one unit of v under 1/2, so v + c stays under the next whole number; with a
// fraction of 1/2 or more, v + c is within 2^-54 of the next whole number or
// beyond it, and rounds to no less (v >= 1/2, so the double under that number
// is at least 2^-53 away; a tie, at 1 - 2^-54, goes to the even 1). Negative
// v the same with the signs turned. So the truncation is v rounded half away
// from zero, as partToInt16 rounds it. Values under -32768 are not held: they
// truncate to -32768 or less, or to the integer the conversion gives for
// values out of its range, INT32_MIN, and all of those narrow to -32768, the
// value partToInt16 gives them.
__m128i roundedFour(__m256d x)
{
    const __m256d v = _mm256_min_pd(_mm256_mul_pd(x, _mm256_set1_pd(32767.0)), _mm256_set1_pd(32767.0));
    const __m256d c = _mm256_or_pd(_mm256_and_pd(v, _mm256_set1_pd(-0.0)), _mm256_set1_pd(0.49999999999999994));
    return _mm256_cvttpd_epi32(_mm256_add_pd(v, c));
}

}  // namespace

double peakSquaredAvx2(const double* w, std::ptrdiff_t n)
{
    // Four samples a step in each of two sets of lanes: the squares of two
    // samples' parts summed pairwise (re^2 + im^2), max(m, peak) keeping the
    // peak when m is not a number.
    std::ptrdiff_t i = 0;
    __m256d peakA = _mm256_setzero_pd();
    __m256d peakB = _mm256_setzero_pd();
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8) {
        const __m256d a = _mm256_loadu_pd(w + 2 * i);
        const __m256d b = _mm256_loadu_pd(w + 2 * i + 4);
        const __m256d c = _mm256_loadu_pd(w + 2 * i + 8);
        const __m256d d = _mm256_loadu_pd(w + 2 * i + 12);
        peakA = _mm256_max_pd(_mm256_hadd_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b)), peakA);
        peakB = _mm256_max_pd(_mm256_hadd_pd(_mm256_mul_pd(c, c), _mm256_mul_pd(d, d)), peakB);
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, _mm256_max_pd(peakA, peakB));
    double peakSquared = 0.0;
    for (const double lane : lanes) peakSquared = lane > peakSquared ? lane : peakSquared;
    return peakSquaredTail(w, i, n, peakSquared);
}

bool dividePartsAvx2(const double* parts, double* quotients, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    std::ptrdiff_t i = 0;
    const __m256d d = _mm256_set1_pd(divisor);
    // The bits of every q - q ORed: +0 while every quotient is finite, a NaN
    // (all exponent bits and some fraction bit set) from the first that is not.
    __m256d differences = _mm256_setzero_pd();
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8) {
        const __m256d first = _mm256_div_pd(_mm256_loadu_pd(parts + i), d);
        const __m256d second = _mm256_div_pd(_mm256_loadu_pd(parts + i + 4), d);
        _mm256_storeu_pd(quotients + i, first);
        _mm256_storeu_pd(quotients + i + 4, second);
        differences = _mm256_or_pd(differences, _mm256_or_pd(_mm256_sub_pd(first, first), _mm256_sub_pd(second, second)));
        if (int16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(int16 + i), _mm_packs_epi32(roundedFour(first), roundedFour(second)));
        }
    }
    bool finite = _mm256_movemask_pd(_mm256_cmp_pd(differences, differences, _CMP_UNORD_Q)) == 0;
    for (; i < n; ++i) finite &= dividePart(parts[i], quotients[i], divisor, int16 ? int16 + i : nullptr);
    return finite;
}

void partsToInt16Avx2(const double* w, std::int16_t* o, std::ptrdiff_t parts)
{
    std::ptrdiff_t i = 0;
    for (; i + 8 <= parts; i += 8) {
        const __m128i first = roundedFour(_mm256_loadu_pd(w + i));
        const __m128i second = roundedFour(_mm256_loadu_pd(w + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packs_epi32(first, second));
    }
    for (; i < parts; ++i) o[i] = partToInt16(w[i]);
}

#else

double peakSquaredAvx2(const double* w, std::ptrdiff_t n) { return peakSquaredGeneric(w, n); }

bool dividePartsAvx2(const double* parts, double* quotients, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    return dividePartsGeneric(parts, quotients, n, divisor, int16);
}
void partsToInt16Avx2(const double* w, std::int16_t* o, std::ptrdiff_t parts) { partsToInt16Generic(w, o, parts); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
