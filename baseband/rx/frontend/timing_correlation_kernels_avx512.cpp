// The AVX-512 form of the timing sums: the sixteen lanes in one register,
// each step a separate multiplication, addition or subtraction as in the
// generic form (no fused steps), so the sums are the same to the bit.
#include "baseband/rx/frontend/timing_correlation_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

void timingLanesAvx512(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im)
{
    static_assert(kTimingLanes == 16, "one register of lanes");
    __m512 r = _mm512_loadu_ps(re);
    __m512 m = _mm512_loadu_ps(im);
    for (int g = 0; g < n; ++g) {
        const __m512 rr = _mm512_set1_ps(ref[g].re);
        const __m512 ri = _mm512_set1_ps(ref[g].im);
        const __m512 vr = _mm512_loadu_ps(xr + g);
        const __m512 vi = _mm512_loadu_ps(xi + g);
        r = _mm512_add_ps(r, _mm512_add_ps(_mm512_mul_ps(rr, vr), _mm512_mul_ps(ri, vi)));
        m = _mm512_add_ps(m, _mm512_sub_ps(_mm512_mul_ps(rr, vi), _mm512_mul_ps(ri, vr)));
    }
    _mm512_storeu_ps(re, r);
    _mm512_storeu_ps(im, m);
}

#else

void timingLanesAvx512(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im)
{
    timingLanesGeneric(ref, xr, xi, n, re, im);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
