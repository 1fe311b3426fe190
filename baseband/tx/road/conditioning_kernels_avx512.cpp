// The AVX-512 forms of the peak and of the division by it: the generic
// forms' arithmetic in eight lanes (no fused operations), the 16-bit samples
// rounded by other steps that give the same values, so every result is the
// same to the bit. A division of eight lanes takes the divider about as long
// as one of four, so the waveform is divided in about half the time.
#include "baseband/tx/road/conditioning_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Eight parts as partToInt16 converts them, as eight int16. The scaled and
// clamped value v is rounded half away from zero as trunc(v + c), c the
// double below 1/2 with the sign of v. For v >= 0 with a fraction below 1/2,
// the fraction is at least one unit of v under 1/2, so v + c is at most the
// double just under the next whole number and rounds to no more; with a
// fraction of 1/2 or more, v + c is within 2^-54 of the next whole number
// or beyond it, and the double under that whole number is at least 2^-53
// away (v >= 1/2), so the sum rounds to it (a tie, at 1 - 2^-54, to the even
// 1). Negative v the same with the signs turned.
__m128i roundedEight(__m512d x)
{
    const __m512d v = _mm512_min_pd(_mm512_max_pd(_mm512_mul_pd(x, _mm512_set1_pd(32767.0)), _mm512_set1_pd(-32768.0)),
                                    _mm512_set1_pd(32767.0));
    const __m512d half = _mm512_or_pd(_mm512_and_pd(v, _mm512_set1_pd(-0.0)), _mm512_set1_pd(0.49999999999999994));
    return _mm256_cvtsepi32_epi16(_mm512_cvttpd_epi32(_mm512_add_pd(v, half)));
}

// The lanes of x whose x - x is not a number: those that are not finite.
__mmask8 notFinite(__m512d x)
{
    const __m512d d = _mm512_sub_pd(x, x);
    return _mm512_cmp_pd_mask(d, d, _CMP_UNORD_Q);
}

}  // namespace

double peakSquaredAvx512(const double* w, std::ptrdiff_t n)
{
    // Four samples a register: each part's square plus that of the other
    // part of its sample (re^2 + im^2 in the lane of re, the same sum in the
    // lane of im), max(m, peak) keeping the peak when m is not a number.
    std::ptrdiff_t i = 0;
    __m512d peakA = _mm512_setzero_pd();
    __m512d peakB = _mm512_setzero_pd();
    for (; i + 8 <= n; i += 8) {
        const __m512d a = _mm512_loadu_pd(w + 2 * i);
        const __m512d b = _mm512_loadu_pd(w + 2 * i + 8);
        const __m512d sa = _mm512_mul_pd(a, a);
        const __m512d sb = _mm512_mul_pd(b, b);
        peakA = _mm512_max_pd(_mm512_add_pd(sa, _mm512_permute_pd(sa, 0x55)), peakA);
        peakB = _mm512_max_pd(_mm512_add_pd(sb, _mm512_permute_pd(sb, 0x55)), peakB);
    }
    double lanes[8];
    _mm512_storeu_pd(lanes, _mm512_max_pd(peakA, peakB));
    double peakSquared = 0.0;
    for (const double lane : lanes) peakSquared = lane > peakSquared ? lane : peakSquared;
    return peakSquaredTail(w, i, n, peakSquared);
}

bool dividePartsAvx512(double* parts, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    std::ptrdiff_t i = 0;
    const __m512d d = _mm512_set1_pd(divisor);
    __mmask8 bad = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512d first = _mm512_div_pd(_mm512_loadu_pd(parts + i), d);
        const __m512d second = _mm512_div_pd(_mm512_loadu_pd(parts + i + 8), d);
        _mm512_storeu_pd(parts + i, first);
        _mm512_storeu_pd(parts + i + 8, second);
        bad = static_cast<__mmask8>(bad | notFinite(first) | notFinite(second));
        if (int16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(int16 + i), roundedEight(first));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(int16 + i + 8), roundedEight(second));
        }
    }
    bool finite = bad == 0;
    for (; i < n; ++i) finite &= dividePart(parts[i], divisor, int16 ? int16 + i : nullptr);
    return finite;
}

#else

double peakSquaredAvx512(const double* w, std::ptrdiff_t n) { return peakSquaredGeneric(w, n); }

bool dividePartsAvx512(double* parts, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    return dividePartsGeneric(parts, n, divisor, int16);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
