/*
 * Builds the soft-demapping tables of one order and labelling and computes max-log values from
 * them. softDemodTables picks the cache entry and, where it is out of date, fills it in a fixed
 * order: getSoftDemodData makes points, labels and sets, initOpt_cg the nearest-point tables,
 * interleaveNearestTables regroups them by cell, and separateNearestTables tries to reduce them to
 * per-axis levels. approxLlrFromTables then reads the finished entry and lets its separable flag
 * choose between the axis kernels and the point kernels. The entries are the state shared between
 * calls, and order and hasNearestTables say which of their arrays may be read.
 */
#include "baseband/rx/demod/approx_llr_tables.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/dsp/qam_constellation.h"
#include "baseband/numeric/shape_helpers.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::comm::internal::qam {

namespace {

// Accepts an order whose first m entries round to m distinct values in 0..m-1, which makes them a
// permutation; entries past m are ignored. getSoftDemodData relies on this to fill its sets
// without overrunning them.
void checkPermutation(std::span<const double> order, int m)
{
    if (static_cast<int>(order.size()) < m) {
        throw std::invalid_argument("demapper: symbol order of " + std::to_string(order.size()) + " entries for " +
                                    std::to_string(m) + " points");
    }
    std::vector<bool> seen(static_cast<std::size_t>(m), false);
    for (int k = 0; k < m; ++k) {
        const double v = b_round(order[static_cast<std::size_t>(k)]);
        // The range test is negated so that a NaN is refused too, and it stands before the look-up
        // because v is used as an index into seen.
        if (!(v >= 0 && v < m) || seen[static_cast<std::size_t>(v)]) {
            throw std::invalid_argument("demapper: symbol order entry " + std::to_string(order[k]) +
                                        " makes no permutation of 0.." + std::to_string(m - 1));
        }
        seen[static_cast<std::size_t>(v)] = true;
    }
}

// Decides whether an entry can be reused. The caller must have made sure that order holds at least
// M entries, since the loop below reads that many.
bool isCurrent(const SoftDemodTables& t, double M, std::span<const double> order)
{
    if (t.order != M) return false;
    const auto given = static_cast<std::size_t>(t.symbolOrderGiven.numel());
    // Quick path: the bytes as last given. The length test keeps memcmp inside the caller's span,
    // which may also be longer than the stored M entries.
    if (given <= order.size() && std::memcmp(t.symbolOrderGiven.data(), order.data(), given * sizeof(double)) == 0) {
        return true;
    }
    // Different bytes can still mean the same labelling, for instance 3.2 in place of 3, so the
    // rounded values decide before a costly rebuild.
    for (int k = 0; k < t.symbolOrderInt.numel(); ++k) {
        if (static_cast<double>(t.symbolOrderInt[k]) != b_round(order[static_cast<std::size_t>(k)])) return false;
    }
    return true;
}

// Cell index along one axis: the cell whose lower border is at or below the
// coordinate, limited to the grid; NaN lands in cell 0.
int cellOf(float coordinate, float sqrtOrderMinusOne, int cells)
{
    // Rounding half away from zero of a non-negative value, exact in double.
    const double v = static_cast<double>(sqrtOrderMinusOne + coordinate + 0.5F) + 0.5;
    // With 16 points sqrtOrderMinusOne is 3, so v is the coordinate plus 4: -3 gives 1 and cell 1,
    // 1.2 gives 5.2 and cell 5. All below -3 falls in cell 0, and the negated test sends NaN there
    // as well.
    if (!(v >= 1.0)) return 0;
    // The limit is applied before the conversion, because converting a float too large for int is
    // undefined; an infinite coordinate thus ends in the last cell.
    return v >= cells ? cells - 1 : static_cast<int>(v);
}

// The centre of grid cell (r, c) on the point grid scaled to odd integers:
// columns from the left, rows from the top, two cells per point spacing.
creal32_T cellCentre(int sqrtM, int r, int c)
{
    // For sqrtM = 4, column 5 and row 3 give (1.5, 0.5). Centres lie half a unit off the
    // odd-integer points on both axes, so one point is clearly nearest to each centre.
    return {static_cast<float>(-(sqrtM - 0.5) + c), static_cast<float>((sqrtM - 0.5) - r)};
}

}  // namespace

