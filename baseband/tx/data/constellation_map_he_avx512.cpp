#include "baseband/tx/data/constellation_map_he_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#if defined(__x86_64__) || defined(__i386__)

// The 48 elements by one masked load and one non-zero test.
void mapToneMappedPointsAvx512(const signed char* bits, int n, int perColumn, int columns, const double* map,
                               const creal_T* table, creal_T* points)
{
    const auto flags48 = [](const signed char* b, long long left) -> std::uint64_t {
        const int count = left >= 48 ? 48 : static_cast<int>(left);
        const __m512i v = _mm512_maskz_loadu_epi8(~std::uint64_t{0} >> (64 - count), b);
        return _mm512_test_epi8_mask(v, v);
    };
    walkToneMappedPoints(flags48, bits, n, perColumn, columns, map, table, points);
}

#else

void mapToneMappedPointsAvx512(const signed char* bits, int n, int perColumn, int columns, const double* map,
                               const creal_T* table, creal_T* points)
{
    mapToneMappedPointsGeneric(bits, n, perColumn, columns, map, table, points);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"
