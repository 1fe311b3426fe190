// Max-log values from the nearest-point tables with AVX2. The cells of 8
// symbols come at once, in the generic kernel's float and double steps; then
// for each symbol the nearest zero and one of two bits at a time (four table
// entries side by side) are loaded as (re, im) pairs, one by one (faster than
// the gather instructions), and every distance is dr * dr + di * di with
// separate multiplies and adds, the value of a bit the distance to its one
// less the distance to its zero. The symbols after the
// last full block of 8 go through the generic kernel. For separable tables
// the same cells pick per symbol its column's and its row's records, and all
// its bits' distances come from them in vectors of 8 and 4, in the same
// operations.
#include "baseband/rx/demod/approx_llr_blocks.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif

#include "baseband/rx/demod/approx_llr_lanes.h"

namespace ZD::comm::internal::qam {

namespace {

constexpr int kBlock = 8;

// The cells along one axis of 8 coordinates: offset + coordinate + 0.5 in
// float, then + 0.5 in double, cell 0 below 1 (and for NaN), the last cell
// from `cells` on, else the whole part.
inline __m256i cellsOf(__m256 coordinates, __m256 offset, double cells)
{
    const __m256 shifted = _mm256_add_ps(_mm256_add_ps(offset, coordinates), _mm256_set1_ps(0.5F));
    const __m256d half = _mm256_set1_pd(0.5), one = _mm256_set1_pd(1.0), last = _mm256_set1_pd(cells - 1.0);
    auto four = [&](__m128 part) {
        const __m256d v = _mm256_add_pd(_mm256_cvtps_pd(part), half);
        const __m256d inside = _mm256_cmp_pd(v, one, _CMP_GE_OQ);
        return _mm256_cvttpd_epi32(_mm256_blendv_pd(_mm256_setzero_pd(), _mm256_min_pd(v, last), inside));
    };
    return _mm256_set_m128i(four(_mm256_extractf128_ps(shifted, 1)), four(_mm256_castps256_ps128(shifted)));
}

// The cells of 8 symbols at a time along both axes, as the generic kernel
// finds them: columns from the left, rows from below.
class BlockCells {
public:
    explicit BlockCells(const SoftDemodTables& t)
        : cells_(t.cellsPerAxis),
          scale_(_mm256_set1_ps(static_cast<float>(t.gridScale))),
          offset_(_mm256_set1_ps(static_cast<float>(t.sqrtOrder - 1.0)))
    {
    }

    void operator()(const creal32_T* symbols, __m256i& columns, __m256i& rowsFromBelow) const
    {
        const auto* at = reinterpret_cast<const float*>(symbols);
        const __m256 a = _mm256_loadu_ps(at), b = _mm256_loadu_ps(at + 8);
        // Symbols 0 1 4 5 | 2 3 6 7 after the shuffle, in order after the permute.
        const __m256 re = _mm256_castpd_ps(
            _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8));
        const __m256 im = _mm256_castpd_ps(
            _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8));
        columns = cellsOf(_mm256_mul_ps(re, scale_), offset_, cells_);
        rowsFromBelow = cellsOf(_mm256_mul_ps(im, scale_), offset_, cells_);
    }

private:
    double cells_;
    __m256 scale_, offset_;
};

// The values of one symbol with Bits bits from its 2 Bits table entries.
template <int Bits>
inline void symbolValues(creal32_T symbol, const int* pairs, const long long* points, float* out)
{
    long long yBits;
    __builtin_memcpy(&yBits, &symbol, sizeof yBits);
    const __m256 y = _mm256_castsi256_ps(_mm256_set1_epi64x(yBits));
    const __m256i firstOfLanes = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
    for (int g = 0; g < Bits / 2; ++g) {
        // Points 4 g .. 4 g + 3: zero and one of bit 2 g, then of bit 2 g + 1.
        const int* at = pairs + 4 * g;
        const __m256 p =
            _mm256_castsi256_ps(_mm256_setr_epi64x(points[at[0]], points[at[1]], points[at[2]], points[at[3]]));
        const __m256 d = _mm256_sub_ps(y, p);
        const __m256 squares = _mm256_mul_ps(d, d);
        const __m256 distances = _mm256_add_ps(squares, _mm256_permute_ps(squares, 0xB1));
        // Floats 0 and 4: the one's distance (float 2 of the lane) less the zero's.
        const __m256 values = _mm256_sub_ps(_mm256_permute_ps(distances, 0x02), distances);
        _mm_storel_pi(reinterpret_cast<__m64*>(out + 2 * g),
                      _mm256_castps256_ps128(_mm256_permutevar8x32_ps(values, firstOfLanes)));
    }
}

