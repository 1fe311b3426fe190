// The AVX2 form of the timing sums: the sixteen lanes in two registers, each
// step a separate multiplication, addition or subtraction as in the generic
// form (no fused steps), so the sums are the same to the bit.
#include "baseband/rx/frontend/timing_correlation_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

void timingLanesAvx2(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im)
{
    static_assert(kTimingLanes == 16, "two registers of lanes");
    __m256 r0 = _mm256_loadu_ps(re), r1 = _mm256_loadu_ps(re + 8);
    __m256 m0 = _mm256_loadu_ps(im), m1 = _mm256_loadu_ps(im + 8);
    for (int g = 0; g < n; ++g) {
        const __m256 rr = _mm256_set1_ps(ref[g].re);
        const __m256 ri = _mm256_set1_ps(ref[g].im);
        const __m256 vr0 = _mm256_loadu_ps(xr + g), vr1 = _mm256_loadu_ps(xr + g + 8);
        const __m256 vi0 = _mm256_loadu_ps(xi + g), vi1 = _mm256_loadu_ps(xi + g + 8);
        r0 = _mm256_add_ps(r0, _mm256_add_ps(_mm256_mul_ps(rr, vr0), _mm256_mul_ps(ri, vi0)));
        r1 = _mm256_add_ps(r1, _mm256_add_ps(_mm256_mul_ps(rr, vr1), _mm256_mul_ps(ri, vi1)));
        m0 = _mm256_add_ps(m0, _mm256_sub_ps(_mm256_mul_ps(rr, vi0), _mm256_mul_ps(ri, vr0)));
        m1 = _mm256_add_ps(m1, _mm256_sub_ps(_mm256_mul_ps(rr, vi1), _mm256_mul_ps(ri, vr1)));
    }
    _mm256_storeu_ps(re, r0);
    _mm256_storeu_ps(re + 8, r1);
    _mm256_storeu_ps(im, m0);
    _mm256_storeu_ps(im + 8, m1);
}

#else

void timingLanesAvx2(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im)
{
    timingLanesGeneric(ref, xr, xi, n, re, im);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
