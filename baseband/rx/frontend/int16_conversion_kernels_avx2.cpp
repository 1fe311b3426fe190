// The AVX2 forms of the 16-bit conversion: sixteen parts at a time, widened to
// 32-bit integers and converted in two registers of eight. The measured forms
// take 32 parts a run, each run's magnitudes summed while it is converted.
// The parts after the last full block (and, written around the caches, those
// before the first 32-byte boundary of the output) go through the generic
// kernel.
#include "baseband/rx/frontend/int16_conversion_kernels.h"

#include <algorithm>

#include "baseband/numeric/avx2_code_begin.h"
#include "baseband/rx/frontend/magnitude_pairs_avx2.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

namespace {

template <bool AroundCaches>
inline void storeEight(float* out, const std::int16_t* in)
{
    const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))));
    if constexpr (AroundCaches) {
        _mm256_stream_ps(out, v);
    } else {
        _mm256_storeu_ps(out, v);
    }
}

std::uint32_t runSum(const std::int16_t* run)
{
    return magnitude_avx2::laneTotal(_mm256_add_epi32(magnitude_avx2::pairs(run), magnitude_avx2::pairs(run + 16)));
}

// Around the caches the stores start at a 32-byte boundary of the output: the
// parts before it are converted alone, and the conversion runs that many
// parts ahead of the runs measured beside it.
template <bool AroundCaches>
void convertMeasured(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums)
{
    static_assert(kMeasuredRunParts == 32, "two registers a run");
    std::uint64_t head = 0;
    if constexpr (AroundCaches) {
        const std::uint64_t misaligned = (reinterpret_cast<std::uintptr_t>(out) / sizeof(float)) % 8;
        head = std::min<std::uint64_t>(count, misaligned == 0 ? 0 : 8 - misaligned);
        int16ToFloatGeneric(in, out, head);
    }
    const std::uint64_t runs = count / kMeasuredRunParts;
    const std::uint64_t converted = std::min(runs, (count - head) / kMeasuredRunParts);
    for (std::uint64_t r = 0; r < converted; ++r) {
        runSums[r] = runSum(in + kMeasuredRunParts * r);
        const std::uint64_t at = head + kMeasuredRunParts * r;
        for (std::uint64_t k = 0; k < kMeasuredRunParts; k += 8) storeEight<AroundCaches>(out + at + k, in + at + k);
    }
    for (std::uint64_t r = converted; r < runs; ++r) runSums[r] = runSum(in + kMeasuredRunParts * r);
    if constexpr (AroundCaches) _mm_sfence();
    const std::uint64_t done = head + kMeasuredRunParts * converted;
    int16ToFloatGeneric(in + done, out + done, count - done);
}

}  // namespace

void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count)
{
    std::uint64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        storeEight<false>(out + i, in + i);
        storeEight<false>(out + i + 8, in + i + 8);
    }
    int16ToFloatGeneric(in + i, out + i, count - i);
}

void int16ToFloatMeasuredAvx2(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums)
{
    convertMeasured<false>(in, out, count, runSums);
}

void int16ToFloatMeasuredAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count,
                                          std::uint32_t* runSums)
{
    convertMeasured<true>(in, out, count, runSums);
}

#else

void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count) { int16ToFloatGeneric(in, out, count); }

void int16ToFloatMeasuredAvx2(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums)
{
    int16ToFloatMeasuredGeneric(in, out, count, runSums);
}

void int16ToFloatMeasuredAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count,
                                          std::uint32_t* runSums)
{
    int16ToFloatMeasuredGeneric(in, out, count, runSums);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx2_code_end.h"
