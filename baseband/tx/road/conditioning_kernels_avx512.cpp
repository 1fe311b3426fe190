// The AVX-512 forms of the peak and of the division by it: the generic
// forms' arithmetic in eight lanes (no fused operations), the 16-bit samples
// rounded by other steps that give the same values, so every result is the
// same to the bit. A division of eight lanes takes the divider about as long
// as one of four, so the waveform is divided in about half the time.
#include "baseband/tx/road/conditioning_kernels.h"

#include <algorithm>
#include <cstdint>

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// The scaled value of eight parts, its magnitude limited to 32768 (one range
// step), plus c, the double below 1/2 with the sign of the value, whose
// truncation is the value rounded half away from zero as partToInt16 rounds
// it. The saturating narrowing that follows turns every value from 32767 to
// 32768.5 into 32767 and -32768 stays itself, so the limit gives what
// partToInt16's clamp to -32768..32767 gives. For v >= 0 with a fraction below
// 1/2, the fraction is at least one unit of v under 1/2, so v + c is at most
// the double just under the next whole number and rounds to no more; with a
// fraction of 1/2 or more, v + c is within 2^-54 of the next whole number or
// beyond it, and the double under that whole number is at least 2^-53 away
// (v >= 1/2), so the sum rounds to it (a tie, at 1 - 2^-54, to the even 1).
// Negative v the same with the signs turned.
__m512d roundingSum(__m512d x)
{
    // Range 0x02: of the two, the one of the smaller magnitude, with the sign of the first.
    const __m512d v = _mm512_range_pd(_mm512_mul_pd(x, _mm512_set1_pd(32767.0)), _mm512_set1_pd(32768.0), 0x02);
    const __m512d half = _mm512_or_pd(_mm512_and_pd(v, _mm512_set1_pd(-0.0)), _mm512_set1_pd(0.49999999999999994));
    return _mm512_add_pd(v, half);
}

// Sixteen parts as partToInt16 converts them, as sixteen int16: both sets of
// eight truncated to int32 (-32768..32768) and narrowed by one saturating
// conversion, which makes 32768 the 32767 of partToInt16 and keeps the rest.
__m256i roundedSixteen(__m512d first, __m512d second)
{
    const __m512i whole = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(roundingSum(first))),
                                             _mm512_cvttpd_epi32(roundingSum(second)), 1);
    return _mm512_cvtsepi32_epi16(whole);
}

// How many samples from w come before the first at a 64-byte boundary (0
// when w is not aligned to a sample).
std::ptrdiff_t samplesBeforeLineStart(const double* w)
{
    constexpr std::uintptr_t sample = 2 * sizeof(double);
    const auto address = reinterpret_cast<std::uintptr_t>(w);
    if (address % sample != 0) return 0;
    return static_cast<std::ptrdiff_t>((64 - address % 64) % 64 / sample);
}

}  // namespace

double peakSquaredAvx512(const double* w, std::ptrdiff_t n)
{
    // Eight samples a register: the squares of two registers of parts
    // gathered into one of real parts' squares and one of imaginary parts',
    // so that one sum gives re^2 + im^2 of eight samples, each once;
    // max(m, peak) keeps the peak when m is not a number.
    const __m512i realLanes = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i imaginaryLanes = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    auto squared = [&](const double* at) {
        const __m512d a = _mm512_loadu_pd(at);
        const __m512d b = _mm512_loadu_pd(at + 8);
        const __m512d sa = _mm512_mul_pd(a, a);
        const __m512d sb = _mm512_mul_pd(b, b);
        return _mm512_add_pd(_mm512_permutex2var_pd(sa, realLanes, sb), _mm512_permutex2var_pd(sa, imaginaryLanes, sb));
    };
    // The samples before the first cache line are taken one by one, so
    // that no load of the loop spans two lines (the largest of a set is the
    // same in any order).
    std::ptrdiff_t i = std::min(samplesBeforeLineStart(w), n);
    const double head = peakSquaredTail(w, 0, i, 0.0);
    __m512d peakA = _mm512_set1_pd(head);
    __m512d peakB = _mm512_setzero_pd();
    for (; i + 16 <= n; i += 16) {
        peakA = _mm512_max_pd(squared(w + 2 * i), peakA);
        peakB = _mm512_max_pd(squared(w + 2 * i + 16), peakB);
    }
    double lanes[8];
    _mm512_storeu_pd(lanes, _mm512_max_pd(peakA, peakB));
    double peakSquared = 0.0;
    for (const double lane : lanes) peakSquared = lane > peakSquared ? lane : peakSquared;
    return peakSquaredTail(w, i, n, peakSquared);
}

bool dividePartsAvx512(const double* parts, double* quotients, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    std::ptrdiff_t i = 0;
    const __m512d d = _mm512_set1_pd(divisor);
    // q - q is +0 for a finite quotient and not a number otherwise; their sum
    // stays +0 until one is not a number, and is not a number from then on.
    __m512d unfinishedA = _mm512_setzero_pd();
    __m512d unfinishedB = _mm512_setzero_pd();
    for (; i + 16 <= n; i += 16) {
        const __m512d first = _mm512_div_pd(_mm512_loadu_pd(parts + i), d);
        const __m512d second = _mm512_div_pd(_mm512_loadu_pd(parts + i + 8), d);
        _mm512_storeu_pd(quotients + i, first);
        _mm512_storeu_pd(quotients + i + 8, second);
        unfinishedA = _mm512_add_pd(unfinishedA, _mm512_sub_pd(first, first));
        unfinishedB = _mm512_add_pd(unfinishedB, _mm512_sub_pd(second, second));
        if (int16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(int16 + i), roundedSixteen(first, second));
    }
    const __m512d unfinished = _mm512_add_pd(unfinishedA, unfinishedB);
    bool finite = _mm512_cmp_pd_mask(unfinished, unfinished, _CMP_UNORD_Q) == 0;
    for (; i < n; ++i) finite &= dividePart(parts[i], quotients[i], divisor, int16 ? int16 + i : nullptr);
    return finite;
}

#else

double peakSquaredAvx512(const double* w, std::ptrdiff_t n) { return peakSquaredGeneric(w, n); }

bool dividePartsAvx512(const double* parts, double* quotients, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    return dividePartsGeneric(parts, quotients, n, divisor, int16);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
