// The AVX2 form of the data-tone kernel: two samples a register, the
// AVX-512 form's steps otherwise.
#include "baseband/tx/data/data_grid_tones.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS
#pragma GCC target("avx2")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif
#include <immintrin.h>
#endif

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

// Two samples a, each times the factor of its lane (parts at re[0..1] and
// im[0..1], one per sample): {a.re f.re - a.im f.im, a.re f.im + a.im f.re}.
__m256d times(__m256d a, const double* re, const double* im)
{
    const __m256d fRe = _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(re)), 0x50);  // r0 r0 r1 r1
    const __m256d fIm = _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(im)), 0x50);
    const __m256d direct = _mm256_mul_pd(a, fRe);                           // a.re f.re, a.im f.re
    const __m256d crossed = _mm256_mul_pd(_mm256_permute_pd(a, 0x5), fIm);  // a.im f.im, a.re f.im
    return _mm256_blend_pd(_mm256_sub_pd(direct, crossed), _mm256_add_pd(direct, crossed), 0xA);
}

// Whether a part of a is zero, subnormal, infinite or not a number.
bool anyNotNormal(__m256d a)
{
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
    const __m256d normal = _mm256_and_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(0x1p-1022), _CMP_GE_OQ),
                                         _mm256_cmp_pd(magnitude, _mm256_set1_pd(0x1.fffffffffffffp+1023), _CMP_LE_OQ));
    return _mm256_movemask_pd(normal) != 0xF;
}

// Two samples from `point` (unit factors skipped as the AVX-512 form skips them).
__m256d factored(__m256d v, const ToneFactors& f, int d, bool phased)
{
    if (!f.unitRotation || anyNotNormal(v)) v = times(v, f.rotationRe + d, f.rotationIm + d);
    if (phased && (!f.unitPhase || anyNotNormal(v))) v = times(v, f.phaseRe + d, f.phaseIm + d);
    return v;
}

}  // namespace

int fillDataQuadsAvx2(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                      const ToneFactors& f, bool phased)
{
    int d = 0;
    for (int point = 0; d + 4 <= dataTones; d += 4) {
        const __m256d first = factored(_mm256_loadu_pd(&data[point].re), f, d, phased);
        const __m256d second = factored(_mm256_loadu_pd(&data[point + 2].re), f, d + 2, phased);
        point += 4;
        if (point == nsd) point = 0;
        _mm_storeu_pd(&column[dataRows[d]].re, _mm256_castpd256_pd128(first));
        _mm_storeu_pd(&column[dataRows[d + 1]].re, _mm256_extractf128_pd(first, 1));
        _mm_storeu_pd(&column[dataRows[d + 2]].re, _mm256_castpd256_pd128(second));
        _mm_storeu_pd(&column[dataRows[d + 3]].re, _mm256_extractf128_pd(second, 1));
    }
    return d;
}

#else

int fillDataQuadsAvx2(creal_T*, const creal_T*, int, const int*, int, const ToneFactors&, bool) { return 0; }

#endif

}  // namespace ZD::wlan::internal

#if defined(__clang__) && ZUV_VECTOR_KERNELS
#pragma clang attribute pop
#endif
