// Max-log values from the nearest-point tables with AVX-512. The cells of 16
// symbols come at once, in the generic kernel's float and double steps; then
// for each symbol its 2 nBits nearest points (zero and one of every bit, side
// by side in the table) are loaded as (re, im) pairs, eight to a vector, and
// every distance is dr * dr + di * di with separate multiplies and adds, the
// value of a bit the distance to its one less the distance to its zero. The
// symbols after the last full block of 16 go through the generic kernel.
// For separable tables the same cells pick per symbol its column's and its
// row's records, and all its bits' distances come from them in one or two
// vectors, in the same operations.
#include "baseband/rx/demod/approx_llr_blocks.h"

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx512_code_begin.h"
#include "baseband/rx/demod/approx_llr_lanes.h"

namespace ZD::comm::internal::qam {

namespace {

constexpr int kBlock = 16;

// The cells along one axis of 16 coordinates: offset + coordinate + 0.5 in
// float, then + 0.5 in double, cell 0 below 1 (and for NaN), the last cell
// from `cells` on, else the whole part.
inline __m512i cellsOf(__m512 coordinates, __m512 offset, double cells)
{
    const __m512 shifted = _mm512_add_ps(_mm512_add_ps(offset, coordinates), _mm512_set1_ps(0.5F));
    const __m512d half = _mm512_set1_pd(0.5), one = _mm512_set1_pd(1.0), last = _mm512_set1_pd(cells - 1.0);
    auto eight = [&](__m256 part) {
        const __m512d v = _mm512_add_pd(_mm512_cvtps_pd(part), half);
        const __mmask8 inside = _mm512_cmp_pd_mask(v, one, _CMP_GE_OQ);
        return _mm512_maskz_cvttpd_epi32(inside, _mm512_min_pd(v, last));
    };
    const __m256i low = eight(_mm512_castps512_ps256(shifted));
    const __m256i high = eight(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(shifted), 1)));
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// The cells of 16 symbols at a time along both axes, as the generic kernel
// finds them: columns from the left, rows from below.
class BlockCells {
public:
    explicit BlockCells(const SoftDemodTables& t)
        : cells_(t.cellsPerAxis),
          scale_(_mm512_set1_ps(static_cast<float>(t.gridScale))),
          offset_(_mm512_set1_ps(static_cast<float>(t.sqrtOrder - 1.0)))
    {
    }