// Tries the twelve powers in turn with an exact comparison, so fractions, NaN and 1 all reach the
// throw. The later conversions of M to int rest on this check.
int bitsOfOrder(double M)
{
    for (int b = 1; b <= 12; ++b) {
        if (M == static_cast<double>(1 << b)) return b;
    }
    throw std::invalid_argument("demapper: modulation order " + std::to_string(M) +
                                " is no power of two from 2 to 4096");
}

double constellationPower(double M, int nBits)
{
    // Square orders use M itself, the others an adjusted count that makes the same formula fit.
    // For 128 points: 31/32 * 128 = 124, then 2 * 123 / 3 = 82.
    const double mf = (M == 2 || M == 8) ? 1.25 * M : (nBits % 2 != 0 ? 31.0 / 32.0 * M : M);
    return 2.0 * (mf - 1.0) / 3.0;
}

// Works from the validated order to labels and then to the sets, which are read off the labels.
// The order is checked before an output is touched, so a refused order leaves the outputs as they
// were.
double getSoftDemodData(double M, const coder::array<double, 1>& symbolOrder, coder::array<creal32_T, 1>& constellation,
                        coder::array<int, 1>& symbolOrderInt, coder::array<int, 2>& bitLabels,
                        coder::array<int, 2>& zeroSets, coder::array<int, 2>& oneSets)
{
    const int nBits = bitsOfOrder(M);
    const int m = static_cast<int>(M);
    const std::span<const double> order{symbolOrder.data(), static_cast<std::size_t>(symbolOrder.numel())};
    checkPermutation(order, m);
    coder::array<creal32_T, 2> natural;
    getSquareConstellation(static_cast<float>(M), natural);
    const auto unit = static_cast<float>(std::sqrt(1.0 / constellationPower(M, nBits)));
    constellation.set_size(m);
    symbolOrderInt.set_size(m);
    bitLabels.set_size(m, nBits);
    for (int k = 0; k < m; ++k) {
        constellation[k] = {natural[k].re * unit, natural[k].im * unit};
        symbolOrderInt[k] = static_cast<int>(b_round(order[static_cast<std::size_t>(k)]));
        // Bit i goes to column nBits - 1 - i, putting the most significant bit first: label 6
        // among 16 points is 0110 and fills columns 0 to 3 with 0, 1, 1, 0.
        for (int i = 0; i < nBits; ++i) bitLabels[k + m * (nBits - 1 - i)] = (symbolOrderInt[k] >> i) & 1;
    }
    zeroSets.set_size(m / 2, nBits);
    oneSets.set_size(m / 2, nBits);
    // The two counters run on across the bits and are not reset. In a permutation of 0..m-1 each
    // bit is 0 for exactly m/2 points, so bit b's points start at b * m/2, where column b of the
    // sets begins.
    int zeros = 0, ones = 0;
    for (int b = 0; b < nBits; ++b) {
        for (int k = 0; k < m; ++k) {
            if (bitLabels[k + m * b] == 0) {
                zeroSets[zeros++] = k + 1;
            } else {
                oneSets[ones++] = k + 1;
            }
        }
    }
    return nBits;
}

