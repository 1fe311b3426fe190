// Sparse matrix housekeeping and operations, the triangularity test, the
// column-list form, dense conversion and the GF(2) factorisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "baseband/fec/ldpc/ldpc_encoder_config.h"
#include "baseband/fec/ldpc/ldpc_sparse.h"
#include "tests/baseband/fec/ldpc_sparse_from_ones.h"

namespace {

using ldpc_test::fromOnes;
using ldpc_test::Ones;
using ZD::ldpcEncoderConfig;
using ZD::sparse;

// Stored true entries of a matrix, as (row, column) pairs in column order.
Ones onesOf(const sparse& s)
{
    Ones ones;
    // The column starts bound the walk, so leftovers in the spare room of a matrix are not
    // reported.
    for (int j = 1; j < s.colStart.numel(); ++j)
        for (int p = s.colStart[j - 1]; p < s.colStart[j]; ++p)
            if (s.values[p - 1]) ones.push_back({s.rowIndex[p - 1], j});
    return ones;
}

Ones identity(int m)
{
    Ones ones;
    for (int i = 1; i <= m; ++i) ones.push_back({i, i});
    return ones;
}

// Dense rows (row-major text rows of 0/1) to ones.
Ones fromRows(const std::vector<std::vector<int>>& rows)
{
    Ones ones;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c]) ones.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1});
    // The ones are gathered row by row but must be in column order, as onesOf returns them. The
    // rows {0, 1} and {1, 0} give (1, 2), (2, 1), which sorting turns into (2, 1), (1, 2).
    std::sort(ones.begin(), ones.end(), ldpc_test::columnOrder);
    return ones;
}

TEST(LdpcSparse, LocBsearchWithinOneColumn)
{
    coder::array<int, 1> rows;
    rows.set_size(8);
    const int data[8] = {7, 8, 1, 2, 5, 9, 5, 5};  // the column under test sits at positions 4 .. 6
    std::copy(data, data + 8, rows.begin());
    struct Case {
        int row, a, b, position;
        bool found;
    };
    // The search covers positions a up to but not including b. A hit returns its position; a miss
    // returns the last position with a smaller row, or a - 1 if there is none. In 4 to 7 the rows
    // are 2, 5, 9, so row 6 gives 5 and row 1 gives 3. Position 3 does hold a 1, but it lies
    // outside the range and must not count as found. An empty range also gives a - 1, while the
    // reversed range 5, 4 gives 0.
    const Case cases[] = {
        {5, 4, 7, 5, true}, {6, 4, 7, 5, false}, {1, 4, 7, 3, false}, {10, 4, 7, 6, false},
        {2, 4, 7, 4, true}, {9, 4, 7, 6, true},  {3, 4, 4, 3, false}, {3, 5, 4, 0, false},
        {5, 7, 9, 8, true},  // two equal rows: the later one
    };
    for (const Case& c : cases) {
        // Starting from the opposite answer means the check passes only if the function writes
        // found itself.
        bool found = !c.found;
        EXPECT_EQ(ZD::sparse_locBsearch(rows, c.row, c.a, c.b, found), c.position) << c.row << " in " << c.a << ".." << c.b;
        EXPECT_EQ(found, c.found) << c.row;
    }
}

TEST(LdpcSparse, AllocationGivesAtLeastOneSlot)
{
    // A room of zero or less still gets one slot. The column starts are all 1, so the matrix
    // counts as empty however many slots it has.
    for (int room : {0, -5, 1, 7}) {
        sparse s;
        sparse::allocateEmpty(3, room, s);
        EXPECT_EQ(s.values.numel(), std::max(room, 1));
        EXPECT_EQ(s.rowIndex.numel(), std::max(room, 1));
        ASSERT_EQ(s.colStart.numel(), 4);
        for (int v : s.colStart) EXPECT_EQ(v, 1);
        for (bool v : s.values) EXPECT_FALSE(v);
    }
}

