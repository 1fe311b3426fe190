// The AVX-512 form of the sine and cosine (see sine_cosine_kernels.h for the
// steps), eight phases at a time, the lane classes as mask registers. A block
// of eight holding a phase beyond the reduction goes through the generic
// kernel, as does the tail. (Every processor with AVX-512 has the fused
// multiply-add under which the library takes its fused form.)
#include "baseband/dsp/sine_cosine_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#if defined(__x86_64__) || defined(__i386__)

using namespace sine_cosine;

void sineCosineAvx512(const float* phase, int n, creal32_T* out)
{
    const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2);
    const __m512i interleave = _mm512_setr_epi32(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 y = _mm256_loadu_ps(phase + i);
        const __m256i top = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(y), 20), _mm256_set1_epi32(0x7ff));
        if (_mm256_cmpgt_epi32_mask(top, _mm256_set1_epi32(kReducedUpTo)) != 0) {
            sineCosineGeneric(phase + i, 8, out + i);
            continue;
        }
        const __mmask8 plain = _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kPlainBelow), top);
        const __mmask8 tiny = _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kTinyBelow), top);
        const __m512d x = _mm512_cvtps_pd(y);
        const __m256i truncated = _mm512_cvttpd_epi32(_mm512_mul_pd(x, _mm512_set1_pd(kQuarterTurnsPerRadian)));
        const __m256i q = _mm256_maskz_srai_epi32(static_cast<__mmask8>(~plain),
                                                  _mm256_add_epi32(truncated, _mm256_set1_epi32(0x800000)), 24);
        const __m512d reduced = _mm512_fnmadd_pd(_mm512_cvtepi32_pd(q), _mm512_set1_pd(kQuarterTurn), x);
        const __m512d xr = _mm512_mask_mov_pd(reduced, plain, x);
        // The sine's argument negated for n mod 4 of 1 and 2 (a product with -1).
        const __mmask8 negated = _mm256_test_epi32_mask(_mm256_xor_si256(q, _mm256_srli_epi32(q, 1)), one);
        const __m512d xs = _mm512_mask_xor_pd(xr, negated, xr, _mm512_set1_pd(-0.0));
        const __m512d x2 = _mm512_mul_pd(xr, xr);
        const __m512d x3 = _mm512_mul_pd(x2, xs);
        const __m512d x4 = _mm512_mul_pd(x2, x2);
        const __m512d x5 = _mm512_mul_pd(x2, x3);
        const __m512d x6 = _mm512_mul_pd(x2, x4);
        const __m512d cosLow = _mm512_fmadd_pd(x2, _mm512_set1_pd(kC1), _mm512_set1_pd(kC0));
        const __m512d sinHigh = _mm512_fmadd_pd(x2, _mm512_set1_pd(kS3), _mm512_set1_pd(kS2));
        const __m512d cosHigh = _mm512_fmadd_pd(x2, _mm512_set1_pd(kC4), _mm512_set1_pd(kC3));
        const __m512d sinLow = _mm512_fmadd_pd(x3, _mm512_set1_pd(kS1), xs);
        const __m512d cosMid = _mm512_fmadd_pd(x4, _mm512_set1_pd(kC2), cosLow);
        const __m256 s = _mm512_cvtpd_ps(_mm512_fmadd_pd(x5, sinHigh, sinLow));
        const __m256 c = _mm512_cvtpd_ps(_mm512_fmadd_pd(x6, cosHigh, cosMid));
        const __m256 co = _mm256_mask_xor_ps(c, _mm256_test_epi32_mask(q, two), c, _mm256_set1_ps(-0.0F));
        const __mmask8 odd = _mm256_test_epi32_mask(q, one);
        const __m256 sine = _mm256_mask_mov_ps(_mm256_mask_mov_ps(s, odd, co), tiny, y);
        const __m256 cosine = _mm256_mask_mov_ps(_mm256_mask_mov_ps(co, odd, s), tiny, _mm256_set1_ps(1.0F));
        const __m512 both = _mm512_insertf32x8(_mm512_castps256_ps512(cosine), sine, 1);
        _mm512_storeu_ps(&out[i].re, _mm512_permutexvar_ps(interleave, both));
    }
    sineCosineGeneric(phase + i, n - i, out + i);
}

#else

void sineCosineAvx512(const float* phase, int n, creal32_T* out) { sineCosineGeneric(phase, n, out); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