template <int Bits>
std::size_t blocks(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    const int n = static_cast<int>(t.cellsPerAxis);
    const BlockCells cellsOfBlock(t);
    const auto* points = reinterpret_cast<const long long*>(t.constellation.data());
    const int* pairs = t.nearestPairs.data();
    const __m256i cellsPerAxis = _mm256_set1_epi32(n), lastRow = _mm256_set1_epi32(n - 1);
    const __m256i entriesPerCell = _mm256_set1_epi32(2 * Bits);
    alignas(32) int first[kBlock];
    std::size_t k = 0;
    for (; k + kBlock <= symbols.size(); k += kBlock) {
        __m256i column, rowFromBelow;
        cellsOfBlock(symbols.data() + k, column, rowFromBelow);
        const __m256i cell =
            _mm256_add_epi32(_mm256_mullo_epi32(column, cellsPerAxis), _mm256_sub_epi32(lastRow, rowFromBelow));
        _mm256_store_si256(reinterpret_cast<__m256i*>(first), _mm256_mullo_epi32(cell, entriesPerCell));
        for (int j = 0; j < kBlock; ++j) {
            symbolValues<Bits>(symbols[k + j], pairs + first[j], points, out.data() + (k + j) * Bits);
        }
    }
    return k;
}

// The values of one symbol with Bits bits from its column's record x and its
// row's record z: lane b of each the level of bit b's nearest zero, Ones
// floats on that of its nearest one. Bits 0 to 7 in one vector of 8 (6 bits
// and more), the bits from 8 on (or all of 2 or 4) in one of 4.
template <int Bits>
inline void axisValues(creal32_T symbol, const float* x, const float* z, float* out)
{
    constexpr int kOnes = (Bits + 3) / 4 * 4;
    if constexpr (Bits >= 6) {
        const __m256 values =
            maxLogLanes(_mm256_set1_ps(symbol.re), _mm256_set1_ps(symbol.im), _mm256_loadu_ps(x), _mm256_loadu_ps(z),
                        _mm256_loadu_ps(x + kOnes), _mm256_loadu_ps(z + kOnes));
        if constexpr (Bits == 6) {
            _mm_storeu_ps(out, _mm256_castps256_ps128(values));
            _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm256_extractf128_ps(values, 1));
        } else {
            _mm256_storeu_ps(out, values);
        }
    }
    if constexpr (Bits <= 4 || Bits > 8) {
        constexpr int kFrom = Bits <= 4 ? 0 : 8;
        const __m128 values =
            maxLogLanes(_mm_set1_ps(symbol.re), _mm_set1_ps(symbol.im), _mm_loadu_ps(x + kFrom), _mm_loadu_ps(z + kFrom),
                        _mm_loadu_ps(x + kOnes + kFrom), _mm_loadu_ps(z + kOnes + kFrom));
        if constexpr (Bits % 4 == 2) {
            _mm_storel_pi(reinterpret_cast<__m64*>(out + kFrom), values);
        } else {
            _mm_storeu_ps(out + kFrom, values);
        }
    }
}

template <int Bits>
std::size_t axisBlocks(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                       std::span<float> out)
{
    constexpr int kRecord = 2 * ((Bits + 3) / 4 * 4);
    const BlockCells cellsOfBlock(t);
    const float* levels = t.axisLevels.data();
    const __m256 divisors = _mm256_set1_ps(divisor);
    const __m256i record = _mm256_set1_epi32(kRecord);
    const __m256i firstRow = _mm256_set1_epi32(static_cast<int>(t.cellsPerAxis));
    auto recordsOf = [&](std::size_t k, int* column, int* row) {
        __m256i columns, rowsFromBelow;
        cellsOfBlock(symbols.data() + k, columns, rowsFromBelow);
        _mm256_store_si256(reinterpret_cast<__m256i*>(column), _mm256_mullo_epi32(columns, record));
        _mm256_store_si256(reinterpret_cast<__m256i*>(row),
                           _mm256_mullo_epi32(_mm256_add_epi32(rowsFromBelow, firstRow), record));
    };
    auto valuesOf = [&](std::size_t k, const int* column, const int* row) {
        float* values = out.data() + k * Bits;
        for (int j = 0; j < kBlock; ++j) {
            axisValues<Bits>(symbols[k + j], levels + column[j], levels + row[j], values + j * Bits);
        }
        // The block's 8 Bits values, Bits vectors of 8.
        for (int v = 0; v < Bits; ++v) {
            _mm256_storeu_ps(values + 8 * v, _mm256_div_ps(_mm256_loadu_ps(values + 8 * v), divisors));
        }
    };
    return blocksWithRecordsAhead<kBlock>(symbols.size(), recordsOf, valuesOf);
}

}  // namespace

void approxLlrFromTablesAvx2(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    blocksThenGeneric(t, symbols, out, [&](auto bits) { return blocks<decltype(bits)::value>(t, symbols, out); });
}

void approxLlrFromAxesAvx2(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                           std::span<float> out)
{
    blocksThenAxesGeneric(t, symbols, divisor, out,
                          [&](auto bits) { return axisBlocks<decltype(bits)::value>(t, symbols, divisor, out); });
}

}  // namespace ZD::comm::internal::qam

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

#else

namespace ZD::comm::internal::qam {

void approxLlrFromTablesAvx2(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    approxLlrFromTablesGeneric(t, symbols, out);
}

void approxLlrFromAxesAvx2(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                           std::span<float> out)
{
    approxLlrFromAxesGeneric(t, symbols, divisor, out);
}

}  // namespace ZD::comm::internal::qam

#endif
