// The AVX2 form of the level sums: a run of sixteen parts is two registers
// (16-bit parts widened and converted first), their signs cleared and added
// to the sixteen lane sums; and of the exact sum of 16-bit magnitudes.
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"
#include "baseband/rx/frontend/magnitude_pairs_avx2.h"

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

namespace {

// One run of sixteen 16-bit parts as floats with their signs cleared, in two
// registers.
inline void magnitudes(const std::int16_t* run, __m256& a, __m256& b)
{
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const auto* v = reinterpret_cast<const __m128i*>(run);
    a = _mm256_and_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(v))), magnitude);
    b = _mm256_and_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(v + 1))), magnitude);
}

}  // namespace

void absoluteLevelInt16Avx2(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    __m256 low = _mm256_loadu_ps(lanes);
    __m256 high = _mm256_loadu_ps(lanes + 8);
    for (std::uint64_t r = 0; r < runs; ++r) {
        __m256 a, b;
        magnitudes(parts + kAbsoluteLevelLanes * r, a, b);
        low = _mm256_add_ps(low, a);
        high = _mm256_add_ps(high, b);
    }
    _mm256_storeu_ps(lanes, low);
    _mm256_storeu_ps(lanes + 8, high);
}


std::uint64_t absoluteSumInt16Avx2(const std::int16_t* parts, std::uint64_t n)
{
    __m256i sums = _mm256_setzero_si256();
    std::uint64_t i = 0;
    for (; i + 16 <= n; i += 16) sums = _mm256_add_epi32(sums, magnitude_avx2::pairs(parts + i));
    return magnitude_avx2::laneTotal(sums) + absoluteSumInt16Generic(parts + i, n - i);
}

#else

void absoluteLevelAvx2(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    absoluteLevelGeneric(parts, runs, lanes);
}

void absoluteLevelInt16Avx2(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    absoluteLevelInt16Generic(parts, runs, lanes);
}

std::uint64_t absoluteSumInt16Avx2(const std::int16_t* parts, std::uint64_t n)
{
    return absoluteSumInt16Generic(parts, n);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