// Per cell, the point nearest to the centre (the owner) serves its own bit value directly, and
// only points with the other value are searched. The cost is cells times bits times m/2 distances,
// but the labelling may be arbitrary.
void nearestPointsBySearch(std::span<const creal32_T> grid, const coder::array<int, 2>& bitLabels,
                           const coder::array<int, 2>& zeroSets, const coder::array<int, 2>& oneSets,
                           coder::array<int, 3>& nearestZero, coder::array<int, 3>& nearestOne)
{
    const int m = static_cast<int>(grid.size()), bits = bitLabels.size(1);
    const int sqrtM = 1 << (bits / 2);
    const int n = 2 * sqrtM;
    const int half = m / 2;
    nearestZero.set_size(n, n, bits);
    nearestOne.set_size(n, n, bits);
    for (int b = 0; b < bits; ++b) {
        for (int c = 0; c < n; ++c) {
            for (int r = 0; r < n; ++r) {
                const creal32_T centre = cellCentre(sqrtM, r, c);
                // Two cells per point spacing make the halved indices the owner's row and column.
                // For sqrtM = 4, r = 3 and c = 5 give 1 + 1 + 4 * 2 = 10, the point at (1, 1) next
                // to the centre (1.5, 0.5).
                const int owner = r / 2 + 1 + sqrtM * (c / 2);
                const bool ownerBit = bitLabels[owner - 1 + m * b] != 0;
                const coder::array<int, 2>& candidates = ownerBit ? zeroSets : oneSets;
                // Centres and points are finite: the first of equal distances wins.
                const int* set = candidates.data() + half * b;
                int best = set[0];
                float bestDistance = std::numeric_limits<float>::infinity();
                for (int i = 0; i < half; ++i) {
                    const float d = squaredDistance(centre, grid[static_cast<std::size_t>(set[i] - 1)]);
                    // The strict comparison keeps the lowest index on a tie. nearestLine in
                    // nearestPointsByAxes has the same rule, and both must keep it for their
                    // tables to agree.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = set[i];
                    }
                }
                const int at = r + n * (c + n * b);
                nearestZero[at] = ownerBit ? best : owner;
                nearestOne[at] = ownerBit ? owner : best;
            }
        }
    }
}

// Checks first and writes last: each return of false comes before the outputs are resized, so the
// caller can fall back to the search. On success the two-dimensional search splits into one search
// per axis.
bool nearestPointsByAxes(std::span<const creal32_T> grid, const coder::array<int, 2>& bitLabels,
                         coder::array<int, 3>& nearestZero, coder::array<int, 3>& nearestOne)
{
    const int m = static_cast<int>(grid.size()), bits = bitLabels.size(1);
    const int sqrtM = 1 << (bits / 2);
    const int n = 2 * sqrtM;
    // An odd number of bits makes no square, for example 8 points with sqrtM = 2, and the row and
    // column arithmetic below would not hold.
    if (sqrtM * sqrtM != m) return false;
    // Point k sits in column k / sqrtM and row k % sqrtM.
    auto label = [&](int row, int column, int b) { return bitLabels[row + sqrtM * column + m * b]; };
    for (int k = 0; k < m; ++k) {
        // Each point must share its column's re with the top point of that column and its im with
        // the first point of that row. Only then can distances along the two axes be minimised
        // separately.
        if (grid[static_cast<std::size_t>(k)].re != grid[static_cast<std::size_t>(sqrtM * (k / sqrtM))].re ||
            grid[static_cast<std::size_t>(k)].im != grid[static_cast<std::size_t>(k % sqrtM)].im) {
            return false;
        }
    }
    // Per bit: true when it follows the column alone, false when the row alone.
    std::vector<bool> byColumn(static_cast<std::size_t>(bits));
    for (int b = 0; b < bits; ++b) {
        bool columnOnly = true, rowOnly = true;
        for (int j = 0; j < sqrtM; ++j) {
            for (int i = 0; i < sqrtM; ++i) {
                columnOnly = columnOnly && label(i, j, b) == label(0, j, b);
                rowOnly = rowOnly && label(i, j, b) == label(i, 0, b);
            }
        }
        // One bit that depends on both row and column is enough to give up, since its nearest
        // point could not be put together from two independent lines.
        if (!columnOnly && !rowOnly) return false;
        byColumn[static_cast<std::size_t>(b)] = columnOnly;
    }
    // The nearest line of points to a cell's centre along one axis among those
    // whose bit b is `value` (b < 0: any line); the first of equal distances.
    auto nearestLine = [&](bool columns, int cell, int b, int value) {
        const creal32_T centre = columns ? cellCentre(sqrtM, 0, cell) : cellCentre(sqrtM, cell, 0);
        int best = -1;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (int line = 0; line < sqrtM; ++line) {
            if (b >= 0 && (columns ? label(0, line, b) : label(line, 0, b)) != value) continue;
            // Rows are measured on the first column and columns on the top row, which stand for
            // the whole line after the grid check above.
            const float d = columns ? grid[static_cast<std::size_t>(sqrtM * line)].re - centre.re
                                    : grid[static_cast<std::size_t>(line)].im - centre.im;
            if (d * d < bestDistance) {
                bestDistance = d * d;
                best = line;
            }
        }
        return best;
    };
    nearestZero.set_size(n, n, bits);
    nearestOne.set_size(n, n, bits);
    std::vector<int> anyRow(static_cast<std::size_t>(n)), anyColumn(static_cast<std::size_t>(n));
    for (int cell = 0; cell < n; ++cell) {
        anyRow[static_cast<std::size_t>(cell)] = nearestLine(false, cell, -1, 0);
        anyColumn[static_cast<std::size_t>(cell)] = nearestLine(true, cell, -1, 0);
    }
    // Entry 2 * cell + value holds the line for one bit along that bit's axis, so the cell loops
    // below need no search. It is refilled for every bit.
    std::vector<int> wanted(static_cast<std::size_t>(2 * n));
    for (int b = 0; b < bits; ++b) {
        const bool columns = byColumn[static_cast<std::size_t>(b)];
        for (int cell = 0; cell < n; ++cell) {
            for (int value = 0; value < 2; ++value) {
                wanted[static_cast<std::size_t>(2 * cell + value)] = nearestLine(columns, cell, b, value);
            }
        }
        for (int c = 0; c < n; ++c) {
            for (int r = 0; r < n; ++r) {
                const int owner = r / 2 + sqrtM * (c / 2);
                const int ownerBit = bitLabels[owner + m * b];
                // The nearest point with the other bit value: the nearest allowed
                // line along the bit's axis, the nearest line along the other.
                const int other = 1 - ownerBit;
                // Example for sqrtM = 4 and a bit that is 0 in columns 0 and 1 and 1 in columns 2
                // and 3: cell column 1 is owned by column 0, so other is 1 and the nearest allowed
                // column is 2, while the row stays the nearest one of the cell.
                const int row = columns ? anyRow[static_cast<std::size_t>(r)] : wanted[static_cast<std::size_t>(2 * r + other)];
                const int column =
                    columns ? wanted[static_cast<std::size_t>(2 * c + other)] : anyColumn[static_cast<std::size_t>(c)];
                const int best = row + sqrtM * column + 1;
                const int at = r + n * (c + n * b);
                nearestZero[at] = ownerBit != 0 ? best : owner + 1;
                nearestOne[at] = ownerBit != 0 ? owner + 1 : best;
            }
        }
    }
    return true;
}

