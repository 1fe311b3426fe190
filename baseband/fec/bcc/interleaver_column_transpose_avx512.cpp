// The columns of a block come 16 at a time, each as a vector of up to 16 of
// its values (whole rotation groups, times their factors when given, turned
// in place by one permutation);
// the 16 x 16 square is transposed in four rounds of interleaving, and each
// of its rows is stored as a stretch of a row of the encoder order.
#include "baseband/fec/bcc/interleaver_column_transpose.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal::interleave {

namespace {

// Row l of the result: lane c of row c of the input's lane l.
inline void transpose16(__m512 (&r)[16])
{
    const __m512i low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    // Each round takes (row bits, lane bits) one place round to the left:
    // after four, the row bits are the lane bits.
    for (int round = 0; round < 4; ++round) {
        __m512 next[16];
        for (int i = 0; i < 8; ++i) {
            next[2 * i] = _mm512_permutex2var_ps(r[i], low, r[i + 8]);
            next[2 * i + 1] = _mm512_permutex2var_ps(r[i], high, r[i + 8]);
        }
        for (int i = 0; i < 16; ++i) r[i] = next[i];
    }
}

template <bool Scaled>
void transposeBlocks(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    const int s = t.s;
    const int width = 16 / s * s;  // whole rotation groups per vector
    // Lane l of a column turned by `turn` takes lane s floor(l / s) + (l - turn) mod s.
    __m512i turns[16];
    for (int turn = 0; turn < s; ++turn) {
        alignas(64) int lanes[16];
        for (int l = 0; l < 16; ++l) lanes[l] = l < width ? l / s * s + ((l - turn) % s + s) % s : l;
        turns[turn] = _mm512_load_si512(lanes);
    }
    const long long n = static_cast<long long>(t.columns) * t.rows;
    for (int c0 = 0; c0 < t.columns; c0 += 16) {
        const int count = t.columns - c0 < 16 ? t.columns - c0 : 16;
        const auto lanesOut = static_cast<__mmask16>((1U << count) - 1U);
        // The turn of each column of the group.
        __m512i columnTurns[16];
        for (int i = 0; i < count; ++i) columnTurns[i] = turns[(c0 + i) % s];
        for (int b = 0; b < blocks; ++b) {
            const float* block = in + b * n;
            float* dst = out + b * n;
            for (int a0 = 0; a0 < t.rows; a0 += width) {
                const int w = t.rows - a0 < width ? t.rows - a0 : width;
                const auto lanesIn = static_cast<__mmask16>((1U << w) - 1U);
                __m512 r[16];
                for (int i = 0; i < 16; ++i) {
                    if (i >= count) {
                        r[i] = _mm512_setzero_ps();
                        continue;
                    }
                    const long long first = static_cast<long long>(t.rows) * (c0 + i) + a0;
                    __m512 v = _mm512_maskz_loadu_ps(lanesIn, block + first);
                    if constexpr (Scaled) v = _mm512_mul_ps(v, _mm512_maskz_loadu_ps(lanesIn, factors + first));
                    r[i] = _mm512_permutexvar_ps(columnTurns[i], v);
                }
                transpose16(r);
                for (int l = 0; l < w; ++l) {
                    _mm512_mask_storeu_ps(dst + static_cast<long long>(t.columns) * (a0 + l) + c0, lanesOut, r[l]);
                }
            }
        }
    }
}

}  // namespace

void columnTransposeAvx512(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    if (factors != nullptr) {
        transposeBlocks<true>(t, in, factors, out, blocks);
    } else {
        transposeBlocks<false>(t, in, factors, out, blocks);
    }
}

}  // namespace ZD::wlan::internal::interleave

#include "baseband/numeric/avx512_code_end.h"

#else

namespace ZD::wlan::internal::interleave {

void columnTransposeAvx512(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    columnTransposeGeneric(t, in, factors, out, blocks);
}

}  // namespace ZD::wlan::internal::interleave

#endif
