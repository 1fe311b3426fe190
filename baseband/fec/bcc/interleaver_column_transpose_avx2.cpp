// The columns of a block come 8 at a time, each as a vector of up to 8 of its
// values (whole rotation groups, times their factors when given, turned in
// place by one permutation); the 8 x 8 square is transposed by pairing
// within 128-bit halves and then swapping halves, and each of its rows is
// stored as a stretch of a row of the encoder order. Rotation groups longer
// than a vector take the generic kernel.
#include "baseband/fec/bcc/interleaver_column_transpose.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal::interleave {

namespace {

// Row l of the result: lane c of row c of the input's lane l.
inline void transpose8(__m256 (&r)[8])
{
    // Lanes (0 1 | 4 5) and (2 3 | 6 7) of each pair of rows, interleaved.
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
    const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
    const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]);
    const __m256 t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]);
    const __m256 t7 = _mm256_unpackhi_ps(r[6], r[7]);
    // Lanes l and l + 4 of four rows each.
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44);
    const __m256 u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44);
    const __m256 u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44);
    const __m256 u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44);
    const __m256 u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The first `count` lanes of 8 (sign bits set), as the masked loads and
// stores take them.
inline __m256i firstLanes(int count)
{
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
}

template <bool Scaled>
void transposeBlocks(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    const int s = t.s;
    const int width = 8 / s * s;  // whole rotation groups per vector
    // Lane l of a column turned by `turn` takes lane s floor(l / s) + (l - turn) mod s.
    __m256i turns[8];
    for (int turn = 0; turn < s; ++turn) {
        alignas(32) int lanes[8];
        for (int l = 0; l < 8; ++l) lanes[l] = l < width ? l / s * s + ((l - turn) % s + s) % s : l;
        turns[turn] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    const long long n = static_cast<long long>(t.columns) * t.rows;
    const float* const end = out + blocks * n;
    // The group of fewer than 8 columns first: its rows are stored whole,
    // the lanes past a row spilling into the next one, which later stores
    // write over; only a store that would pass the end of `out` is masked.
    // Masked stores are slow on some processors, and the full groups need
    // none.
    const int groups = (t.columns + 7) / 8;
    const bool partial = t.columns % 8 != 0;
    for (int g = 0; g < groups; ++g) {
        const int c0 = 8 * (partial ? (g + groups - 1) % groups : g);
        const int count = t.columns - c0 < 8 ? t.columns - c0 : 8;
        const __m256i lanesOut = firstLanes(count);
        // The turn of each column of the group.
        __m256i columnTurns[8];
        for (int i = 0; i < count; ++i) columnTurns[i] = turns[(c0 + i) % s];
        for (int b = 0; b < blocks; ++b) {
            const float* block = in + b * n;
            float* dst = out + b * n;
            for (int a0 = 0; a0 < t.rows; a0 += width) {
                const int w = t.rows - a0 < width ? t.rows - a0 : width;
                const __m256i lanesIn = firstLanes(w);
                __m256 r[8];
                for (int i = 0; i < 8; ++i) {
                    if (i >= count) {
                        r[i] = _mm256_setzero_ps();
                        continue;
                    }
                    const long long first = static_cast<long long>(t.rows) * (c0 + i) + a0;
                    __m256 v = _mm256_maskload_ps(block + first, lanesIn);
                    if constexpr (Scaled) v = _mm256_mul_ps(v, _mm256_maskload_ps(factors + first, lanesIn));
                    r[i] = _mm256_permutevar8x32_ps(v, columnTurns[i]);
                }
                transpose8(r);
                for (int l = 0; l < w; ++l) {
                    float* row = dst + static_cast<long long>(t.columns) * (a0 + l) + c0;
                    if (end - row >= 8) {
                        _mm256_storeu_ps(row, r[l]);
                    } else {
                        _mm256_maskstore_ps(row, lanesOut, r[l]);
                    }
                }
            }
        }
    }
}

}  // namespace

void columnTransposeAvx2(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    if (t.s > 8) {
        columnTransposeGeneric(t, in, factors, out, blocks);
    } else if (factors != nullptr) {
        transposeBlocks<true>(t, in, factors, out, blocks);
    } else {
        transposeBlocks<false>(t, in, factors, out, blocks);
    }
}

}  // namespace ZD::wlan::internal::interleave

#include "baseband/numeric/avx2_code_end.h"

#else

namespace ZD::wlan::internal::interleave {

void columnTransposeAvx2(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    columnTransposeGeneric(t, in, factors, out, blocks);
}

}  // namespace ZD::wlan::internal::interleave

#endif
