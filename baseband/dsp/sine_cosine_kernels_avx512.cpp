// The AVX-512 form of the sine and cosine (see sine_cosine_kernels.h for the
// steps), eight phases at a time, the lane classes as mask registers, four
// blocks of eight taken side by side where they can. A block of eight holding
// a phase beyond the reduction goes through the generic kernel, as does the
// tail. (Every processor with AVX-512 has the fused
// multiply-add under which the library takes its fused form.)
#include "baseband/dsp/sine_cosine_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

using namespace sine_cosine;

namespace {

// B blocks of eight phases whose lanes are all within the reduction, each
// step taken for every block before the next step, so that the blocks' chains
// of dependent steps run side by side.
template <int B>
void blocks(const float* phase, creal32_T* out)
{
    const __m256i one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2);
    const __m512i interleave = _mm512_setr_epi32(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    __m256 y[B];
    __m256i top[B], q[B];
    __mmask8 plain[B], tiny[B];
    __m512d x[B], xr[B], xs[B], x2[B], x3[B], x4[B], x5[B], x6[B];
    __m256 s[B], c[B];
    for (int b = 0; b < B; ++b) {
        y[b] = _mm256_loadu_ps(phase + 8 * b);
        top[b] = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(y[b]), 20), _mm256_set1_epi32(0x7ff));
        plain[b] = _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kPlainBelow), top[b]);
        tiny[b] = _mm256_cmpgt_epi32_mask(_mm256_set1_epi32(kTinyBelow), top[b]);
        x[b] = _mm512_cvtps_pd(y[b]);
    }
    for (int b = 0; b < B; ++b) {
        const __m256i truncated = _mm512_cvttpd_epi32(_mm512_mul_pd(x[b], _mm512_set1_pd(kQuarterTurnsPerRadian)));
        q[b] = _mm256_maskz_srai_epi32(static_cast<__mmask8>(~plain[b]),
                                       _mm256_add_epi32(truncated, _mm256_set1_epi32(0x800000)), 24);
    }
    for (int b = 0; b < B; ++b) {
        const __m512d reduced = _mm512_fnmadd_pd(_mm512_cvtepi32_pd(q[b]), _mm512_set1_pd(kQuarterTurn), x[b]);
        xr[b] = _mm512_mask_mov_pd(reduced, plain[b], x[b]);
        // The sine's argument negated for n mod 4 of 1 and 2 (a product with -1).
        const __mmask8 negated = _mm256_test_epi32_mask(_mm256_xor_si256(q[b], _mm256_srli_epi32(q[b], 1)), one);
        xs[b] = _mm512_mask_xor_pd(xr[b], negated, xr[b], _mm512_set1_pd(-0.0));
    }
    for (int b = 0; b < B; ++b) {
        x2[b] = _mm512_mul_pd(xr[b], xr[b]);
        x3[b] = _mm512_mul_pd(x2[b], xs[b]);
        x4[b] = _mm512_mul_pd(x2[b], x2[b]);
    }
    for (int b = 0; b < B; ++b) {
        x5[b] = _mm512_mul_pd(x2[b], x3[b]);
        x6[b] = _mm512_mul_pd(x2[b], x4[b]);
    }
    for (int b = 0; b < B; ++b) {
        const __m512d cosLow = _mm512_fmadd_pd(x2[b], _mm512_set1_pd(kC1), _mm512_set1_pd(kC0));
        const __m512d sinHigh = _mm512_fmadd_pd(x2[b], _mm512_set1_pd(kS3), _mm512_set1_pd(kS2));
        const __m512d cosHigh = _mm512_fmadd_pd(x2[b], _mm512_set1_pd(kC4), _mm512_set1_pd(kC3));
        const __m512d sinLow = _mm512_fmadd_pd(x3[b], _mm512_set1_pd(kS1), xs[b]);
        const __m512d cosMid = _mm512_fmadd_pd(x4[b], _mm512_set1_pd(kC2), cosLow);
        s[b] = _mm512_cvtpd_ps(_mm512_fmadd_pd(x5[b], sinHigh, sinLow));
        c[b] = _mm512_cvtpd_ps(_mm512_fmadd_pd(x6[b], cosHigh, cosMid));
    }
    for (int b = 0; b < B; ++b) {
        const __m256 co = _mm256_mask_xor_ps(c[b], _mm256_test_epi32_mask(q[b], two), c[b], _mm256_set1_ps(-0.0F));
        const __mmask8 odd = _mm256_test_epi32_mask(q[b], one);
        const __m256 sine = _mm256_mask_mov_ps(_mm256_mask_mov_ps(s[b], odd, co), tiny[b], y[b]);
        const __m256 cosine = _mm256_mask_mov_ps(_mm256_mask_mov_ps(co, odd, s[b]), tiny[b], _mm256_set1_ps(1.0F));
        const __m512 both = _mm512_insertf32x8(_mm512_castps256_ps512(cosine), sine, 1);
        _mm512_storeu_ps(&out[8 * b].re, _mm512_permutexvar_ps(interleave, both));
    }
}

// Whether every lane of the eight phases is within the reduction.
bool reducible(const float* phase)
{
    const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(phase));
    const __m256i top = _mm256_and_si256(_mm256_srli_epi32(bits, 20), _mm256_set1_epi32(0x7ff));
    return _mm256_cmpgt_epi32_mask(top, _mm256_set1_epi32(kReducedUpTo)) == 0;
}

// One block of eight: a block holding a phase beyond the reduction goes
// through the generic kernel.
void block(const float* phase, creal32_T* out)
{
    if (reducible(phase)) {
        blocks<1>(phase, out);
    } else {
        sineCosineGeneric(phase, 8, out);
    }
}

}  // namespace

void sineCosineAvx512(const float* phase, int n, creal32_T* out)
{
    constexpr int kSideBySide = 4;
    int i = 0;
    for (; i + 8 * kSideBySide <= n; i += 8 * kSideBySide) {
        bool all = true;
        for (int b = 0; b < kSideBySide; ++b) all = all && reducible(phase + i + 8 * b);
        if (all) {
            blocks<kSideBySide>(phase + i, out + i);
        } else {
            for (int b = 0; b < kSideBySide; ++b) block(phase + i + 8 * b, out + i + 8 * b);
        }
    }
    for (; i + 8 <= n; i += 8) block(phase + i, out + i);
    sineCosineGeneric(phase + i, n - i, out + i);
}

#else

void sineCosineAvx512(const float* phase, int n, creal32_T* out) { sineCosineGeneric(phase, n, out); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