    void operator()(const creal32_T* symbols, __m512i& columns, __m512i& rowsFromBelow) const
    {
        const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const __m512i odds = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        const auto* at = reinterpret_cast<const float*>(symbols);
        const __m512 a = _mm512_loadu_ps(at), b = _mm512_loadu_ps(at + 16);
        const __m512 re = _mm512_permutex2var_ps(a, evens, b), im = _mm512_permutex2var_ps(a, odds, b);
        columns = cellsOf(_mm512_mul_ps(re, scale_), offset_, cells_);
        rowsFromBelow = cellsOf(_mm512_mul_ps(im, scale_), offset_, cells_);
    }

private:
    double cells_;
    __m512 scale_, offset_;
};

// Distances of y (both halves of every pair) to the Count (up to eight)
// points of the entries at `at`; the distance of point j sits in float 2 j.
// Loading the points one by one outruns the gather instructions.
template <int Count>
inline __m512 distances(__m512 y, const int* at, const long long* points)
{
    auto point = [&](int j) { return j < Count ? points[at[j]] : 0LL; };
    const __m512 p = _mm512_castsi512_ps(
        _mm512_setr_epi64(point(0), point(1), point(2), point(3), point(4), point(5), point(6), point(7)));
    const __m512 d = _mm512_sub_ps(y, p);
    const __m512 squares = _mm512_mul_ps(d, d);
    return _mm512_add_ps(squares, _mm512_permute_ps(squares, 0xB1));
}

// The values of one symbol with Bits bits from its 2 Bits table entries.
template <int Bits>
inline void symbolValues(creal32_T symbol, const int* pairs, const long long* points, float* out)
{
    constexpr int kPoints = 2 * Bits;
    // Point 2 b is the nearest zero of bit b, point 2 b + 1 its nearest one:
    // in distance vector v (bits 4 v .. 4 v + 3) at floats 4 b and 4 b + 2.
    const __m512i zeroOf = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i oneOf = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 0, 0, 0, 0, 0, 0, 0, 0);
    long long yBits;
    __builtin_memcpy(&yBits, &symbol, sizeof yBits);
    const __m512 y = _mm512_castsi512_ps(_mm512_set1_epi64(yBits));
    const __m512 d0 = distances<(kPoints < 8 ? kPoints : 8)>(y, pairs, points);
    __m512 d1 = _mm512_setzero_ps();
    if constexpr (kPoints > 8) d1 = distances<(kPoints < 16 ? kPoints - 8 : 8)>(y, pairs + 8, points);
    const __m512 values = _mm512_sub_ps(_mm512_permutex2var_ps(d0, oneOf, d1), _mm512_permutex2var_ps(d0, zeroOf, d1));
    _mm512_mask_storeu_ps(out, static_cast<__mmask16>(Bits >= 8 ? 0xFF : (1U << Bits) - 1U), values);
    if constexpr (kPoints > 16) {
        const __m512 d2 = distances<kPoints - 16>(y, pairs + 16, points);
        const __m512 more = _mm512_sub_ps(_mm512_permutexvar_ps(oneOf, d2), _mm512_permutexvar_ps(zeroOf, d2));
        _mm512_mask_storeu_ps(out + 8, static_cast<__mmask16>((1U << (Bits - 8)) - 1U), more);
    }
}

template <int Bits>
std::size_t blocks(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    const int n = static_cast<int>(t.cellsPerAxis);
    const BlockCells cellsOfBlock(t);
    const auto* points = reinterpret_cast<const long long*>(t.constellation.data());
    const int* pairs = t.nearestPairs.data();
    const __m512i cellsPerAxis = _mm512_set1_epi32(n), lastRow = _mm512_set1_epi32(n - 1);
    const __m512i entriesPerCell = _mm512_set1_epi32(2 * Bits);
    alignas(64) int first[kBlock];
    std::size_t k = 0;
    for (; k + kBlock <= symbols.size(); k += kBlock) {
        __m512i column, rowFromBelow;
        cellsOfBlock(symbols.data() + k, column, rowFromBelow);
        const __m512i cell =
            _mm512_add_epi32(_mm512_mullo_epi32(column, cellsPerAxis), _mm512_sub_epi32(lastRow, rowFromBelow));
        _mm512_store_si512(first, _mm512_mullo_epi32(cell, entriesPerCell));
        for (int j = 0; j < kBlock; ++j) {
            symbolValues<Bits>(symbols[k + j], pairs + first[j], points, out.data() + (k + j) * Bits);
        }
    }
    return k;
}

