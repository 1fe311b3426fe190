// The AVX2 forms of the 16-bit conversion: sixteen parts at a time, widened to
// 32-bit integers and converted in two registers of eight. The parts after
// the last full block (and, written around the caches, those before the first
// 32-byte boundary of the output) go through the generic kernel.
#include "baseband/rx/frontend/int16_conversion_kernels.h"

#include <algorithm>

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count)
{
    std::uint64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm256_storeu_ps(out + i, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(low)));
        _mm256_storeu_ps(out + i + 8, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(high)));
    }
    int16ToFloatGeneric(in + i, out + i, count - i);
}

void int16ToFloatAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count)
{
    const std::uint64_t misaligned = (reinterpret_cast<std::uintptr_t>(out) / sizeof(float)) % 8;
    std::uint64_t i = std::min<std::uint64_t>(count, misaligned == 0 ? 0 : 8 - misaligned);
    int16ToFloatGeneric(in, out, i);
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm256_stream_ps(out + i, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(low)));
        _mm256_stream_ps(out + i + 8, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(high)));
    }
    _mm_sfence();
    int16ToFloatGeneric(in + i, out + i, count - i);
}

#else

void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count) { int16ToFloatGeneric(in, out, count); }

void int16ToFloatAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count)
{
    int16ToFloatGeneric(in, out, count);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