TEST(LdpcSparse, FillInMergesRunsAndDropsFalseEntries)
{
    struct Case {
        std::vector<bool> firstColumnValues;  // rows 3, 3, 5
        Ones expected;
    };
    // Rows 3 and 3 form a run that survives as a single one if either value is true. A run with no
    // true value disappears, and the entry of column 2 moves forward into the gap.
    const Case cases[] = {
        {{true, false, false}, {{3, 1}, {2, 2}}},
        {{false, true, false}, {{3, 1}, {2, 2}}},
        {{false, false, true}, {{5, 1}, {2, 2}}},
        {{false, false, false}, {{2, 2}}},
    };
    for (const Case& c : cases) {
        sparse s;
        sparse::allocateEmpty(2, 4, s);
        const int rows[4] = {3, 3, 5, 2};
        for (int i = 0; i < 4; ++i) {
            s.rowIndex[i] = rows[i];
            s.values[i] = i < 3 ? static_cast<bool>(c.firstColumnValues[static_cast<std::size_t>(i)]) : true;
        }
        // allocateEmpty left colStart[0] at 1, so column 1 now owns positions 1 to 3 and column 2
        // owns position 4. These starts must be set before fillIn, which works column by column.
        s.colStart[1] = 4;
        s.colStart[2] = 5;
        s.fillIn();
        EXPECT_EQ(onesOf(s), c.expected);
        EXPECT_EQ(s.nnz(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(s.values.numel(), 4);  // the room stays
    }
}

TEST(LdpcSparse, RowReversalAndSelection)
{
    const int m = 4;
    const sparse eye = fromOnes(m, identity(m));
    sparse reversed;
    // Row i moves to row m + 1 - i, so the diagonal becomes the antidiagonal.
    eye.reverseRows(m, reversed);
    EXPECT_EQ(onesOf(reversed), (Ones{{4, 1}, {3, 2}, {2, 3}, {1, 4}}));

    const sparse a = fromOnes(m, {{1, 1}, {3, 1}, {2, 2}, {4, 3}, {1, 4}, {2, 4}});
    coder::array<double, 1> p;
    p.set_size(m);
    const double backwards[4] = {4, 3, 2, 1};
    std::copy(backwards, backwards + 4, p.begin());
    sparse viaSelection;
    sparse viaReversal;
    // Row i of the result is row p[i] of the input, so the order 4, 3, 2, 1 must agree with
    // reverseRows.
    a.selectRows(m, p, viaSelection);
    a.reverseRows(m, viaReversal);
    EXPECT_EQ(onesOf(viaSelection), onesOf(viaReversal));

    // 2.9 names row 2; 0 and 7 name nothing; a row named twice is copied twice.
    const double odd[4] = {2.9, 0, 7, 2};
    std::copy(odd, odd + 4, p.begin());
    sparse picked;
    a.selectRows(m, p, picked);
    // Row 2 of a has ones in columns 2 and 4. Positions 1 and 4 of the selection both name it, so
    // rows 1 and 4 of the result are copies of it and rows 2 and 3 stay empty.
    EXPECT_EQ(onesOf(picked), (Ones{{1, 2}, {4, 2}, {1, 4}, {4, 4}}));

    const sparse empty = fromOnes(m, {});
    // picked still holds the previous result, so this also requires the output to be reset. The
    // single slot of an empty result holds false and row 1.
    empty.reverseRows(m, picked);
    ASSERT_EQ(picked.values.numel(), 1);
    EXPECT_FALSE(picked.values[0]);
    EXPECT_EQ(picked.rowIndex[0], 1);
}

TEST(LdpcSparse, StrictTriangularPartsAndLeadingColumns)
{
    const int m = 4;
    const sparse full = fromOnes(m, {{1, 1}, {2, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 3}, {2, 4}, {4, 4}});
    sparse part;
    // Strict means without the diagonal: (1, 1), (2, 2), (3, 3) and (4, 4) appear in neither part.
    full.strictLower(m, part);
    EXPECT_EQ(onesOf(part), (Ones{{2, 1}, {4, 1}}));
    EXPECT_EQ(part.values.numel(), 8);  // room of the input's entry count
    // The same output object is used again, so entries of the lower part must not remain.
    full.strictUpper(m, part);
    EXPECT_EQ(onesOf(part), (Ones{{1, 2}, {2, 4}}));
    fromOnes(m, identity(m)).strictLower(m, part);
    EXPECT_EQ(part.nnz(), 0);

    sparse lead;
    full.leadingColumns(2, lead);
    EXPECT_EQ(onesOf(lead), (Ones{{1, 1}, {2, 1}, {4, 1}, {1, 2}, {2, 2}}));
    // Unlike the strict parts, leadingColumns sizes its room to the entries it keeps, five here.
    // If the leading columns are empty it keeps the minimum of one slot, and the last column start
    // is 1.
    EXPECT_EQ(lead.values.numel(), 5);
    fromOnes(m, {{1, 3}}).leadingColumns(2, lead);
    EXPECT_EQ(lead.values.numel(), 1);
    EXPECT_EQ(lead.colStart.numel(), 3);
    EXPECT_EQ(lead.colStart[2], 1);
}

TEST(LdpcSparse, NegationOfOneByOne)
{
    sparse out;
    // In a one by one matrix, negation turns the absent entry into a stored one and the stored one
    // into an empty matrix that keeps a single slot.
    fromOnes(1, {}).b_not(out);
    EXPECT_EQ(onesOf(out), (Ones{{1, 1}}));
    fromOnes(1, {{1, 1}}).b_not(out);
    EXPECT_EQ(out.nnz(), 0);
    EXPECT_EQ(out.values.numel(), 1);
}

TEST(LdpcSparse, TransposeTwiceGivesTheInputBack)
{
    ZD::b_sparse a;
    const sparse s = fromOnes(3, {{1, 1}, {4, 1}, {2, 2}, {4, 2}, {1, 3}, {3, 3}});
    a.values = s.values;
    a.colStart = s.colStart;
    a.rowIndex = s.rowIndex;
    // sparse brings no row count along, so it is set by hand. It has to be 4, the highest row in
    // use, because it becomes the column count of the transpose.
    a.rowCount = 4;
    a.colCount = 3;
    ZD::b_sparse t;
    a.ctranspose(t);
    EXPECT_EQ(t.rowCount, 3);
    EXPECT_EQ(t.colCount, 4);
    std::vector<int> tRows(t.rowIndex.begin(), t.rowIndex.end());
    // The columns of the transpose are the rows of a: row 1 has columns 1 and 3, row 2 has 2, row
    // 3 has 3, and row 4 has 1 and 2.
    EXPECT_EQ(tRows, (std::vector<int>{1, 3, 2, 3, 1, 2}));
    ZD::b_sparse back;
    t.ctranspose(back);
    EXPECT_EQ(std::vector<int>(back.rowIndex.begin(), back.rowIndex.end()),
              std::vector<int>(a.rowIndex.begin(), a.rowIndex.end()));
    EXPECT_EQ(std::vector<int>(back.colStart.begin(), back.colStart.end()),
              std::vector<int>(a.colStart.begin(), a.colStart.end()));

    // A matrix with no rows has a transpose with no columns, whose colStart shrinks to its single
    // closing element. t is not empty before the call, so its old starts must go.
    ZD::b_sparse noRows;
    noRows.rowCount = 0;
    noRows.colCount = 2;
    noRows.colStart.set_size(3);
    for (int& v : noRows.colStart) v = 1;
    noRows.values.set_size(1);
    noRows.rowIndex.set_size(1);
    noRows.ctranspose(t);
    EXPECT_EQ(t.colStart.numel(), 1);
    EXPECT_EQ(t.rowCount, 2);
    EXPECT_EQ(t.colCount, 0);
}

TEST(LdpcEncoderConfig, TriangularityTest)
{
    struct Case {
        const char* name;
        Ones ones;
        double expected;
    };
    // 1 stands for lower, -1 for upper and 0 for neither. The identity fits both and is reported
    // as lower. A gap in the diagonal gives 0 even if all entries lie on or below it.
    const Case cases[] = {
        {"identity", identity(4), 1.0},
        {"lower", fromRows({{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}}), 1.0},
        {"upper", fromRows({{1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}}), -1.0},
        {"both sides", fromRows({{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}}), 0.0},
        {"missing diagonal", fromRows({{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}}), 0.0},
        {"empty", {}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ldpcEncoderConfig::fullDiagonalTriangularity(fromOnes(4, c.ones), 4), c.expected) << c.name;
    }
    // A stored diagonal entry counts whatever its value.
    sparse s = fromOnes(4, identity(4));
    // The third stored value is the entry (3, 3). The test looks at positions only, unlike
    // factorizeGF2, which skips stored false entries.
    s.values[2] = false;
    EXPECT_EQ(ldpcEncoderConfig::fullDiagonalTriangularity(s, 4), 1.0);
}

TEST(LdpcEncoderConfig, ColumnLists)
{
    coder::array<int, 1> rows;
    coder::array<int, 1> starts;
    coder::array<int, 1> sums;
    // The lists are zero-based while the matrix is one-based: rows 2 and 5 of column 1 become 1
    // and 4. Column 3 is empty, so its start 3 is also the start of column 4 and only its sum of 0
    // tells them apart.
    ldpcEncoderConfig::toColumnLists(fromOnes(4, {{2, 1}, {5, 1}, {1, 2}, {3, 4}}), 4, rows, starts, sums);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{1, 4, 0, 2}));
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.end()), (std::vector<int>{0, 2, 3, 3}));
    EXPECT_EQ(std::vector<int>(sums.begin(), sums.end()), (std::vector<int>{2, 1, 0, 1}));

    ldpcEncoderConfig::toColumnLists(fromOnes(3, {}), 3, rows, starts, sums);
    // With no ones the row list still has one element, 0. The zero sums show that it belongs to no
    // column.
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), std::vector<int>{0});
    EXPECT_EQ(std::vector<int>(sums.begin(), sums.end()), (std::vector<int>{0, 0, 0}));

    // A strict part keeps leftovers in its room; only the stored entries are listed.
    sparse part;
    // Four ones go in and only (2, 1) lies below the diagonal, so three slots of the room are
    // unused and must not reach the list.
    fromOnes(3, {{1, 1}, {2, 1}, {2, 2}, {1, 3}}).strictLower(3, part);
    ldpcEncoderConfig::toColumnLists(part, 3, rows, starts, sums);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), std::vector<int>{1});
}