// The values of one symbol with Bits bits from its column's record x and its
// row's record z: lane b of each the level of bit b's nearest zero, Ones
// floats on that of its nearest one; in a vector of 8 up to 8 bits, of 16
// beyond. With `Whole` the vector is stored whole, the lanes past the
// symbol's bits to be written over by the next symbol's.
template <int Bits, bool Whole>
inline void axisValues(creal32_T symbol, const float* x, const float* z, float* out)
{
    constexpr int kOnes = (Bits + 3) / 4 * 4;
    if constexpr (Bits <= 8) {
        constexpr auto mask = static_cast<__mmask8>((1U << Bits) - 1U);
        const __m256 values = maxLogLanes(
            _mm256_set1_ps(symbol.re), _mm256_set1_ps(symbol.im), _mm256_maskz_loadu_ps(mask, x),
            _mm256_maskz_loadu_ps(mask, z), _mm256_maskz_loadu_ps(mask, x + kOnes), _mm256_maskz_loadu_ps(mask, z + kOnes));
        if constexpr (Whole) {
            _mm256_storeu_ps(out, values);
        } else {
            _mm256_mask_storeu_ps(out, mask, values);
        }
    } else {
        constexpr auto mask = static_cast<__mmask16>((1U << Bits) - 1U);
        const __m512 values = maxLogLanes(
            _mm512_set1_ps(symbol.re), _mm512_set1_ps(symbol.im), _mm512_maskz_loadu_ps(mask, x),
            _mm512_maskz_loadu_ps(mask, z), _mm512_maskz_loadu_ps(mask, x + kOnes), _mm512_maskz_loadu_ps(mask, z + kOnes));
        if constexpr (Whole) {
            _mm512_storeu_ps(out, values);
        } else {
            _mm512_mask_storeu_ps(out, mask, values);
        }
    }
}

template <int Bits>
std::size_t axisBlocks(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                       std::span<float> out)
{
    constexpr int kRecord = 2 * ((Bits + 3) / 4 * 4);
    // The symbols whose whole vector (8 or 16 floats) ends within the block's
    // values; the later ones store their own values alone.
    constexpr int kWhole = (kBlock * Bits - (Bits <= 8 ? 8 : 16)) / Bits + 1;
    const BlockCells cellsOfBlock(t);
    const float* levels = t.axisLevels.data();
    const __m512 divisors = _mm512_set1_ps(divisor);
    const __m512i record = _mm512_set1_epi32(kRecord);
    const __m512i firstRow = _mm512_set1_epi32(static_cast<int>(t.cellsPerAxis));
    auto recordsOf = [&](std::size_t k, int* column, int* row) {
        __m512i columns, rowsFromBelow;
        cellsOfBlock(symbols.data() + k, columns, rowsFromBelow);
        _mm512_store_si512(column, _mm512_mullo_epi32(columns, record));
        _mm512_store_si512(row, _mm512_mullo_epi32(_mm512_add_epi32(rowsFromBelow, firstRow), record));
    };
    auto valuesOf = [&](std::size_t k, const int* column, const int* row) {
        const creal32_T* y = symbols.data() + k;
        float* values = out.data() + k * Bits;
        for (int j = 0; j < kWhole; ++j) {
            axisValues<Bits, true>(y[j], levels + column[j], levels + row[j], values + j * Bits);
        }
        for (int j = kWhole; j < kBlock; ++j) {
            axisValues<Bits, false>(y[j], levels + column[j], levels + row[j], values + j * Bits);
        }
        // The block's 16 Bits values, Bits vectors of 16.
        for (int v = 0; v < Bits; ++v) {
            _mm512_storeu_ps(values + 16 * v, _mm512_div_ps(_mm512_loadu_ps(values + 16 * v), divisors));
        }
    };
    return blocksWithRecordsAhead<kBlock>(symbols.size(), recordsOf, valuesOf);
}

}  // namespace

void approxLlrFromTablesAvx512(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    blocksThenGeneric(t, symbols, out, [&](auto bits) { return blocks<decltype(bits)::value>(t, symbols, out); });
}

void approxLlrFromAxesAvx512(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                             std::span<float> out)
{
    blocksThenAxesGeneric(t, symbols, divisor, out,
                          [&](auto bits) { return axisBlocks<decltype(bits)::value>(t, symbols, divisor, out); });
}

}  // namespace ZD::comm::internal::qam

#include "baseband/numeric/avx512_code_end.h"

#else

namespace ZD::comm::internal::qam {

void approxLlrFromTablesAvx512(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    approxLlrFromTablesGeneric(t, symbols, out);
}

void approxLlrFromAxesAvx512(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                             std::span<float> out)
{
    approxLlrFromAxesGeneric(t, symbols, divisor, out);
}

}  // namespace ZD::comm::internal::qam

#endif