// Brings the unit-power points back to the odd-integer grid on which the cells are defined, then
// fills the tables. M must be a square order; cellsPerAxis and gridScale go back to the caller
// because the kernels need them to find a symbol's cell.
double initOpt_cg(double M, double nBits, const coder::array<creal32_T, 1>& constellation,
                  const coder::array<int, 2>& bitLabels, const coder::array<int, 2>& zeroSets,
                  const coder::array<int, 2>& oneSets, coder::array<int, 3>& nearestZero,
                  coder::array<int, 3>& nearestOne, double& cellsPerAxis, double& gridScale)
{
    const int m = static_cast<int>(M), bits = static_cast<int>(nBits);
    const int sqrtM = 1 << (bits / 2);
    // The inverse of the unit-power scaling for square orders: for M = 16, 2 / sqrt(6 / 15) is
    // about 3.162, the square root of the mean power 10.
    gridScale = 2.0 / std::sqrt(6.0 / (M - 1.0));
    cellsPerAxis = 2 * sqrtM;
    const auto scale = static_cast<float>(gridScale);
    std::vector<creal32_T> grid(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) grid[static_cast<std::size_t>(k)] = {constellation[k].re * scale, constellation[k].im * scale};
    if (!nearestPointsByAxes(grid, bitLabels, nearestZero, nearestOne)) {
        nearestPointsBySearch(grid, bitLabels, zeroSets, oneSets, nearestZero, nearestOne);
    }
    return sqrtM;
}