TEST(LdpcEncoderConfig, DenseToSparse)
{
    const int m = 3;
    coder::array<bool, 1> dense;
    dense.set_size(m * m + 2);
    std::fill(dense.begin(), dense.end(), false);
    dense[m * m] = true;  // beyond the matrix: ignored
    // The output starts as an identity, so the conversion has to clear old entries as well as
    // write new ones.
    sparse out = fromOnes(m, {{1, 1}, {2, 2}, {3, 3}});
    ZD::denseToSparse(dense, m, out);
    EXPECT_EQ(out.nnz(), 0);
    ASSERT_EQ(out.rowIndex.numel(), 1);
    EXPECT_EQ(out.rowIndex[0], 1);
    EXPECT_FALSE(out.values[0]);

    // The dense form is column by column: index 1 * 3 + 2 = 5 is row 3 of column 2. The starts 1,
    // 1, 2, 2 then give that column the only entry.
    dense[1 * m + 2] = true;  // row 3, column 2
    ZD::denseToSparse(dense, m, out);
    EXPECT_EQ(onesOf(out), (Ones{{3, 2}}));
    EXPECT_EQ(std::vector<int>(out.colStart.begin(), out.colStart.end()), (std::vector<int>{1, 1, 2, 2}));
}

// An input matrix and what factorizeGF2 must leave behind, also when it fails. rowOrder lists
// one-based rows in the order in which they served as pivots, followed by those not yet used.
struct FactorCase {
    const char* name;
    std::vector<std::vector<int>> a;
    bool ok;
    std::vector<double> rowOrder;
    std::vector<std::vector<int>> lower;
    std::vector<std::vector<int>> upper;
};

