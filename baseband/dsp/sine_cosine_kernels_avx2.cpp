// The AVX2 form of the sine and cosine (see sine_cosine_kernels.h for the
// steps), four phases at a time. A block of four holding a phase beyond the
// reduction goes through the generic kernel, as does the tail.
#include "baseband/dsp/sine_cosine_kernels.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

namespace {

using namespace sine_cosine;

// Lanes of a 32-bit mask widened to double-precision lanes.
__m256d wide(__m128i mask) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }

// The sign bit of the 32-bit lanes whose n has bit `bit` set.
__m128i signOfBit(__m128i n, int bit) { return _mm_slli_epi32(n, 31 - bit); }

}  // namespace

void sineCosineAvx2(const float* phase, int n, creal32_T* out)
{
    const __m128i signBit = _mm_set1_epi32(INT32_MIN);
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
        // The sine's argument negated for n mod 4 of 1 and 2 (a product with -1).
        const __m128i negated = _mm_and_si128(signOfBit(_mm_xor_si128(q, _mm_srli_epi32(q, 1)), 0), signBit);
        const __m256d xs = _mm256_xor_pd(xr, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_cvtepu32_epi64(negated), 32)));
        const __m256d x2 = _mm256_mul_pd(xr, xr);
        const __m256d x3 = _mm256_mul_pd(x2, xs);
        const __m256d x4 = _mm256_mul_pd(x2, x2);
        const __m256d x5 = _mm256_mul_pd(x2, x3);
        const __m256d x6 = _mm256_mul_pd(x2, x4);
        const __m256d cosLow = _mm256_fmadd_pd(x2, _mm256_set1_pd(kC1), _mm256_set1_pd(kC0));
        const __m256d sinHigh = _mm256_fmadd_pd(x2, _mm256_set1_pd(kS3), _mm256_set1_pd(kS2));
        const __m256d cosHigh = _mm256_fmadd_pd(x2, _mm256_set1_pd(kC4), _mm256_set1_pd(kC3));
        const __m256d sinLow = _mm256_fmadd_pd(x3, _mm256_set1_pd(kS1), xs);
        const __m256d cosMid = _mm256_fmadd_pd(x4, _mm256_set1_pd(kC2), cosLow);
        const __m128 s = _mm256_cvtpd_ps(_mm256_fmadd_pd(x5, sinHigh, sinLow));
        const __m128 co = _mm_xor_ps(_mm256_cvtpd_ps(_mm256_fmadd_pd(x6, cosHigh, cosMid)),
                                     _mm_castsi128_ps(_mm_and_si128(signOfBit(q, 1), signBit)));
        const __m128 odd = _mm_castsi128_ps(signOfBit(q, 0));
        const __m128 tinyLanes = _mm_castsi128_ps(tiny);
        const __m128 sine = _mm_blendv_ps(_mm_blendv_ps(s, co, odd), y, tinyLanes);
        const __m128 cosine = _mm_blendv_ps(_mm_blendv_ps(co, s, odd), _mm_set1_ps(1.0F), tinyLanes);
        _mm_storeu_ps(&out[i].re, _mm_unpacklo_ps(cosine, sine));
        _mm_storeu_ps(&out[i + 2].re, _mm_unpackhi_ps(cosine, sine));
    }
    sineCosineGeneric(phase + i, n - i, out + i);
}

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"

#else

namespace ZD {

void sineCosineAvx2(const float* phase, int n, creal32_T* out) { sineCosineGeneric(phase, n, out); }

}  // namespace ZD

#endif
