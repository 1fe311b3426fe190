// The AVX2 form of the phase ramp: eight samples at a time, their indices
// converted, divided by the rate and multiplied as in the generic form, each
// step separate. A real part other than zero (a not-a-number one included) is
// found by an unordered comparison. The samples after the last full block of
// eight go through the generic kernel.
#include "baseband/dsp/phase_ramp_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

bool phaseRampAvx2(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re, float* im)
{
    const __m256 rates = _mm256_set1_ps(rate), omegas = _mm256_set1_ps(omega);
    const __m256 zeroRates = _mm256_set1_ps(zeroRate), zeroTurns = _mm256_set1_ps(zeroTurn);
    const __m256 zero = _mm256_setzero_ps();
    __m256i index = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256 realParts = zero;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 t = _mm256_div_ps(_mm256_cvtepi32_ps(index), rates);
        const __m256 r = _mm256_sub_ps(_mm256_mul_ps(t, zeroRates), zeroTurns);
        _mm256_storeu_ps(re + i, r);
        _mm256_storeu_ps(im + i, _mm256_add_ps(_mm256_mul_ps(t, omegas), _mm256_mul_ps(t, zero)));
        realParts = _mm256_or_ps(realParts, _mm256_cmp_ps(r, zero, _CMP_NEQ_UQ));
        index = _mm256_add_epi32(index, _mm256_set1_epi32(8));
    }
    const bool tail = phaseRampGeneric(first + i, n - i, rate, omega, zeroRate, zeroTurn, re + i, im + i);
    return _mm256_movemask_ps(realParts) != 0 || tail;
}

#else

bool phaseRampAvx2(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re, float* im)
{
    return phaseRampGeneric(first, n, rate, omega, zeroRate, zeroTurn, re, im);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