TEST(LdpcEncoderConfig, GF2Factorisation)
{
    const std::vector<std::vector<int>> eye = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const std::vector<std::vector<int>> unitLower = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 1}};
    const std::vector<std::vector<int>> unitUpper = {{1, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}};
    const std::vector<std::vector<int>> zeroFirst = {{0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}};
    // Rows stay in their input positions in both factors, and only rowOrder records the pivoting.
    // In the worked example rows 2, 1, 4, 3 of the upper factor read 1100, 0110, 0011, 0001, which
    // is triangular. Row 3 of the lower factor adds rows 1, 2 and 3 of the upper: 0110 + 1100 +
    // 0001 = 1011, the input row.
    const FactorCase cases[] = {
        {"worked example",
         {{0, 1, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}, {0, 0, 1, 1}},
         true,
         {2, 1, 4, 3},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}},
         {{0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}}},
        {"identity", eye, true, {1, 2, 3, 4}, eye, eye},
        {"unit lower", unitLower, true, {1, 2, 3, 4}, unitLower, eye},
        {"unit upper", unitUpper, true, {1, 2, 3, 4}, eye, unitUpper},
        {"first column zero", zeroFirst, false, {1, 2, 3, 4}, eye, zeroFirst},
        {"fails after one pivot",
         {{0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 1, 1}},
         false,
         {3, 1, 2, 4},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}},
         {{0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}}},
    };
    for (const FactorCase& c : cases) {
        sparse l;
        sparse u;
        coder::array<double, 1> order;
        // On failure the outputs show the state reached. In the last case row 3 is the pivot of
        // column 1 and is added to row 4, then column 2 has no one left. The unused rows keep
        // their order, giving 3, 1, 2, 4, where a plain swap would give 3, 2, 1, 4.
        const bool ok = ldpcEncoderConfig::factorizeGF2(fromOnes(4, fromRows(c.a)), 4, l, u, order);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(std::vector<double>(order.begin(), order.end()), c.rowOrder) << c.name;
        EXPECT_EQ(onesOf(l), fromRows(c.lower)) << c.name;
        EXPECT_EQ(onesOf(u), fromRows(c.upper)) << c.name;
    }
    // A stored false entry is no one.
    sparse withFalse = fromOnes(4, fromRows(eye));
    sparse l;
    sparse u;
    coder::array<double, 1> order;
    // This switches off the entry (2, 2), which leaves column 2 without a pivot, so the
    // factorisation must report failure.
    withFalse.values[1] = false;
    EXPECT_FALSE(ldpcEncoderConfig::factorizeGF2(withFalse, 4, l, u, order));
}

}  // namespace
