// The AVX2 form of the level sums: a run of sixteen parts is two registers,
// their signs cleared and added to the sixteen lane sums.
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void absoluteLevelAvx2(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    static_assert(kAbsoluteLevelLanes == 16, "two registers of lanes");
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256 low = _mm256_loadu_ps(lanes);
    __m256 high = _mm256_loadu_ps(lanes + 8);
    for (std::uint64_t r = 0; r < runs; ++r) {
        const float* v = parts + kAbsoluteLevelLanes * r;
        low = _mm256_add_ps(low, _mm256_and_ps(_mm256_loadu_ps(v), magnitude));
        high = _mm256_add_ps(high, _mm256_and_ps(_mm256_loadu_ps(v + 8), magnitude));
    }
    _mm256_storeu_ps(lanes, low);
    _mm256_storeu_ps(lanes + 8, high);
}

#else

void absoluteLevelAvx2(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    absoluteLevelGeneric(parts, runs, lanes);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
