#include "baseband/tx/road/conditioning_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

// Written without branches so that the loops over all parts run in vector lanes.
std::int16_t partToInt16(double part)
{
    const double scaled = part * 32767.0;
    const double low = scaled < -32768.0 ? -32768.0 : scaled;
    const double v = 32767.0 < low ? 32767.0 : low;
    const int whole = static_cast<int>(v);
    const double fraction = v - whole;
    return static_cast<std::int16_t>(whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0));
}

double peakSquaredTail(const double* w, std::ptrdiff_t from, std::ptrdiff_t n, double peakSquared)
{
    for (std::ptrdiff_t i = from; i < n; ++i) {
        const double m = w[2 * i] * w[2 * i] + w[2 * i + 1] * w[2 * i + 1];
        if (m > peakSquared) peakSquared = m;  // a sample that is not a number takes no part
    }
    return peakSquared;
}

bool dividePart(double part, double& quotient, double divisor, std::int16_t* int16)
{
    quotient = part / divisor;
    const bool finite = quotient - quotient == 0.0;
    if (int16) *int16 = finite ? partToInt16(quotient) : std::int16_t{0};
    return finite;
}

#if defined(__SSE2__)

namespace {

// Two parts as partToInt16 converts them, in the two low lanes of the
// result (as int32 that the saturating narrowing to int16 makes its values):
// the scaled value held to at most 32767 plus the double below 1/2 with its
// sign, truncated, as the AVX2 form rounds them (the parts are finite, so the
// min instruction holds them as the comparison does; values under -32768
// narrow to -32768 as the AVX2 form explains).
__m128i roundedPair(__m128d x)
{
    const __m128d v = _mm_min_pd(_mm_mul_pd(x, _mm_set1_pd(32767.0)), _mm_set1_pd(32767.0));
    const __m128d c = _mm_or_pd(_mm_and_pd(v, _mm_set1_pd(-0.0)), _mm_set1_pd(0.49999999999999994));
    return _mm_cvttpd_epi32(_mm_add_pd(v, c));
}

// Four parts as int16 into o.
void storeFour(__m128d first, __m128d second, std::int16_t* o)
{
    const __m128i packed =
        _mm_packs_epi32(_mm_unpacklo_epi64(roundedPair(first), roundedPair(second)), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), packed);
}

}  // namespace

#endif

double peakSquaredGeneric(const double* w, std::ptrdiff_t n)
{
    double peakSquared = 0.0;
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    // Two samples at a time, each lane keeping its own peak: max(m, peak)
    // keeps the peak when m is not a number, as the comparison below does.
    __m128d peakLanes = _mm_setzero_pd();
    for (; i + 2 <= n; i += 2) {
        const __m128d first = _mm_loadu_pd(w + 2 * i);
        const __m128d second = _mm_loadu_pd(w + 2 * i + 2);
        const __m128d a = _mm_mul_pd(first, first);
        const __m128d b = _mm_mul_pd(second, second);
        const __m128d m = _mm_add_pd(_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b));
        peakLanes = _mm_max_pd(m, peakLanes);
    }
    const double lanes[2] = {_mm_cvtsd_f64(peakLanes), _mm_cvtsd_f64(_mm_unpackhi_pd(peakLanes, peakLanes))};
    peakSquared = lanes[1] > lanes[0] ? lanes[1] : lanes[0];
#endif
    return peakSquaredTail(w, i, n, peakSquared);
}

bool dividePartsGeneric(const double* parts, double* quotients, std::ptrdiff_t n, double divisor, std::int16_t* int16)
{
    std::ptrdiff_t i = 0;
    bool finite = true;
#if defined(__SSE2__)
    const __m128d d = _mm_set1_pd(divisor);
    // The bits of every q - q ORed: +0 while every quotient is finite, a NaN
    // (all exponent bits and some fraction bit set) from the first that is not.
    __m128d differences = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
        const __m128d first = _mm_div_pd(_mm_loadu_pd(parts + i), d);
        const __m128d second = _mm_div_pd(_mm_loadu_pd(parts + i + 2), d);
        _mm_storeu_pd(quotients + i, first);
        _mm_storeu_pd(quotients + i + 2, second);
        differences = _mm_or_pd(differences, _mm_or_pd(_mm_sub_pd(first, first), _mm_sub_pd(second, second)));
        if (int16) storeFour(first, second, int16 + i);
    }
    finite = _mm_movemask_pd(_mm_cmpunord_pd(differences, differences)) == 0;
#endif
    for (; i < n; ++i) finite &= dividePart(parts[i], quotients[i], divisor, int16 ? int16 + i : nullptr);
    return finite;
}

void partsToInt16Generic(const double* w, std::int16_t* o, std::ptrdiff_t parts)
{
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= parts; i += 4) storeFour(_mm_loadu_pd(w + i), _mm_loadu_pd(w + i + 2), o + i);
#endif
    for (; i < parts; ++i) o[i] = partToInt16(w[i]);
}

const numeric::KernelRegistry<PeakSquaredKernel, 3>& peakSquaredKernels()
{
    static const auto registry = numeric::makeKernelRegistry<PeakSquaredKernel>({
        {"generic", numeric::InstructionSet::generic, &peakSquaredGeneric},
        {"avx2", numeric::InstructionSet::avx2, &peakSquaredAvx2},
        {"avx512", numeric::InstructionSet::avx512, &peakSquaredAvx512},
    });
    return registry;
}

const numeric::KernelRegistry<DividePartsKernel, 3>& dividePartsKernels()
{
    static const auto registry = numeric::makeKernelRegistry<DividePartsKernel>({
        {"generic", numeric::InstructionSet::generic, &dividePartsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &dividePartsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &dividePartsAvx512},
    });
    return registry;
}

const numeric::KernelRegistry<PartsToInt16Kernel, 2>& partsToInt16Kernels()
{
    static const auto registry = numeric::makeKernelRegistry<PartsToInt16Kernel>({
        {"generic", numeric::InstructionSet::generic, &partsToInt16Generic},
        {"avx2", numeric::InstructionSet::avx2, &partsToInt16Avx2},
    });
    return registry;
}

}  // namespace ZD::wlan::internal
