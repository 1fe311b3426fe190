/*
 * Builds, compacts and derives compressed-column matrices. Positions and row numbers are one-based
 * while the arrays count from zero, hence the - 1 at the accesses. Row lookups go through a binary
 * search, so they rely on rows ascending within each column, an order the derived matrices keep.
 * The routines that derive a matrix resize the output's arrays before they have finished reading
 * the input, so the two must be different objects.
 */
#include "baseband/fec/ldpc/ldpc_sparse.h"

#include <algorithm>

namespace ZD {
namespace {

// In-place compaction shared by the logical classes (one body for every shape).
template <class Matrix>
void compactColumns(Matrix& m)
{
    // Working in place is possible because the write position w never passes the read position r.
    // A column holding rows 2, 2, 5 with values false, true, false shrinks to the single entry row
    // 2, and the next column then starts one position after it.
    const int n = m.colStart.numel() - 1;
    int w = 1;
    for (int j = 1; j <= n; ++j) {
        const int first = m.colStart[j - 1];
        const int end = m.colStart[j];  // not yet rewritten
        m.colStart[j - 1] = w;
        int r = first;
        while (r < end) {
            const int row = m.rowIndex[r - 1];
            bool value = false;
            while (r < end && m.rowIndex[r - 1] == row) {
                value = value || m.values[r - 1];
                ++r;
            }
            if (value) {
                m.values[w - 1] = true;
                m.rowIndex[w - 1] = row;
                ++w;
            }
        }
    }
    m.colStart[n] = w;
}

}  // namespace

int sparse_locBsearch(const coder::array<int, 1>& rowIndex, int row, int a, int b, bool& found)
{
    found = false;
    // An empty column has a == b and yields the position before it, with found left false.
    if (a >= b) return a == b ? a - 1 : 0;
    if (row < rowIndex[a - 1]) return a - 1;
    int lo = a;
    int hi = b;
    while (hi > lo + 1) {
        // Midpoint without forming lo + hi, which could overflow; the last term restores the half
        // lost twice when both are odd: 3 and 5 give 1 + 2 + 1 = 4.
        const int mid = (lo >> 1) + (hi >> 1) + ((lo & hi) & 1);
        if (row < rowIndex[mid - 1]) {
            hi = mid;
        } else {
            // Moving lo on equality as well keeps its row at most the wanted one, so among equal
            // rows the search ends on the last.
            lo = mid;
        }
    }
    found = rowIndex[lo - 1] == row;
    return lo;
}

void sparse::allocateEmpty(int cols, int room, sparse& out)
{
    const int cap = std::max(room, 1);
    out.values.set_size(cap);
    std::fill(out.values.begin(), out.values.end(), false);
    out.colStart.set_size(cols + 1);
    std::fill(out.colStart.begin(), out.colStart.end(), 0);
    out.colStart[0] = 1;
    out.rowIndex.set_size(cap);
    std::fill(out.rowIndex.begin(), out.rowIndex.end(), 0);
    // With starts of 1, 0, 0, ... no column has entries to read, so the compaction only rewrites
    // every start to 1, the form in which nnz() gives 0.
    out.fillIn();
}

void sparse::fillIn()
{
    compactColumns(*this);
}

void b_sparse::fillIn()
{
    compactColumns(*this);
}

void sparse::leadingColumns(int cols, sparse& out) const
{
    const int count = colStart[cols] - colStart[0];
    allocateEmpty(cols, count, out);
    // The starts are already all 1 here, which is a complete empty matrix.
    if (count == 0) return;
    int w = 0;
    for (int j = 1; j <= cols; ++j) {
        for (int p = colStart[j - 1]; p < colStart[j]; ++p) {
            out.values[w] = values[p - 1];
            out.rowIndex[w] = rowIndex[p - 1];
            ++w;
        }
        out.colStart[j] = w + 1;
    }
}

namespace {

// Builds out(k, j) = A(source(k), j) for k = 1 .. order, column by column, with
// output rows ascending; `source` returns 0 for a row that names nothing.
template <class SourceRow>
void gatherRows(const sparse& a, int order, SourceRow source, sparse& out)
{
    // The same walk runs twice, first to count the matches and then to store them, so the arrays
    // get their exact room before anything is written. Each pass makes up to order * order
    // searches.
    auto visit = [&](auto emit) {
        for (int j = 1; j <= order; ++j) {
            for (int k = 1; k <= order; ++k) {
                const int row = source(k);
                if (row < 1 || row > order) continue;
                bool found = false;
                const int pos = sparse_locBsearch(a.rowIndex, row, a.colStart[j - 1], a.colStart[j], found);
                if (found) emit(j, k, a.values[pos - 1]);
            }
        }
    };
    int count = 0;
    visit([&](int, int, bool) { ++count; });
    const int cap = std::max(count, 1);
    out.values.set_size(cap);
    out.rowIndex.set_size(cap);
    out.colStart.set_size(order + 1);
    std::fill(out.colStart.begin(), out.colStart.end(), 0);
    out.colStart[0] = 1;
    int w = 0;
    // Next start still to be written. Columns without matches are closed late: if the first match
    // lies in column 3, the starts of columns 2 and 3 are both set to 1 just before it is stored.
    int column = 1;
    visit([&](int j, int k, bool value) {
        while (column < j) out.colStart[column++] = w + 1;
        out.values[w] = value;
        out.rowIndex[w] = k;
        ++w;
    });
    while (column <= order) out.colStart[column++] = w + 1;
    // The one element of room lies past nnz; it is only given defined contents.
    if (count == 0) {
        out.values[0] = false;
        out.rowIndex[0] = 1;
    }
}

}  // namespace

void sparse::reverseRows(int order, sparse& out) const
{
    // Output row 1 reads row order, and output row order reads row 1.
    gatherRows(*this, order, [order](int k) { return order + 1 - k; }, out);
}

void sparse::selectRows(int order, const coder::array<double, 1>& rows, sparse& out) const
{
    gatherRows(*this, order,
               [&rows](int k) {
                   // The upper bound keeps the conversion to int within range. A value of 3.7
                   // selects row 3, 0.9 selects nothing and leaves that output row empty, and a
                   // row listed twice appears twice.
                   const double r = rows[k - 1];
                   // Truncation toward zero; a row outside 1 .. order (or NaN) names nothing.
                   return (r >= 1.0 && r < 2147483647.0) ? static_cast<int>(r) : 0;
               },
               out);
}

namespace {

template <class Keep>
void keepEntries(const sparse& a, int order, Keep keep, sparse& out)
{
    // The input's entry count bounds what can be kept, so one pass is enough; the room may end up
    // larger than nnz.
    const int cap = std::max(a.nnz(), 1);
    out.values.set_size(cap);
    out.rowIndex.set_size(cap);
    out.colStart.set_size(order + 1);
    out.colStart[0] = 1;
    int w = 0;
    for (int j = 1; j <= order; ++j) {
        for (int p = a.colStart[j - 1]; p < a.colStart[j]; ++p) {
            const int row = a.rowIndex[p - 1];
            if (keep(row, j)) {
                out.values[w] = a.values[p - 1];
                out.rowIndex[w] = row;
                ++w;
            }
        }
        out.colStart[j] = w + 1;
    }
}

}  // namespace

void sparse::strictLower(int order, sparse& out) const
{
    keepEntries(*this, order, [](int row, int col) { return row > col; }, out);
}

void sparse::strictUpper(int order, sparse& out) const
{
    // Rows ascend within a column, so every kept entry precedes the first one
    // at or below the diagonal.
    keepEntries(*this, order, [](int row, int col) { return row < col; }, out);
}

void sparse::b_not(sparse& out) const
{
    // An empty input gives k = 1, a single true entry; an input with its one entry gives k = 0 and
    // an empty result. Only the presence of an entry counts, not its value, so the input must be
    // free of stored false values.
    const int k = 1 - nnz();
    const int cap = std::max(k, 1);
    out.values.set_size(cap);
    out.rowIndex.set_size(cap);
    for (int i = 0; i < cap; ++i) {
        out.values[i] = i < k;
        out.rowIndex[i] = 0;
    }
    out.colStart.set_size(2);
    out.colStart[0] = 1;
    if (colStart[1] == colStart[0]) {
        out.rowIndex[0] = 1;
        out.colStart[1] = 2;
    } else {
        out.colStart[1] = 1;
    }
}

void b_sparse::ctranspose(b_sparse& out) const
{
    const int m = rowCount;
    const int n = colCount;
    out.rowCount = n;
    out.colCount = m;
    const int count = colStart.numel() > 0 ? nnz() : 0;  // an unfilled matrix transposes to an empty one
    const int cap = std::max(count, 1);
    out.values.set_size(cap);
    std::fill(out.values.begin(), out.values.end(), false);
    out.colStart.set_size(m + 1);
    std::fill(out.colStart.begin(), out.colStart.end(), 1);
    out.rowIndex.set_size(cap);
    std::fill(out.rowIndex.begin(), out.rowIndex.end(), 0);
    // Leaves a valid empty matrix for the early return below.
    out.fillIn();
    if (m == 0 || n == 0 || count == 0) return;

    std::fill(out.colStart.begin(), out.colStart.end(), 0);
    // Row r is counted at index r, one past the slot of its own start, so that the running sum
    // turns counts into starts: rows 1, 3, 3 with m = 3 give 1, 1, 0, 2 and then 1, 2, 2, 4.
    for (int p = 0; p < count; ++p) ++out.colStart[rowIndex[p]];
    out.colStart[0] = 1;
    for (int i = 1; i <= m; ++i) out.colStart[i] += out.colStart[i - 1];

    // Entries already placed in each output column. Since the input columns are visited in
    // ascending order, the rows of every output column ascend without sorting.
    coder::array<int, 1> fill;
    fill.set_size(m);
    std::fill(fill.begin(), fill.end(), 0);
    for (int j = 1; j <= n; ++j) {
        for (int p = colStart[j - 1]; p < colStart[j]; ++p) {
            const int r = rowIndex[p - 1];
            const int pos = out.colStart[r - 1] + fill[r - 1];
            out.values[pos - 1] = values[p - 1];
            out.rowIndex[pos - 1] = j;
            ++fill[r - 1];
        }
    }
}

}  // namespace ZD
