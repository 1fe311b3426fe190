// The exact sum of 16-bit parts' magnitudes in AVX2 registers, for the
// kernels compiled for AVX2.
#pragma once

#include <cstdint>

#include "baseband/numeric/avx2_code_begin.h"

#if ZUV_VECTOR_KERNELS

namespace ZD::magnitude_avx2 {

// Sixteen parts' magnitudes added in pairs into eight 32-bit lanes: each part
// times its sign (+1 for zero), adjacent products added.
inline __m256i pairs(const std::int16_t* parts)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(parts));
    return _mm256_madd_epi16(x, _mm256_or_si256(_mm256_srai_epi16(x, 15), _mm256_set1_epi16(1)));
}

inline std::uint32_t laneTotal(__m256i lanes)
{
    __m128i four = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    four = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0x4E));
    four = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0xB1));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(four));
}

}  // namespace ZD::magnitude_avx2

#endif

#include "baseband/numeric/avx2_code_end.h"