// Turns the tables from one page per bit into one run per cell and moves the point indices from
// base 1 to base 0. nearestZero and nearestOne must be filled, as the cell count is taken from
// their size.
void interleaveNearestTables(SoftDemodTables& t)
{
    const int bits = t.nBits, page = t.nearestZero.size(0) * t.nearestZero.size(1);
    t.nearestPairs.set_size(2 * page * bits);
    for (int cell = 0; cell < page; ++cell) {
        for (int b = 0; b < bits; ++b) {
            t.nearestPairs[2 * (cell * bits + b)] = t.nearestZero[cell + page * b] - 1;
            t.nearestPairs[2 * (cell * bits + b) + 1] = t.nearestOne[cell + page * b] - 1;
        }
    }
}

// Takes candidate levels from the top row and the left column of cells, then tests them against
// every cell. nearestPairs must be current, and constellation too, since the levels are unit-power
// coordinates and not grid ones.
void separateNearestTables(SoftDemodTables& t)
{
    const int bits = t.nBits, n = static_cast<int>(t.cellsPerAxis);
    // Rounds up to whole groups of four lanes: 6 bits give 8 and 10 bits give 12.
    const int stride = (bits + 3) / 4 * 4;
    t.separable = false;
    t.axisStride = stride;
    // Two axes of n cells, each with a zeros and a ones part of stride floats: for 64 points 2 *
    // 16 * 2 * 8 = 512 floats.
    t.axisLevels.set_size(2 * n * 2 * stride);
    for (float& v : t.axisLevels) v = 0.0F;
    // Record of the column cell (axis 0) or the row cell from below (axis 1).
    auto level = [&](int axis, int cell, int value, int b) -> float& {
        return t.axisLevels[(axis * n + cell) * 2 * stride + value * stride + b];
    };
    // The point of bit b's nearest `value` in the cell of column c and row r
    // (from the top).
    auto chosen = [&](int c, int r, int value, int b) {
        return t.constellation[t.nearestPairs[2 * ((c * n + r) * bits + b) + value]];
    };
    for (int cell = 0; cell < n; ++cell) {
        for (int b = 0; b < bits; ++b) {
            for (int value = 0; value < 2; ++value) {
                level(0, cell, value, b) = chosen(cell, 0, value, b).re;
                // Rows are counted from the top in the tables but from below in the records, so
                // the index is mirrored. The axis kernel can then use the result of cellOf
                // directly for both coordinates.
                level(1, n - 1 - cell, value, b) = chosen(0, cell, value, b).im;
            }
        }
    }
    // Compares bit patterns because 0.0 and -0.0 are equal as floats; only identical bits
    // guarantee that both kinds of kernel work on the same inputs.
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r) {
            for (int b = 0; b < bits; ++b) {
                for (int value = 0; value < 2; ++value) {
                    const creal32_T p = chosen(c, r, value, b);
                    if (!same(p.re, level(0, c, value, b)) || !same(p.im, level(1, n - 1 - r, value, b))) {
                        // A single mismatch drops the levels, and separable is still false from
                        // above, so the point kernels serve this labelling.
                        t.axisLevels.set_size(0);
                        return;
                    }
                }
            }
        }
    }
    t.separable = true;
}

// Locates the cell on the scaled symbol but measures distances on the unscaled one, since the
// points have unit power. out must hold nBits floats per symbol; a symbol with a NaN coordinate
// reads cell 0 and its values come out as NaN.
void approxLlrFromTablesGeneric(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    const int bits = t.nBits, n = static_cast<int>(t.cellsPerAxis);
    const auto scale = static_cast<float>(t.gridScale);
    const auto offset = static_cast<float>(t.sqrtOrder - 1.0);
    const creal32_T* points = t.constellation.data();
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        const creal32_T y = symbols[k];
        const int column = cellOf(y.re * scale, offset, n);
        const int rowFromBelow = cellOf(y.im * scale, offset, n);
        // Cells are stored column by column from the top, hence the mirrored row. With 16 points,
        // scaled coordinates (1.2, 0.4) give column 5 and row 4 from below, so cell 5 * 8 + 3 =
        // 43.
        const int cell = column * n + (n - 1 - rowFromBelow);
        const int* pairs = t.nearestPairs.data() + static_cast<std::size_t>(cell) * bits * 2;
        float* values = out.data() + k * static_cast<std::size_t>(bits);
        for (int b = 0; b < bits; ++b) {
            // The pair holds the zero at 2 * b and the one after it. Subtracting the zero's
            // distance from the one's makes the value positive when the zero is nearer.
            values[b] = squaredDistance(y, points[pairs[2 * b + 1]]) - squaredDistance(y, points[pairs[2 * b]]);
        }
    }
}

