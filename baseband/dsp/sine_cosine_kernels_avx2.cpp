// The AVX2 form of the sine and cosine, four phases at a time in double
// precision. A phase is first classed by the exponent field of its bits:
// below 2^-12 its sine is the phase and its cosine one; below pi/4 the
// polynomials take it as it is; below 120 it is reduced by the nearest
// multiple n of a quarter turn (n from the product with 2^24 2/pi, truncated,
// plus a half, shifted down), the remainder x - n pi/2 in one fused step, the
// sign of the sine's argument and the coefficient set chosen by n mod 4 and
// the sine and cosine exchanged for odd n. The polynomials:
//   sin = (x + x^3 s1) + x^5 (s2 + x^2 s3)
//   cos = (c0 + x^2 c1) + x^4 c2 + x^6 (c3 + x^2 c4)
// each product-and-sum one fused step, rounded to single precision at the end.
// A block of four holding a larger or a non-finite phase goes through the
// generic kernel.
#include "baseband/dsp/sine_cosine_kernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2,fma")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#endif

namespace ZD {

namespace {

constexpr double kQuarterTurnsPerRadian = 0x1.45f306dc9c883p+23;  // 2^24 2/pi
constexpr double kQuarterTurn = 0x1.921fb54442d18p+0;

// The coefficients c0, c1, s1, c2, s2, c3, s3, c4; the second set (for n mod
// 4 of 2 or 3) has the cosine's negated.
constexpr double kCoefficients[2][8] = {
    {1.0, -0x1.ffffffd0c621cp-2, -0x1.555545995a603p-3, 0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7,
     -0x1.6c087e89a359dp-10, -0x1.994eb3774cf24p-13, 0x1.99343027bf8c3p-16},
    {-1.0, 0x1.ffffffd0c621cp-2, -0x1.555545995a603p-3, -0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7,
     0x1.6c087e89a359dp-10, -0x1.994eb3774cf24p-13, -0x1.99343027bf8c3p-16}};

// Exponent-field classes (bits 20 .. 30 of the phase).
constexpr int kTinyBelow = 0x398;
constexpr int kPlainBelow = 0x3f4;
constexpr int kReducedUpTo = 0x42e;

// Lanes of a 32-bit mask widened to double-precision lanes.
__m256d wide(__m128i mask) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }

__m128i lanesWithBit(__m128i n, int bit)
{
    const __m128i b = _mm_set1_epi32(bit);
    return _mm_cmpeq_epi32(_mm_and_si128(n, b), b);
}

}  // namespace

void sineCosineAvx2(const float* phase, int n, creal32_T* out)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 y = _mm_loadu_ps(phase + i);
        const __m128i top = _mm_and_si128(_mm_srli_epi32(_mm_castps_si128(y), 20), _mm_set1_epi32(0x7ff));
        if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(top, _mm_set1_epi32(kReducedUpTo)))) != 0) {
            sineCosineGeneric(phase + i, 4, out + i);
            continue;
        }
        const __m128i plain = _mm_cmpgt_epi32(_mm_set1_epi32(kPlainBelow), top);
        const __m128i tiny = _mm_cmpgt_epi32(_mm_set1_epi32(kTinyBelow), top);
        const __m256d x = _mm256_cvtps_pd(y);
        const __m128i truncated = _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(kQuarterTurnsPerRadian)));
        const __m128i q =
            _mm_andnot_si128(plain, _mm_srai_epi32(_mm_add_epi32(truncated, _mm_set1_epi32(0x800000)), 24));
        const __m256d reduced = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(q), _mm256_set1_pd(kQuarterTurn), x);
        const __m256d xr = _mm256_blendv_pd(reduced, x, wide(plain));
        // The sine's argument is negated for n mod 4 of 1 and 2.
        const __m128i negated = lanesWithBit(_mm_xor_si128(q, _mm_srli_epi32(q, 1)), 1);
        const __m256d sign = _mm256_blendv_pd(_mm256_set1_pd(1.0), _mm256_set1_pd(-1.0), wide(negated));
        const __m256d second = wide(lanesWithBit(q, 2));
        __m256d c[8];
        for (int k = 0; k < 8; ++k) {
            c[k] = _mm256_blendv_pd(_mm256_set1_pd(kCoefficients[0][k]), _mm256_set1_pd(kCoefficients[1][k]), second);
        }
        const __m256d xs = _mm256_mul_pd(xr, sign);
        const __m256d x2 = _mm256_mul_pd(xr, xr);
        const __m256d x3 = _mm256_mul_pd(x2, xs);
        const __m256d x4 = _mm256_mul_pd(x2, x2);
        const __m256d x5 = _mm256_mul_pd(x2, x3);
        const __m256d x6 = _mm256_mul_pd(x2, x4);
        const __m256d cosLow = _mm256_fmadd_pd(x2, c[1], c[0]);
        const __m256d sinHigh = _mm256_fmadd_pd(x2, c[6], c[4]);
        const __m256d cosHigh = _mm256_fmadd_pd(x2, c[7], c[5]);
        const __m256d sinLow = _mm256_fmadd_pd(x3, c[2], xs);
        const __m256d cosMid = _mm256_fmadd_pd(x4, c[3], cosLow);
        const __m128 s = _mm256_cvtpd_ps(_mm256_fmadd_pd(x5, sinHigh, sinLow));
        const __m128 co = _mm256_cvtpd_ps(_mm256_fmadd_pd(x6, cosHigh, cosMid));
        const __m128 odd = _mm_castsi128_ps(lanesWithBit(q, 1));
        const __m128 tinyLanes = _mm_castsi128_ps(tiny);
        const __m128 sine = _mm_blendv_ps(_mm_blendv_ps(s, co, odd), y, tinyLanes);
        const __m128 cosine = _mm_blendv_ps(_mm_blendv_ps(co, s, odd), _mm_set1_ps(1.0F), tinyLanes);
        _mm_storeu_ps(&out[i].re, _mm_unpacklo_ps(cosine, sine));
        _mm_storeu_ps(&out[i + 2].re, _mm_unpackhi_ps(cosine, sine));
    }
    sineCosineGeneric(phase + i, n - i, out + i);
}

}  // namespace ZD

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

#else

namespace ZD {

void sineCosineAvx2(const float* phase, int n, creal32_T* out) { sineCosineGeneric(phase, n, out); }

}  // namespace ZD

#endif
