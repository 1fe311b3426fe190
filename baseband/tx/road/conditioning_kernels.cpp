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

void dividePartsGeneric(double* parts, std::ptrdiff_t n, double divisor)
{
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    const __m128d d = _mm_set1_pd(divisor);
    for (; i + 2 <= n; i += 2) _mm_storeu_pd(parts + i, _mm_div_pd(_mm_loadu_pd(parts + i), d));
#endif
    for (; i < n; ++i) parts[i] /= divisor;
}

void partsToInt16Generic(const double* w, std::int16_t* o, std::ptrdiff_t parts)
{
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    // Four parts at a time, step for step as partToInt16 (the parts are finite,
    // so the min/max instructions saturate as the comparisons do).
    const __m128d scale = _mm_set1_pd(32767.0);
    const __m128d lowest = _mm_set1_pd(-32768.0);
    const __m128d highest = _mm_set1_pd(32767.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d minusHalf = _mm_set1_pd(-0.5);
    const __m128d one = _mm_set1_pd(1.0);
    auto rounded = [&](__m128d x) {
        const __m128d v = _mm_min_pd(_mm_max_pd(_mm_mul_pd(x, scale), lowest), highest);
        const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
        const __m128d fraction = _mm_sub_pd(v, whole);
        const __m128d up = _mm_and_pd(_mm_cmpge_pd(fraction, half), one);
        const __m128d down = _mm_and_pd(_mm_cmple_pd(fraction, minusHalf), one);
        return _mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(whole, up), down));
    };
    for (; i + 4 <= parts; i += 4) {
        const __m128i first = rounded(_mm_loadu_pd(w + i));
        const __m128i second = rounded(_mm_loadu_pd(w + i + 2));
        const __m128i packed = _mm_packs_epi32(_mm_unpacklo_epi64(first, second), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + i), packed);
    }
#endif
    for (; i < parts; ++i) o[i] = partToInt16(w[i]);
}

const numeric::KernelRegistry<DividePartsKernel, 2>& dividePartsKernels()
{
    static const auto registry = numeric::makeKernelRegistry<DividePartsKernel>({
        {"generic", numeric::InstructionSet::generic, &dividePartsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &dividePartsAvx2},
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
