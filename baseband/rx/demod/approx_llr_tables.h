// The soft-demapping core of the constellation demappers. For a modulation
// order M and a symbol order (entry k: the label of natural point k, points
// column by column from the left, each column from the top) it gives the
// constellation at unit average power, the bit labels of the points (first
// column: most significant bit) and, per bit, the points whose bit is 0 and
// those whose bit is 1. For square orders it tabulates, over a grid of two
// cells per point spacing and axis, the nearest point with each bit 0 and
// with each bit 1, so that the max-log value of a symbol costs two look-ups
// per bit: |y - nearest one|^2 - |y - nearest zero|^2 (positive favours 0).
// Where those nearest points follow the cell's column and row apart (the
// labellings whose bits each follow the column or the row), their
// coordinates are also kept per axis, a few kilobytes read instead.
//
// The tables are cached per modulation order (one entry for each of 4, 16,
// 64, 256, 1024 and 4096 points, keyed also by the labelling), so that
// alternating orders between users or PPDUs build each table once.
#pragma once

#include <array>
#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

class ZuvevuriruZedudored;

namespace ZD::comm::internal::qam {

// Everything a soft demapper needs of one order and labelling, and for square
// orders the nearest-point tables (cellsPerAxis x cellsPerAxis x nBits,
// column-major, 1-based point indices).
struct SoftDemodTables {
    double order = 0;                        // M; 0: not built
    int nBits = 0;
    coder::array<creal32_T, 1> constellation;   // unit power, natural order
    coder::array<int, 1> symbolOrderInt;
    coder::array<double, 1> symbolOrderGiven;   // as last given: an unchanged order is seen at a glance
    coder::array<int, 2> bitLabels;             // M x nBits
    coder::array<int, 2> zeroSets, oneSets;     // M/2 x nBits, 1-based
    coder::array<int, 3> nearestZero, nearestOne;  // built on the first soft use
    // The same tables cell by cell: for cell i and bit b, the nearest zero at
    // 2 (i nBits + b) and the nearest one after it, 0-based, so that one
    // symbol's look-ups share a cache line or two.
    coder::array<int, 1> nearestPairs;
    // When every nearest point of the tables is (a level chosen by the cell's
    // column, a level chosen by the cell's row), as for labellings whose bits
    // each follow the column or the row: per axis and cell, the coordinates of
    // the nearest zero and of the nearest one of every bit along that axis (for
    // a bit of the other axis the cell's own line). A record of 2 axisStride
    // floats, zeros from float 0 and ones from float axisStride (lane b: bit b;
    // axisStride is nBits rounded up to a multiple of 4, the lanes after nBits
    // zero); the records of the nearest columns, cell 0 on the left, then those
    // of the rows, cell 0 at the bottom. A symbol's values then read two short
    // records of a table of a few kilobytes instead of 2 nBits points chosen
    // through a table of up to 1.5 MB, and they are the same floats: the same
    // coordinates in the same expression.
    coder::array<float, 1> axisLevels;
    int axisStride = 0;
    bool separable = false;
    bool hasNearestTables = false;
    double sqrtOrder = 0, cellsPerAxis = 0, gridScale = 0;
};

// The cache of one engine: an entry per square order, and one for the last
// order with an odd bit count.
struct ApproxLlrCache {
    std::array<SoftDemodTables, 7> entries;
    long builds = 0;  // table builds so far (what the cache saves)
};

// log2 M for an M that is a power of two from 2 to 4096; anything else is
// refused with std::invalid_argument.
int bitsOfOrder(double M);
// Mean power of the M-point constellation on the odd-integer grid (1 for
// BPSK, 6 for 8 points, 10 for 16-QAM, 20 for 32 points, 42 for 64-QAM).
double constellationPower(double M, int nBits);

inline float squaredDistance(creal32_T a, creal32_T b)
{
    const float dr = a.re - b.re, di = a.im - b.im;
    return dr * dr + di * di;
}

// The entry for M and the symbol order, built or rebuilt when its order or
// labelling differs; with `nearestTables` (square orders) also the max-log
// tables. Throws std::invalid_argument for an M that is not a power of two
// from 2 to 4096 and for a symbol order that is no permutation of 0 .. M - 1.
// Allocates nothing when the entry is current.
const SoftDemodTables& softDemodTables(ApproxLlrCache& cache, double M, std::span<const double> symbolOrder,
                                       bool nearestTables);

// nearestPairs from nearestZero and nearestOne.
void interleaveNearestTables(SoftDemodTables& tables);
// axisLevels from nearestPairs where every chosen point's coordinates follow
// the cell's column and row alone (checked over every cell and bit, bit for
// bit); sets `separable`, leaving axisLevels empty where they do not.
void separateNearestTables(SoftDemodTables& tables);

// Max-log values of the symbols from square-order tables, unscaled:
// out[k nBits + b] for symbol k and bit b (most significant first).
// Allocates nothing. Runs the best kernel for this processor of
// approxLlrAxisKernels() for separable tables, else of approxLlrKernels();
// every kernel gives the same floats to the bit.
void approxLlrFromTables(const SoftDemodTables& tables, std::span<const creal32_T> symbols, std::span<float> out);
// The same values each divided by `divisor` (the noise variance), the same
// floats as dividing the unscaled values one by one.
void approxLlrFromTables(const SoftDemodTables& tables, std::span<const creal32_T> symbols, float divisor,
                         std::span<float> out);

// The kernels of approxLlrFromTables: one symbol at a time, and with AVX2 and
// AVX-512 (the cells of 8 or 16 symbols at once, then per symbol the points of
// its bits loaded into vectors), the same operations per value in every form.
using ApproxLlrKernel = void(const SoftDemodTables& tables, std::span<const creal32_T> symbols,
                             std::span<float> out);
void approxLlrFromTablesGeneric(const SoftDemodTables& tables, std::span<const creal32_T> symbols,
                                std::span<float> out);
void approxLlrFromTablesAvx2(const SoftDemodTables& tables, std::span<const creal32_T> symbols,
                             std::span<float> out);
void approxLlrFromTablesAvx512(const SoftDemodTables& tables, std::span<const creal32_T> symbols,
                               std::span<float> out);
const numeric::KernelRegistry<ApproxLlrKernel, 3>& approxLlrKernels();
// The kernels for separable tables (axisLevels): per symbol its column's and
// its row's records, the value of bit b squaredDistance(y, (one's column
// level, one's row level)) - squaredDistance(y, (zero's column level, zero's
// row level)) as the kernels above compute it, divided by `divisor` (1 for
// the unscaled values: the division by 1 is exact); with AVX2 and AVX-512 the
// cells of 8 or 16 symbols at once, then per symbol all its bits in vectors,
// the block's values divided together.
using ApproxLlrAxisKernel = void(const SoftDemodTables& tables, std::span<const creal32_T> symbols, float divisor,
                                 std::span<float> out);
void approxLlrFromAxesGeneric(const SoftDemodTables& tables, std::span<const creal32_T> symbols, float divisor,
                              std::span<float> out);
void approxLlrFromAxesAvx2(const SoftDemodTables& tables, std::span<const creal32_T> symbols, float divisor,
                           std::span<float> out);
void approxLlrFromAxesAvx512(const SoftDemodTables& tables, std::span<const creal32_T> symbols, float divisor,
                             std::span<float> out);
const numeric::KernelRegistry<ApproxLlrAxisKernel, 3>& approxLlrAxisKernels();

// Constellation, rounded order, labels and sets of M and the order; returns
// nBits.
double getSoftDemodData(double M, const coder::array<double, 1>& symbolOrder, coder::array<creal32_T, 1>& constellation,
                        coder::array<int, 1>& symbolOrderInt, coder::array<int, 2>& bitLabels,
                        coder::array<int, 2>& zeroSets, coder::array<int, 2>& oneSets);
// The nearest-zero and nearest-one tables (1-based point indices) of a square
// order's points scaled to the odd-integer grid (`grid`, natural order), the
// first of equal distances winning. By search: every cell centre against
// every point of the other bit value. By axes: when the points form a grid of
// columns and rows and every bit follows the column alone or the row alone
// (Gray labellings), the nearest allowed line along the bit's axis and the
// nearest line along the other, the same tables at a fraction of the work;
// false (tables untouched) for any other labelling.
void nearestPointsBySearch(std::span<const creal32_T> grid, const coder::array<int, 2>& bitLabels,
                           const coder::array<int, 2>& zeroSets, const coder::array<int, 2>& oneSets,
                           coder::array<int, 3>& nearestZero, coder::array<int, 3>& nearestOne);
bool nearestPointsByAxes(std::span<const creal32_T> grid, const coder::array<int, 2>& bitLabels,
                         coder::array<int, 3>& nearestZero, coder::array<int, 3>& nearestOne);
// The nearest-zero and nearest-one tables of a square order (by axes where
// the labelling allows it); returns sqrt(M).
double initOpt_cg(double M, double nBits, const coder::array<creal32_T, 1>& constellation,
                  const coder::array<int, 2>& bitLabels, const coder::array<int, 2>& zeroSets,
                  const coder::array<int, 2>& oneSets, coder::array<int, 3>& nearestZero,
                  coder::array<int, 3>& nearestOne, double& cellsPerAxis, double& gridScale);
// Unscaled max-log values of the symbols from the tables (numel x nBits).
void preProcessInputOpt_cg(const coder::array<creal32_T, 1>& symbols, double nBits,
                           const coder::array<creal32_T, 1>& constellation, const coder::array<int, 3>& nearestZero,
                           const coder::array<int, 3>& nearestOne, double sqrtM, double cellsPerAxis, double gridScale,
                           coder::array<float, 1>& out);

}  // namespace ZD::comm::internal::qam

// Marks the engine's tables as not built.
void computeApproxLLROptAlgCg_init(ZuvevuriruZedudored* instance);
