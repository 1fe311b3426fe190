/*
 * Checks column sums, row sums and the listing of stored positions for logical matrices in
 * compressed-column form. The build helper turns (row, column) pairs into that storage, the
 * functions under test fill a result struct or two index arrays, and the leading entries are
 * compared with hand-worked lists. The structs are local, so the called templates reach them
 * through their member names, which must stay as they are.
 */
#include "baseband/numeric/sparse_find.h"
#include "baseband/numeric/sparse_sums.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using ZD::coder::array;

// The field layout of the logical input and the two double results.
struct LogicalSparse {
    array<bool, 1> values;
    array<int, 1> colStart;
    // Starts and row numbers are 1-based: column c owns the entries colStart[c - 1] up to, but not
    // including, colStart[c]. The final start is the number of entries plus one.
    array<int, 1> rowIndex;
    int rowCount = 0;
    int colCount = 0;
};
struct SparseRow {
    array<double, 1> values;
    array<int, 1> colStart;
    array<int, 1> rowIndex;
    int colCount = 0;
};
struct SparseColumn {
    array<double, 1> values;
    array<int, 1> colStart;
    array<int, 1> rowIndex;
    int rowCount = 0;
};

// Builds a compressed-column matrix from 1-based (row, column) pairs in column order.
LogicalSparse build(int rows, int columns, const std::vector<std::pair<int, int>>& entries)
{
    LogicalSparse s;
    s.rowCount = rows;
    s.colCount = columns;
    const int n = static_cast<int>(entries.size());
    // An empty matrix still gets one slot, which is left unfilled here, so the entry count has to
    // be taken from colStart and not from the length of values.
    s.values.set_size(std::max(n, 1));
    s.rowIndex.set_size(std::max(n, 1));
    s.colStart.set_size(columns + 1);
    int k = 0;
    for (int c = 1; c <= columns; ++c) {
        // Written before the column's entries are added, so an empty column repeats the next
        // start. The pairs (1, 1), (3, 1), (2, 3) in four columns give {1, 3, 3, 4, 4}. Rows
        // within a column keep the order in which they were passed.
        s.colStart[c - 1] = k + 1;
        for (const auto& [r, col] : entries) {
            if (col == c) {
                s.values[k] = true;
                s.rowIndex[k] = r;
                ++k;
            }
        }
    }
    s.colStart[columns] = k + 1;
    return s;
}

// Only the first n elements are taken, because an array may have more slots than entries in use.
std::vector<int> ints(const array<int, 1>& a, int n) { return std::vector<int>(a.begin(), a.begin() + n); }
std::vector<double> doubles(const array<double, 1>& a, int n) { return std::vector<double>(a.begin(), a.begin() + n); }

TEST(SparseSums, ColumnSumsOfALogicalMatrix)
{
    const LogicalSparse x = build(3, 4, {{1, 1}, {3, 1}, {2, 3}});
    SparseRow y;
    ZD::detail::sparse_column_sums(x, y);
    EXPECT_EQ(y.colCount, 4);
    // Column 1 sums to 2 and column 3 to 1, while the empty columns 2 and 4 store nothing and
    // repeat a start. The third slot of values is therefore spare, and the checks below read only
    // two.
    EXPECT_EQ(ints(y.colStart, 5), (std::vector<int>{1, 2, 2, 3, 3}));
    EXPECT_EQ(y.values.numel(), 3);  // min(nnz = 3, 4 columns)
    EXPECT_EQ(doubles(y.values, 2), (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(ints(y.rowIndex, 2), (std::vector<int>{1, 1}));
}

TEST(SparseSums, RowSumsByBothStrategiesGiveTheSameEntries)
{
    const LogicalSparse dense_case = build(3, 4, {{1, 1}, {3, 1}, {2, 3}});  // nnz = rows: dense strategy
    SparseColumn y;
    ZD::detail::sparse_row_sums(dense_case, y);
    EXPECT_EQ(y.rowCount, 3);
    EXPECT_EQ(ints(y.colStart, 2), (std::vector<int>{1, 4}));
    EXPECT_EQ(doubles(y.values, 3), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(ints(y.rowIndex, 3), (std::vector<int>{1, 2, 3}));

    // 10 x 2 with 4 entries: the sorting strategy.
    const LogicalSparse sorted_case = build(10, 2, {{7, 1}, {2, 1}, {7, 2}, {9, 2}});
    // Row 7 is stored in both columns, so its sum is 2. The rows arrive as 7, 2, 7, 9 and must
    // leave ascending, without repeats.
    ZD::detail::sparse_row_sums(sorted_case, y);
    EXPECT_EQ(ints(y.colStart, 2), (std::vector<int>{1, 4}));
    EXPECT_EQ(doubles(y.values, 3), (std::vector<double>{1, 2, 1}));
    EXPECT_EQ(ints(y.rowIndex, 3), (std::vector<int>{2, 7, 9}));
}

TEST(SparseSums, EmptyMatricesGivePlaceholders)
{
    const LogicalSparse none = build(3, 2, {});
    SparseRow columns;
    ZD::detail::sparse_column_sums(none, columns);
    // Equal starts mean that no entry is stored; the single element of values is a placeholder.
    EXPECT_EQ(ints(columns.colStart, 3), (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(columns.values.numel(), 1);
    SparseColumn rows;
    ZD::detail::sparse_row_sums(none, rows);
    EXPECT_EQ(ints(rows.colStart, 2), (std::vector<int>{1, 1}));
    ASSERT_EQ(rows.values.numel(), 1);
    EXPECT_EQ(rows.rowIndex[0], 1);

    const LogicalSparse no_rows = build(0, 3, {});
    ZD::detail::sparse_column_sums(no_rows, columns);
    EXPECT_EQ(columns.colCount, 3);
    EXPECT_EQ(ints(columns.colStart, 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(columns.values[0], 0.0);
}

TEST(SparsePositions, RowsAndColumnsOfStoredEntriesSkipEmptyColumns)
{
    const LogicalSparse x = build(4, 5, {{2, 1}, {1, 3}, {4, 3}, {3, 5}});
    array<int, 1> i, j;
    ZD::detail::sparse_find(x, i, j);
    EXPECT_EQ(ints(i, 4), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(ints(j, 4), (std::vector<int>{1, 3, 3, 5}));
    const LogicalSparse none = build(4, 5, {});
    ZD::detail::sparse_find(none, i, j);
    // In contrast to the sums, an empty matrix gives arrays of length zero here, although its own
    // storage has one slot.
    EXPECT_EQ(i.numel(), 0);
    EXPECT_EQ(j.numel(), 0);
}

}  // namespace
