// The AVX2 form of the division by the length, two complex values a register
// and a run of four registers a step: the quotients (products with the
// reciprocal for a length that is a power of two, divisions otherwise), then,
// in a run holding a part equal to zero, the zero rules as masks. A part
// equal to zero gives the mask of its lane; the real lane is cleared when its
// own mask is set and its imaginary neighbour's is not, the imaginary lane
// when its own is set. A cleared lane is +0. The tail goes through the
// generic kernel.
#include "baseband/dsp/length_division_kernels.h"

#include "baseband/dsp/fft_scaling.h"
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

namespace {

template <bool kExact>
__m256d divided(__m256d v, double n, double reciprocal)
{
    if constexpr (kExact) {
        return _mm256_mul_pd(v, _mm256_set1_pd(reciprocal));
    } else {
        return _mm256_div_pd(v, _mm256_set1_pd(n));
    }
}

__m256d zeroLanes(__m256d v) { return _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ); }

// Two complex values divided and cleared by the zero rules.
template <bool kExact>
__m256d divideTwo(__m256d v, double n, double reciprocal)
{
    const __m256d zero = zeroLanes(v);
    // Each real lane given its imaginary neighbour's mask, each imaginary lane 0.
    const __m256d imaginaryZeroAtReal = _mm256_unpackhi_pd(zero, _mm256_setzero_pd());
    const __m256d cleared = _mm256_andnot_pd(imaginaryZeroAtReal, zero);
    return _mm256_andnot_pd(cleared, divided<kExact>(v, n, reciprocal));
}

template <bool kExact>
void divideAll(creal_T* y, int count, double n)
{
    constexpr int kRegisters = 4;
    constexpr int kRun = 2 * kRegisters;
    const double reciprocal = 1.0 / n;
    double* p = &y[0].re;
    int i = 0;
    for (; i + kRun <= count; i += kRun) {
        double* run = p + 2 * i;
        __m256d v[kRegisters];
        __m256d zero = _mm256_setzero_pd();
#pragma GCC unroll 4
        for (int k = 0; k < kRegisters; ++k) {
            v[k] = _mm256_loadu_pd(run + 4 * k);
            zero = _mm256_or_pd(zero, zeroLanes(v[k]));
        }
        if (_mm256_testz_pd(zero, zero)) {
#pragma GCC unroll 4
            for (int k = 0; k < kRegisters; ++k) _mm256_storeu_pd(run + 4 * k, divided<kExact>(v[k], n, reciprocal));
        } else {
#pragma GCC unroll 4
            for (int k = 0; k < kRegisters; ++k) _mm256_storeu_pd(run + 4 * k, divideTwo<kExact>(v[k], n, reciprocal));
        }
    }
    for (; i + 2 <= count; i += 2) {
        _mm256_storeu_pd(p + 2 * i, divideTwo<kExact>(_mm256_loadu_pd(p + 2 * i), n, reciprocal));
    }
    if (i < count) divideByLengthGeneric(y + i, count - i, n);
}

}  // namespace

void divideByLengthAvx2(creal_T* y, int count, double n)
{
    if (detail::hasExactReciprocal(n)) {
        divideAll<true>(y, count, n);
    } else {
        divideAll<false>(y, count, n);
    }
}

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"

#else

namespace ZD {

void divideByLengthAvx2(creal_T* y, int count, double n) { divideByLengthGeneric(y, count, n); }

}  // namespace ZD

#endif
