// Column and row sums of a logical compressed-column sparse matrix into a
// double sparse row (1 x columns) or column (rows x 1). The matrix classes live
// with the code that builds them; any class with the fields used here
// (values, colStart, rowIndex 1-based, rowCount, colCount) can be summed, and the
// named sum overloads forward to these templates.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/introsort.h"

#include <algorithm>
#include <vector>

namespace ZD::detail {

template <typename Out>
void sparse_placeholder(Out& y)
{
    y.values.set_size(1);
    y.rowIndex.set_size(1);
    y.values[0] = 0.0;
    y.rowIndex[0] = 1;
}

// Column sums: stored entry per column with a non-zero sum, all in row 1.
template <typename In, typename Out>
void sparse_column_sums(const In& x, Out& y)
{
    const int columns = x.colCount;
    if (x.rowCount == 0 || columns <= 0) {
        const int kept = std::max(columns, 0);
        y.colCount = kept;
        y.colStart.set_size(kept + 1);
        for (int c = 0; c <= kept; ++c) y.colStart[c] = 1;
        sparse_placeholder(y);
        return;
    }
    const int nnz = x.colStart[columns] - 1;
    y.colCount = columns;
    const int room = std::max(1, std::min(nnz, columns));
    y.values.set_size(room);
    y.rowIndex.set_size(room);
    y.colStart.set_size(columns + 1);
    y.colStart[0] = 1;
    int appended = 0;
    for (int c = 0; c < columns; ++c) {
        const int first = x.colStart[c], end = x.colStart[c + 1];
        if (end > first) {
            double s = 0.0;
            for (int p = first; p < end; ++p) s += x.values[p - 1] ? 1.0 : 0.0;
            if (s != 0.0) y.values[appended++] = s;
        }
        y.colStart[c + 1] = appended + 1;
    }
    for (int k = 0; k < appended; ++k) y.rowIndex[k] = 1;
    if (appended == 0) sparse_placeholder(y);
}

// Row sums: one stored entry per row with at least one true element.
template <typename In, typename Out>
void sparse_row_sums(const In& x, Out& y)
{
    const int rows = x.rowCount;
    const int columns = x.colCount;
    y.colStart.set_size(2);
    y.colStart[0] = 1;
    if (rows <= 0 || columns == 0) {
        y.rowCount = std::max(rows, 0);
        y.colStart[1] = 1;
        sparse_placeholder(y);
        return;
    }
    const int nnz = x.colStart[columns] - 1;
    y.rowCount = rows;
    int count = 0;
    if (nnz < rows && columns + 1 < rows) {
        // Few entries: order them by row and add up each run of one row.
        OneKeyOrder by_row;
        by_row.a.set_size(nnz);
        coder::array<int, 1> order;
        order.set_size(nnz);
        for (int k = 0; k < nnz; ++k) {
            by_row.a[k] = x.rowIndex[k];
            order[k] = k + 1;
        }
        coder::internal::introsort(order, nnz, by_row);
        y.values.set_size(std::max(nnz, 1));
        y.rowIndex.set_size(std::max(nnz, 1));
        for (int k = 0; k < nnz;) {
            const int row = by_row.a[order[k] - 1];
            double s = x.values[order[k] - 1] ? 1.0 : 0.0;
            int q = k + 1;
            for (; q < nnz && by_row.a[order[q] - 1] == row; ++q) s += x.values[order[q] - 1] ? 1.0 : 0.0;
            if (s != 0.0) {
                y.values[count] = s;
                y.rowIndex[count] = row;
                ++count;
            }
            k = q;
        }
    } else {
        std::vector<double> work(static_cast<std::size_t>(rows), 0.0);
        for (int p = 0; p < nnz; ++p) {
            work[static_cast<std::size_t>(x.rowIndex[p] - 1)] += x.values[p] ? 1.0 : 0.0;
        }
        for (double w : work) count += w != 0.0 ? 1 : 0;
        y.values.set_size(std::max(count, 1));
        y.rowIndex.set_size(std::max(count, 1));
        int w = 0;
        for (int r = 0; r < rows; ++r) {
            if (work[static_cast<std::size_t>(r)] != 0.0) {
                y.values[w] = work[static_cast<std::size_t>(r)];
                y.rowIndex[w] = r + 1;
                ++w;
            }
        }
    }
    y.colStart[1] = count + 1;
    if (count == 0) sparse_placeholder(y);
}

}  // namespace ZD::detail
