/*
 * Derives from a sparse check matrix the column lists needed to solve for the parity bits. The
 * last M columns are tested for triangular form, first as they stand and then with their rows
 * reversed; if neither fits, they are factorized over GF(2). Sparse matrices here use one-based
 * rows and column starts, while the resulting lists are zero-based. The chosen method, the row
 * order and the triangular lists belong together and must change together.
 */
#include "baseband/fec/ldpc/ldpc_encoder_config.h"

#include <algorithm>
#include <cmath>

namespace ZD {
namespace {

void copyToRow(const coder::array<int, 1>& from, coder::array<int, 2>& to)
{
    to.set_size(1, from.numel());
    std::copy(from.begin(), from.end(), to.begin());
}

void setSingleZero(coder::array<int, 1>& list)
{
    list.set_size(1);
    list[0] = 0;
}

void setSingleZero(coder::array<int, 2>& list)
{
    list.set_size(1, 1);
    list[0] = 0;
}

}  // namespace

// Converts a column-major square matrix to one-based compressed columns. For order 2 and dense {1,
// 1, 0, 1}, rowIndex becomes {1, 2, 2} and colStart {1, 3, 4}.
void denseToSparse(const coder::array<bool, 1>& dense, int order, sparse& out)
{
    const int elements = order * order;
    int count = 0;
    for (int i = 0; i < elements; ++i) count += dense[i] ? 1 : 0;
    // An all-false matrix still gets one placeholder entry, holding false; its column starts all
    // stay 1, so no column claims it.
    const int cap = std::max(count, 1);
    out.values.set_size(cap);
    std::fill(out.values.begin(), out.values.end(), false);
    out.colStart.set_size(order + 1);
    std::fill(out.colStart.begin(), out.colStart.end(), 0);
    out.colStart[0] = 1;
    out.rowIndex.set_size(cap);
    std::fill(out.rowIndex.begin(), out.rowIndex.end(), 0);
    out.rowIndex[0] = 1;
    int k = 0;
    for (int c = 1; c <= order; ++c) {
        const bool* column = dense.data() + static_cast<long>(c - 1) * order;
        for (int r = 1; r <= order; ++r) {
            if (column[r - 1]) {
                out.rowIndex[k] = r;
                out.values[k] = true;
                ++k;
            }
        }
        out.colStart[c] = k + 1;
    }
}

// Returns 1 for lower triangular, -1 for upper and 0 for anything else or an incomplete diagonal.
// It looks at stored positions, not at their values. A purely diagonal matrix counts as lower,
// because that test comes first.
double ldpcEncoderConfig::fullDiagonalTriangularity(const sparse& square, int order)
{
    int diagonal = 0;
    for (int j = 1; j <= order; ++j) {
        bool found = false;
        sparse_locBsearch(square.rowIndex, j, square.colStart[j - 1], square.colStart[j], found);
        diagonal += found ? 1 : 0;
    }
    if (diagonal != order) return 0.0;
    // Starting at 1 matches the one-based final column start, which is the entry count plus 1.
    // With order 3 and 5 entries that end is 6; if just the 3 diagonal entries lie on or below the
    // diagonal, the total is 4 = order + 1, so the matrix is upper.
    int onOrBelow = 1;
    for (int c = 1; c <= order; ++c) {
        for (int p = square.colStart[c - 1]; p < square.colStart[c]; ++p) {
            if (square.rowIndex[p - 1] >= c) ++onOrBelow;
        }
    }
    if (onOrBelow == square.colStart[square.colStart.numel() - 1]) return 1.0;
    if (onOrBelow == order + 1) return -1.0;
    return 0.0;
}

// Rows {1, 3}, {} and {2} in three columns give rowIndex {0, 2, 1}, colStart {0, 2, 2} and colSum
// {2, 0, 1}. Stored entries are expected to be true, since the starts advance by true entries
// while rowIndex takes each stored one.
void ldpcEncoderConfig::toColumnLists(const sparse& a, int cols, coder::array<int, 1>& rowIndex,
                                      coder::array<int, 1>& colStart, coder::array<int, 1>& colSum)
{
    const int count = a.nnz();
    colStart.set_size(cols);
    colSum.set_size(cols);
    if (count == 0) {
        setSingleZero(rowIndex);
    } else {
        rowIndex.set_size(count);
        for (int k = 0; k < count; ++k) rowIndex[k] = a.rowIndex[k] - 1;
    }
    int running = 0;
    for (int j = 0; j < cols; ++j) {
        int sum = 0;
        for (int p = a.colStart[j]; p < a.colStart[j + 1]; ++p) sum += a.values[p - 1] ? 1 : 0;
        colSum[j] = sum;
        colStart[j] = running;
        running += sum;
    }
}

// Gaussian elimination over GF(2) giving a = lower * upper. Rows stay in place; rowOrder records,
// one-based, which row served as pivot for each column, and upper becomes triangular once its rows
// are taken in that order. Returns false for a singular matrix.
bool ldpcEncoderConfig::factorizeGF2(const sparse& a, int order, sparse& lower, sparse& upper,
                                     coder::array<double, 1>& rowOrder)
{
    const int m = order;
    const long elements = static_cast<long>(m) * m;
    coder::array<bool, 1> wu;
    coder::array<bool, 1> wl;
    wu.set_size(static_cast<int>(elements));
    wl.set_size(static_cast<int>(elements));
    std::fill(wu.begin(), wu.end(), false);
    std::fill(wl.begin(), wl.end(), false);
    // Only stored entries holding true count as ones.
    for (int j = 1; j <= m; ++j) {
        for (int p = a.colStart[j - 1]; p < a.colStart[j]; ++p) {
            if (a.values[p - 1]) wu[(j - 1) * m + (a.rowIndex[p - 1] - 1)] = true;
        }
    }
    for (int i = 0; i < m; ++i) wl[i * m + i] = true;
    rowOrder.set_size(m);
    std::fill(rowOrder.begin(), rowOrder.end(), 0.0);

    coder::array<bool, 1> isPivot;
    isPivot.set_size(m);
    std::fill(isPivot.begin(), isPivot.end(), false);
    coder::array<int, 1> candidates;
    coder::array<int, 1> pivotColumns;
    candidates.set_size(m);
    pivotColumns.set_size(m);

    bool ok = true;
    int k = 0;
    for (; k < m; ++k) {
        const bool* column = wu.data() + static_cast<long>(k) * m;
        int count = 0;
        for (int r = 0; r < m; ++r) {
            if (column[r] && !isPivot[r]) candidates[count++] = r;
        }
        // No unused row has a one in this column, so the matrix is singular. k then equals the
        // number of pivots already chosen.
        if (count == 0) {
            ok = false;
            break;
        }
        // Taking the lowest candidate keeps lower triangular in the original row numbering: with
        // candidates {1, 3, 4}, row 1 is the pivot and its ones are recorded in rows 3 and 4,
        // below the diagonal.
        const int p = candidates[0];
        rowOrder[k] = p + 1;
        isPivot[p] = true;
        int ones = 0;
        for (int j = 0; j < m; ++j) {
            if (wu[static_cast<long>(j) * m + p]) pivotColumns[ones++] = j;
        }
        for (int c = 1; c < count; ++c) {
            const int r = candidates[c];
            for (int t = 0; t < ones; ++t) {
                // Adding the pivot row modulo 2 flips just the columns where that row has a one.
                // Column k is among them, so its one in row r is cleared.
                bool& cell = wu[static_cast<long>(pivotColumns[t]) * m + r];
                cell = !cell;
            }
            wl[static_cast<long>(p) * m + r] = true;
        }
    }
    if (!ok) {
        // The rows never chosen follow the chosen ones, ascending.
        int next = k;
        for (int r = 0; r < m; ++r) {
            if (!isPivot[r]) rowOrder[next++] = r + 1;
        }
    }
    denseToSparse(wl, m, lower);
    denseToSparse(wu, m, upper);
    return ok;
}

void ldpcEncoderConfig::derive(const sparse& checkMatrixIn, int infoBits, int parityBits)
{
    const int k = infoBits;
    const int m = parityBits;
    const int n = k + m;
    LdpcEncoderFactors& e = encoding;
    // Clearing the lists first drops those of an earlier derivation, which the early return for a
    // singular parity part would otherwise leave behind.
    e.lowerRowIndex.set_size(0);
    e.lowerColStart.set_size(1, 0);
    e.lowerColSum.set_size(1, 0);
    e.rowOrder.set_size(0);
    e.infoRowIndex.set_size(0);
    e.infoColStart.set_size(1, 0);
    e.infoColSum.set_size(1, 0);
    e.parityRowIndex.set_size(0);
    e.parityColStart.set_size(1, 0);
    e.parityColSum.set_size(1, 0);

    checkMatrix = checkMatrixIn;
    infoBitCount = k;
    parityBitCount = m;
    const sparse& h = checkMatrix;

    // The parity part P: the last M columns of H.
    const int count = h.colStart[n] - h.colStart[k];
    sparse parity;
    sparse::allocateEmpty(m, count, parity);
    if (count > 0) {
        int w = 0;
        for (int i = 1; i <= m; ++i) {
            // If the parity columns of H start at 9 and 11 and end at 14, the starts written here
            // are 3 and 6, counted afresh from 1.
            for (int p = h.colStart[k + i - 1]; p < h.colStart[k + i]; ++p) {
                parity.values[w] = h.values[p - 1];
                parity.rowIndex[w] = h.rowIndex[p - 1];
                ++w;
            }
            parity.colStart[i] = w + 1;
        }
    }

    // Scratch shared by the helpers below; each copies it into the configuration's one-row arrays
    // before the next conversion overwrites it.
    coder::array<int, 1> starts;
    coder::array<int, 1> sums;
    auto storeInfoLists = [&] {
        sparse info;
        h.leadingColumns(k, info);
        toColumnLists(info, k, e.infoRowIndex, starts, sums);
        copyToRow(starts, e.infoColStart);
        copyToRow(sums, e.infoColSum);
    };
    auto storeParityLists = [&](const sparse& triangular) {
        toColumnLists(triangular, m, e.parityRowIndex, starts, sums);
        copyToRow(starts, e.parityColStart);
        copyToRow(sums, e.parityColSum);
    };
    // Forms 1 and 2: one substitution with a triangular matrix.
    auto storeTriangular = [&](const sparse& square, int shape) {
        e.method = static_cast<signed char>(shape);
        setSingleZero(e.lowerRowIndex);
        setSingleZero(e.lowerColStart);
        setSingleZero(e.lowerColSum);
        storeInfoLists();
        sparse part;
        // The unit diagonal is left out because the substitution takes it as given.
        if (shape == 1) {
            square.strictLower(m, part);
        } else {
            square.strictUpper(m, part);
        }
        storeParityLists(part);
    };

    int shape = static_cast<int>(fullDiagonalTriangularity(parity, m));
    if (shape == 1 || shape == -1) {
        storeTriangular(parity, shape);
        e.rowOrder.set_size(1);
        // The parity part is already triangular, so this single entry stands in place of a row
        // permutation.
        e.rowOrder[0] = -2;
        return;
    }
    // Reversing the rows can make a parity part triangular about the other diagonal fit the same
    // substitution. The right-hand side must then be reversed too, hence the order 3, 2, 1, 0 for
    // m = 4.
    sparse reversed;
    parity.reverseRows(m, reversed);
    shape = static_cast<int>(fullDiagonalTriangularity(reversed, m));
    if (shape == 1 || shape == -1) {
        storeTriangular(reversed, shape);
        e.rowOrder.set_size(m);
        for (int i = 0; i < m; ++i) e.rowOrder[i] = m - 1 - i;
        return;
    }

    e.method = 0;
    sparse lower;
    sparse upper;
    coder::array<double, 1> pivots;
    if (!factorizeGF2(parity, m, lower, upper, pivots)) return;  // lists stay empty
    sparse part;
    // The lower factor needs no reordering, as its rows keep their original numbering; rowOrder
    // applies between the two substitutions.
    lower.strictLower(m, part);
    toColumnLists(part, m, e.lowerRowIndex, starts, sums);
    copyToRow(starts, e.lowerColStart);
    copyToRow(sums, e.lowerColSum);
    e.rowOrder.set_size(m);
    // One-based pivots {3, 1, 2} become {2, 0, 1}; selectRows below still takes the one-based
    // list.
    for (int j = 0; j < m; ++j) e.rowOrder[j] = static_cast<int>(std::round(pivots[j] - 1.0));
    storeInfoLists();
    sparse reordered;
    // Row j of the result is the pivot row of column j, whose entries left of the diagonal were
    // eliminated earlier, so the strict upper part together with the unit diagonal is the whole
    // factor.
    upper.selectRows(m, pivots, reordered);
    reordered.strictUpper(m, part);
    storeParityLists(part);
}

}  // namespace ZD
