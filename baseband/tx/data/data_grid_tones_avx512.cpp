#include "baseband/tx/data/data_grid_tones.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// Four samples a, each times the factor of its lane (parts in `re` and `im`,
// one per sample): {a.re f.re - a.im f.im, a.re f.im + a.im f.re}, the
// imaginary part's two products added in the other order (the same sum).
__m512d times(__m512d a, __m256d re, __m256d im)
{
    const __m512i pairs = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    const __m512d fRe = _mm512_permutexvar_pd(pairs, _mm512_castpd256_pd512(re));
    const __m512d fIm = _mm512_permutexvar_pd(pairs, _mm512_castpd256_pd512(im));
    const __m512d direct = _mm512_mul_pd(a, fRe);                             // a.re f.re, a.im f.re
    const __m512d crossed = _mm512_mul_pd(_mm512_permute_pd(a, 0x55), fIm);  // a.im f.im, a.re f.im
    return _mm512_mask_blend_pd(0xAA, _mm512_sub_pd(direct, crossed), _mm512_add_pd(direct, crossed));
}

}  // namespace

int fillDataQuadsAvx512(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                        const ToneFactors& f, bool phased)
{
    int d = 0;
    for (int point = 0; d + 4 <= dataTones; d += 4) {
        // With unit rotations (phases) the product of parts that are neither zero,
        // subnormal, infinite nor NaN is the point itself (x * 1 = x, x + 0 = x
        // for a nonzero x), so it is skipped; any other part is multiplied,
        // which gives a zero part the sign the product gives it.
        __m512d v = _mm512_loadu_pd(&data[point].re);
        constexpr int kZeroSubnormalInfiniteOrNan = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x80;
        if (!f.unitRotation || _mm512_fpclass_pd_mask(v, kZeroSubnormalInfiniteOrNan) != 0) {
            v = times(v, _mm256_loadu_pd(f.rotationRe + d), _mm256_loadu_pd(f.rotationIm + d));
        }
        point += 4;
        if (point == nsd) point = 0;
        if (phased && (!f.unitPhase || _mm512_fpclass_pd_mask(v, kZeroSubnormalInfiniteOrNan) != 0)) {
            v = times(v, _mm256_loadu_pd(f.phaseRe + d), _mm256_loadu_pd(f.phaseIm + d));
        }
        _mm_storeu_pd(&column[dataRows[d]].re, _mm512_castpd512_pd128(v));
        _mm_storeu_pd(&column[dataRows[d + 1]].re, _mm512_extractf64x2_pd(v, 1));
        _mm_storeu_pd(&column[dataRows[d + 2]].re, _mm512_extractf64x2_pd(v, 2));
        _mm_storeu_pd(&column[dataRows[d + 3]].re, _mm512_extractf64x2_pd(v, 3));
    }
    return d;
}

#else

int fillDataQuadsAvx512(creal_T*, const creal_T*, int, const int*, int, const ToneFactors&, bool) { return 0; }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
