#include "baseband/tx/road/mpdu_octet_kernels.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

namespace {

std::uint8_t toOctet(double v)
{
    // Whole octet values, as MPDUs hold, are their own rounding.
    if (v >= 0.0 && v <= 255.0) {
        const int whole = static_cast<int>(v);
        if (whole == v) return static_cast<std::uint8_t>(whole);
    }
    const double r = std::round(v);
    if (!(r > 0.0)) return 0;  // also not-a-number
    return r >= 255.0 ? 255 : static_cast<std::uint8_t>(r);
}

}  // namespace

// Two at a time while both are whole octet values.
void mpduOctetsGeneric(const double* values, int n, std::uint8_t* out)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(values + i);
        const __m128i whole = _mm_cvttpd_epi32(v);
        const __m128d exact = _mm_and_pd(_mm_cmpeq_pd(_mm_cvtepi32_pd(whole), v),
                                         _mm_and_pd(_mm_cmpge_pd(v, zero), _mm_cmple_pd(v, top)));
        if (_mm_movemask_pd(exact) != 3) break;  // the rest one by one
        out[i] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(whole));
        out[i + 1] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(whole, 4)));
    }
#endif
    for (; i < n; ++i) out[i] = toOctet(values[i]);
}

const numeric::KernelRegistry<MpduOctets, 3>& mpduOctetKernels()
{
    static constexpr numeric::KernelRegistry<MpduOctets, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &mpduOctetsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &mpduOctetsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &mpduOctetsAvx512},
    }});
    return registry;
}

}  // namespace ZD::wlan::internal