// Needs tables with separable set, as axisLevels is empty otherwise. The column record supplies
// the re levels and the row record the im levels, and lane b of both together makes the point that
// the pair table would have named.
void approxLlrFromAxesGeneric(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                              std::span<float> out)
{
    const int bits = t.nBits, n = static_cast<int>(t.cellsPerAxis);
    const auto record = static_cast<std::size_t>(2 * t.axisStride), ones = static_cast<std::size_t>(t.axisStride);
    const auto scale = static_cast<float>(t.gridScale);
    const auto offset = static_cast<float>(t.sqrtOrder - 1.0);
    const float* columns = t.axisLevels.data();
    // The row records follow the n column records, so both pointers advance by whole records of
    // zeros and ones.
    const float* rows = columns + static_cast<std::size_t>(n) * record;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        const creal32_T y = symbols[k];
        const float* x = columns + static_cast<std::size_t>(cellOf(y.re * scale, offset, n)) * record;
        const float* z = rows + static_cast<std::size_t>(cellOf(y.im * scale, offset, n)) * record;
        float* values = out.data() + k * static_cast<std::size_t>(bits);
        for (int b = 0; b < bits; ++b) {
            values[b] = (squaredDistance(y, {x[ones + b], z[ones + b]}) - squaredDistance(y, {x[b], z[b]})) / divisor;
        }
    }
}

// The registry is a function-local static, built once on the first call even when several threads
// arrive together. Each kernel is listed with the instruction set it needs, which the choice of a
// best kernel depends on.
const numeric::KernelRegistry<ApproxLlrAxisKernel, 3>& approxLlrAxisKernels()
{
    static const auto registry = numeric::makeKernelRegistry<ApproxLlrAxisKernel>({
        {"generic", numeric::InstructionSet::generic, &approxLlrFromAxesGeneric},
        {"avx2", numeric::InstructionSet::avx2, &approxLlrFromAxesAvx2},
        {"avx512", numeric::InstructionSet::avx512, &approxLlrFromAxesAvx512},
    });
    return registry;
}

const numeric::KernelRegistry<ApproxLlrKernel, 3>& approxLlrKernels()
{
    static const auto registry = numeric::makeKernelRegistry<ApproxLlrKernel>({
        {"generic", numeric::InstructionSet::generic, &approxLlrFromTablesGeneric},
        {"avx2", numeric::InstructionSet::avx2, &approxLlrFromTablesAvx2},
        {"avx512", numeric::InstructionSet::avx512, &approxLlrFromTablesAvx512},
    });
    return registry;
}

namespace {

// The best kernels for this processor, found on the first use.
ApproxLlrKernel* bestByPoints()
{
    // Keeps the chosen pointer, so later calls skip the selection.
    static ApproxLlrKernel* const best = approxLlrKernels().best().function;
    return best;
}

ApproxLlrAxisKernel* bestByAxes()
{
    static ApproxLlrAxisKernel* const best = approxLlrAxisKernels().best().function;
    return best;
}

}  // namespace

void approxLlrFromTables(const SoftDemodTables& t, std::span<const creal32_T> symbols, std::span<float> out)
{
    if (t.separable) {
        // A divisor of 1 leaves the floats unchanged, so one axis kernel serves both the unscaled
        // and the divided form.
        bestByAxes()(t, symbols, 1.0F, out);
    } else {
        bestByPoints()(t, symbols, out);
    }
}

void approxLlrFromTables(const SoftDemodTables& t, std::span<const creal32_T> symbols, float divisor,
                         std::span<float> out)
{
    if (t.separable) {
        bestByAxes()(t, symbols, divisor, out);
        return;
    }
    bestByPoints()(t, symbols, out);
    // The point kernels take no divisor, so the division follows as a second pass over the nBits
    // values of each symbol.
    for (std::size_t i = 0; i < symbols.size() * static_cast<std::size_t>(t.nBits); ++i) out[i] /= divisor;
}

