// The AVX2 form of the part scaling: eight values a step, each the product of
// the value and the factor. The values after the last full block of eight go
// through the generic kernel.
#include "baseband/dsp/part_scaling_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void scalePartsAvx2(const float* x, int n, float factor, float* y)
{
    const __m256 factors = _mm256_set1_ps(factor);
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(y + i, _mm256_mul_ps(_mm256_loadu_ps(x + i), factors));
    scalePartsGeneric(x + i, n - i, factor, y + i);
}

#else

void scalePartsAvx2(const float* x, int n, float factor, float* y) { scalePartsGeneric(x, n, factor, y); }

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
