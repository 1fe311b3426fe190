// The AVX2 form of the division by the length, two complex values a register
// and four a step: the quotients (products with the reciprocal for a length
// that is a power of two, divisions otherwise), then the zero rules as masks.
// A part equal to zero gives the mask of its lane; the real lane is cleared
// when its own mask is set and its imaginary neighbour's is not, the
// imaginary lane when its own is set. A cleared lane is +0. The tail goes
// through the generic kernel.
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

// Two complex values divided and cleared by the zero rules.
template <bool kExact>
__m256d divideTwo(__m256d v, double n, double reciprocal)
{
    const __m256d realLanes = _mm256_castsi256_pd(_mm256_set_epi64x(0, -1, 0, -1));
    const __m256d zero = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ);
    // Each lane's neighbour's mask, kept in the real lanes only.
    const __m256d imaginaryZeroAtReal = _mm256_and_pd(_mm256_permute_pd(zero, 0b0101), realLanes);
    const __m256d cleared = _mm256_andnot_pd(imaginaryZeroAtReal, zero);
    return _mm256_andnot_pd(cleared, divided<kExact>(v, n, reciprocal));
}

template <bool kExact>
void divideAll(creal_T* y, int count, double n)
{
    const double reciprocal = 1.0 / n;
    double* p = &y[0].re;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d a = _mm256_loadu_pd(p + 2 * i);
        const __m256d b = _mm256_loadu_pd(p + 2 * i + 4);
        _mm256_storeu_pd(p + 2 * i, divideTwo<kExact>(a, n, reciprocal));
        _mm256_storeu_pd(p + 2 * i + 4, divideTwo<kExact>(b, n, reciprocal));
    }
    divideByLengthGeneric(y + i, count - i, n);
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