// Computes from tables passed in separately by copying them into a temporary SoftDemodTables, so
// it allocates on every call. Only interleaveNearestTables is run: separable keeps its default of
// false, which selects the point kernels, and these do not read axisLevels.
void preProcessInputOpt_cg(const coder::array<creal32_T, 1>& symbols, double nBits,
                           const coder::array<creal32_T, 1>& constellation, const coder::array<int, 3>& nearestZero,
                           const coder::array<int, 3>& nearestOne, double sqrtM, double cellsPerAxis, double gridScale,
                           coder::array<float, 1>& out)
{
    SoftDemodTables t;
    t.nBits = static_cast<int>(nBits);
    t.constellation = constellation;
    t.nearestZero = nearestZero;
    t.nearestOne = nearestOne;
    t.sqrtOrder = sqrtM;
    t.cellsPerAxis = cellsPerAxis;
    t.gridScale = gridScale;
    interleaveNearestTables(t);
    out.set_size(symbols.numel() * t.nBits);
    approxLlrFromTables(t, {symbols.data(), static_cast<std::size_t>(symbols.numel())},
                        {out.data(), static_cast<std::size_t>(out.numel())});
}

// The result refers to a cache slot: a later call with the same order but another labelling
// rewrites it in place, so the reference should not be relied on across such a call. Orders with
// an odd bit count share one slot and replace each other.
const SoftDemodTables& softDemodTables(ApproxLlrCache& cache, double M, std::span<const double> symbolOrder,
                                       bool nearestTables)
{
    const int nBits = bitsOfOrder(M);
    // Bit counts 2, 4, .., 12 go to slots 0 to 5, odd counts to slot 6: 256 points have 8 bits and
    // use slot 3.
    SoftDemodTables& t = cache.entries[static_cast<std::size_t>(nBits % 2 == 0 ? nBits / 2 - 1 : 6)];
    // A short list must be refused before isCurrent, which reads M entries. checkPermutation
    // throws on its length test here; the contents are checked only when the entry is rebuilt.
    if (static_cast<int>(symbolOrder.size()) < static_cast<int>(M)) checkPermutation(symbolOrder, static_cast<int>(M));
    if (!isCurrent(t, M, symbolOrder)) {
        coder::array<double, 1> order;
        order.set_size(static_cast<int>(M));
        for (int k = 0; k < order.numel(); ++k) order[k] = symbolOrder[static_cast<std::size_t>(k)];
        t.symbolOrderGiven = order;
        // Marks the entry as not built while its arrays change. If getSoftDemodData throws on a
        // bad order, the entry stays at 0 and the next call rebuilds it, although symbolOrderGiven
        // already holds the refused list.
        t.order = 0;
        t.hasNearestTables = false;
        t.separable = false;
        t.nBits = static_cast<int>(getSoftDemodData(M, order, t.constellation, t.symbolOrderInt, t.bitLabels,
                                                    t.zeroSets, t.oneSets));
        t.order = M;
    }
    // Kept apart from the rebuild above because an entry first requested without nearest tables
    // can gain them later. For an odd bit count the request is passed over and hasNearestTables
    // stays false.
    if (nearestTables && nBits % 2 == 0 && !t.hasNearestTables) {
        t.sqrtOrder = initOpt_cg(M, nBits, t.constellation, t.bitLabels, t.zeroSets, t.oneSets, t.nearestZero,
                                 t.nearestOne, t.cellsPerAxis, t.gridScale);
        interleaveNearestTables(t);
        // Must follow interleaveNearestTables, because it reads nearestPairs.
        separateNearestTables(t);
        // Set only after all steps have finished, so that a failed allocation on the way leads to
        // a new build on the next request.
        t.hasNearestTables = true;
        ++cache.builds;
    }
    return t;
}

}  // namespace ZD::comm::internal::qam

// Resets only the marks: with order at 0, isCurrent rejects the entry and the next use rebuilds
// it. The arrays keep their storage and the builds counter keeps its value.
void computeApproxLLROptAlgCg_init(ZuvevuriruZedudored* instance)
{
    for (auto& entry : rxDemodState(instance).approxLlr.entries) {
        entry.order = 0;
        entry.hasNearestTables = false;
        entry.separable = false;
    }
}
