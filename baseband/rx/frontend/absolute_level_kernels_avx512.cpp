// The AVX-512 form of the level sums of windows side by side: a run of
// sixteen 16-bit parts is one register, widened, converted, its signs
// cleared and added to the window's sixteen lane sums; the same steps as the
// generic form, so the sums are the same to the bit.
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD {

#if ZUV_VECTOR_KERNELS

namespace {

template <int Windows>
void windowRuns(const std::int16_t* const* parts, std::uint64_t runs, float (*lanes)[kAbsoluteLevelLanes])
{
    static_assert(kAbsoluteLevelLanes == 16, "one register of lanes");
    const __m512 magnitude = _mm512_castsi512_ps(_mm512_set1_epi32(0x7FFFFFFF));
    const std::int16_t* p[Windows];
    __m512 sums[Windows];
#pragma GCC unroll 4
    for (int w = 0; w < Windows; ++w) {
        p[w] = parts[w];
        sums[w] = _mm512_loadu_ps(lanes[w]);
    }
    for (std::uint64_t r = 0; r < runs; ++r) {
#pragma GCC unroll 4
        for (int w = 0; w < Windows; ++w) {
            const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p[w] + kAbsoluteLevelLanes * r));
            const __m512 v = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(run));
            sums[w] = _mm512_add_ps(sums[w], _mm512_and_ps(v, magnitude));
        }
    }
#pragma GCC unroll 4
    for (int w = 0; w < Windows; ++w) _mm512_storeu_ps(lanes[w], sums[w]);
}

}  // namespace

void absoluteLevelWindowsInt16Avx512(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                     float (*lanes)[kAbsoluteLevelLanes])
{
    forWindowCount(windows, [&](auto count) { windowRuns<decltype(count)::value>(parts, runs, lanes); });
}

#else

void absoluteLevelWindowsInt16Avx512(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                     float (*lanes)[kAbsoluteLevelLanes])
{
    absoluteLevelWindowsInt16Generic(parts, windows, runs, lanes);
}

#endif

}  // namespace ZD

#include "baseband/numeric/avx512_code_end.h"
