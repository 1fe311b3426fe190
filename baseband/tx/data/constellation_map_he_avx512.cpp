#include "baseband/tx/data/constellation_map_he_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

constexpr int kRunPoints = 512;  // points labelled per run, a multiple of 8

// The labels of eight points a step: the n bytes of flags that hold their
// 8 n bits spread into one double word per point, its three bytes from the
// point's first, shifted down to the point's first bit and masked.
void labelRun(const std::uint8_t* flags, int n, int count, std::uint32_t* labels)
{
    alignas(32) std::int8_t index[32];
    alignas(32) std::uint32_t shift[8];
    for (int half = 0; half < 2; ++half) {
        for (int l = 0; l < 4; ++l) {
            const int first = 4 * half + l;
            for (int b = 0; b < 4; ++b) {
                index[16 * half + 4 * l + b] = b < 3 ? static_cast<std::int8_t>((first * n >> 3) + b) : -1;
            }
            shift[first] = static_cast<std::uint32_t>(first * n & 7);
        }
    }
    const __m256i gather = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
    const __m256i right = _mm256_load_si256(reinterpret_cast<const __m256i*>(shift));
    const __m256i mask = _mm256_set1_epi32((1 << n) - 1);
    for (int j = 0; j < count; j += 8, flags += n) {
        const __m256i bytes = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)));
        const __m256i words = _mm256_shuffle_epi8(bytes, gather);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(labels + j),
                            _mm256_and_si256(_mm256_srlv_epi32(words, right), mask));
    }
}

}  // namespace

// A run of points at a time: its bits made flags 64 a step by one masked
// load and one non-zero test, the labels of eight points a step, then each
// point from the table onto its row.
void mapToneMappedPointsAvx512(const signed char* bits, int n, int perColumn, int columns, const double* map,
                               const creal_T* table, creal_T* points)
{
    const long long total = static_cast<long long>(perColumn) * columns;
    alignas(64) std::uint64_t flags[kRunPoints * 12 / 64 + 3];
    alignas(64) std::uint32_t labels[kRunPoints];
    int k = 0;  // the point's place in its column
    creal_T* column = points;
    for (long long first = 0; first < total; first += kRunPoints) {
        const int count = total - first < kRunPoints ? static_cast<int>(total - first) : kRunPoints;
        const signed char* run = bits + first * n;
        const int runBits = count * n;
        int w = 0;
        for (; 64 * w < runBits; ++w) {
            const int left = runBits - 64 * w;
            const __m512i v = _mm512_maskz_loadu_epi8(left >= 64 ? ~std::uint64_t{0} : ~std::uint64_t{0} >> (64 - left),
                                                      run + 64 * w);
            flags[w] = _mm512_test_epi8_mask(v, v);
        }
        flags[w] = 0;
        flags[w + 1] = 0;
        labelRun(reinterpret_cast<const std::uint8_t*>(flags), n, count, labels);
        for (int j = 0; j < count; ++j) {
            column[static_cast<int>(map[k]) - 1] = table[labels[j]];
            if (++k == perColumn) {
                k = 0;
                column += perColumn;
            }
        }
    }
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
