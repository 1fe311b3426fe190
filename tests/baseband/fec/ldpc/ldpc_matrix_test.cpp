// The parity-check matrices of the sixteen codes against the prototypes of the
// test data file, for both the encoder's builder and the decoder's expansion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "baseband/fec/ldpc/ldpc_parity_check.h"
#include "baseband/fec/ldpc/ldpc_prototypes.h"
#include "tests/baseband/fec/ldpc_reference_codes.h"

namespace {

using ldpc_test::ReferenceCode;
using ZD::b_sparse;
using ZD::sparse;
using ZD::wlan::internal::buildParityCheckMatrix;
using ZD::wlan::internal::findLdpcCode;
using ZD::wlan::internal::ldpcCode;

// Both the column argument and the returned rows are one-based. colStart holds one-based positions
// too, so entry p lies at rowIndex[p - 1].
std::vector<int> rowsOfColumn(const sparse& h, int column)
{
    std::vector<int> rows;
    for (int p = h.colStart[column - 1]; p < h.colStart[column]; ++p) rows.push_back(h.rowIndex[p - 1]);
    return rows;
}

// Every one of H, column by column, as the prototype defines it.
void expectMatchesPrototype(const ReferenceCode& ref, const coder::array<bool, 1>& values,
                            const coder::array<int, 1>& colStart, const coder::array<int, 1>& rowIndex)
{
    const int z = ref.z;
    // A failed ASSERT leaves only this helper, and the calling test goes on. The size is checked
    // first because the lines below read colStart up to index n.
    ASSERT_EQ(colStart.numel(), ref.n + 1);
    ASSERT_EQ(colStart[ref.n], ref.nonzeroBlocks() * z + 1);
    for (int c = 0; c < ref.nb; ++c) {
        for (int k = 0; k < z; ++k) {
            std::vector<int> expected;
            for (int r = 0; r < ref.mb; ++r) {
                const int p = ref.rows[r][c];
                // An entry p >= 0 puts the one of column k at row (k - p) mod z of its block; a
                // negative entry is an all-zero block and adds nothing. The inner + z is needed
                // because % keeps the sign: with z = 27, r = 1, k = 0 and p = 22, -22 becomes 5
                // and the one-based row is 27 + 5 + 1 = 33.
                if (p >= 0) expected.push_back(r * z + ((k - p) % z + z) % z + 1);
            }
            const int col = c * z + k;  // zero-based
            std::vector<int> actual;
            for (int p = colStart[col]; p < colStart[col + 1]; ++p) {
                ASSERT_TRUE(values[p - 1]);
                actual.push_back(rowIndex[p - 1]);
            }
            // expected is built with r ascending, so this also requires the stored rows of a
            // column to ascend.
            ASSERT_EQ(actual, expected) << ref.name() << " column " << col + 1;
        }
    }
}

class LdpcCodeMatrix : public ::testing::TestWithParam<int> {
protected:
    // The function-local static reads the data file on first use and keeps the codes for later
    // tests in the same process.
    static const std::vector<ReferenceCode>& codes()
    {
        static const std::vector<ReferenceCode> all = ldpc_test::readReferenceCodes();
        return all;
    }
    // The test parameter is a position in the reference list, not an index from findLdpcCode; at()
    // throws if the list is shorter.
    const ReferenceCode& ref() const { return codes().at(static_cast<std::size_t>(GetParam())); }
};

TEST_P(LdpcCodeMatrix, TableMatchesTheStandardsPrototype)
{
    const int index = findLdpcCode(ref().rate(), ref().n);
    ASSERT_GE(index, 0) << ref().name();
    const auto& code = ldpcCode(index);
    ASSERT_EQ(code.expansion, ref().z);
    ASSERT_EQ(code.blockRows, ref().mb);
    ASSERT_EQ(code.blockCols, ref().nb);
    // The table is stored column by column while the reference lists rows: with 12 block rows,
    // block (0, 1) is element 12.
    for (int c = 0; c < ref().nb; ++c)
        for (int r = 0; r < ref().mb; ++r)
            ASSERT_EQ(code.table[c * ref().mb + r], ref().rows[r][c]) << ref().name() << " block " << r << "," << c;
}

TEST_P(LdpcCodeMatrix, BuilderExpandsEveryBlockWithItsShift)
{
    sparse h;
    buildParityCheckMatrix(findLdpcCode(ref().rate(), ref().n), h);
    expectMatchesPrototype(ref(), h.values, h.colStart, h.rowIndex);
    EXPECT_EQ(h.values.numel(), ref().nonzeroBlocks() * ref().z);
    // Every check row is used and its weight is that of its block row.
    std::vector<int> rowWeight(static_cast<std::size_t>(ref().m()), 0);
    for (int p = 0; p < h.nnz(); ++p) ++rowWeight[h.rowIndex[p] - 1];
    for (int r = 0; r < ref().mb; ++r) {
        int blocks = 0;
        for (int p : ref().rows[r]) blocks += p >= 0 ? 1 : 0;
        // A nonzero block has a single one in each of its rows, so all z rows of a block row share
        // the same weight.
        for (int i = 0; i < ref().z; ++i) ASSERT_EQ(rowWeight[r * ref().z + i], blocks);
    }
}

TEST_P(LdpcCodeMatrix, DecoderExpansionEqualsTheBuilder)
{
    coder::array<double, 2> prototype;
    prototype.set_size(ref().mb, ref().nb);
    for (int c = 0; c < ref().nb; ++c)
        for (int r = 0; r < ref().mb; ++r) prototype.at(r, c) = ref().rows[r][c];
    b_sparse qc;
    ZD::ldpcQuasiCyclicMatrix(static_cast<double>(ref().n) / ref().nb, prototype, qc);
    EXPECT_EQ(qc.rowCount, ref().m());
    EXPECT_EQ(qc.colCount, ref().n);
    sparse h;
    buildParityCheckMatrix(findLdpcCode(ref().rate(), ref().n), h);
    // Equal sizes must be established before the loops, which index both matrices by the length of
    // h.
    ASSERT_EQ(qc.colStart.numel(), h.colStart.numel());
    for (int j = 0; j < h.colStart.numel(); ++j) ASSERT_EQ(qc.colStart[j], h.colStart[j]);
    ASSERT_EQ(qc.rowIndex.numel(), h.rowIndex.numel());
    for (int p = 0; p < h.rowIndex.numel(); ++p) {
        ASSERT_EQ(qc.rowIndex[p], h.rowIndex[p]);
        ASSERT_EQ(qc.values[p], h.values[p]);
    }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, LdpcCodeMatrix, ::testing::Range(0, 16));

TEST(LdpcMatrix, RateHalf648Landmarks)
{
    sparse h;
    ZD::wlan::internal::ldpcMatrix(h);
    // The last column start is one more than the number of ones: 2376 ones, or 88 blocks of 27.
    EXPECT_EQ(h.colStart[648], 2377);
    EXPECT_EQ(h.colStart[1], 13);
    EXPECT_EQ(rowsOfColumn(h, 1), (std::vector<int>{1, 33, 76, 107, 113, 139, 165, 204, 237, 260, 273, 322}));
    // Column 325 = 12 * 27 + 1 opens block column 12. Its rows 27 and 324 are the last of their
    // blocks, which means shift 1, and row 163 is the first of its block, shift 0. One column on,
    // the shift 1 in the top block wraps round to row 1.
    EXPECT_EQ(rowsOfColumn(h, 325), (std::vector<int>{27, 163, 324}));
    EXPECT_EQ(rowsOfColumn(h, 326).front(), 1);
    EXPECT_EQ(rowsOfColumn(h, 648), (std::vector<int>{297, 324}));
    EXPECT_EQ(h.colStart[647], 2375);
    // Block (1, 0) has shift 22: row 28 holds its one of that block in column 23.
    const auto col23 = rowsOfColumn(h, 23);
    EXPECT_NE(std::find(col23.begin(), col23.end(), 28), col23.end());
}

TEST(LdpcMatrix, Rate672HalfFirstColumn)
{
    sparse h;
    ZD::wlan::internal::d_ldpcMatrix(h);
    EXPECT_EQ(rowsOfColumn(h, 1), (std::vector<int>{3, 51, 176, 224}));
    EXPECT_EQ(h.colStart[672], 2185);
}

TEST(LdpcMatrix, CodeLookupMatchesRatesWithinTolerance)
{
    struct Case {
        double rate;
        double n;
        int expected;
    };
    // The tolerance is narrow: 0.5000001 is already refused. Rate and length must also fit
    // together, so 0.625 is found with 672 but not with 648, and a NaN rate gives -1 like any
    // other miss.
    const Case cases[] = {
        {0.5, 648, 0},          {2.0 / 3.0, 1944, 6},   {0.6666666666666666, 1296, 5},
        {5.0 / 6.0, 1944, 13},  {0.8333333333333333, 648, 11}, {0.8125, 672, 15},
        {0.625, 672, 14},       {0.75, 672, 10},        {0.6667, 1944, -1},
        {0.66, 1944, -1},       {0.5000001, 648, -1},   {0.5, 2000, -1},
        {0.625, 648, -1},       {0.8125, 1944, -1},     {std::nan(""), 648, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findLdpcCode(c.rate, c.n), c.expected) << c.rate << " " << c.n;
    }
}

TEST(LdpcQuasiCyclic, SmallPrototypes)
{
    struct Case {
        double shift;
        std::vector<int> rows;  // row of the one in columns 1 .. 5
    };
    // With shift 2, column 1 has its one at row (0 - 2) mod 5 + 1 = 4. A shift equal to the block
    // size is accepted and gives the identity, just as shift 0 does.
    const Case cases[] = {{2, {4, 5, 1, 2, 3}}, {0, {1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        coder::array<double, 2> prototype;
        prototype.set_size(1, 1);
        prototype[0] = c.shift;
        b_sparse h;
        ZD::ldpcQuasiCyclicMatrix(5.0, prototype, h);
        ASSERT_EQ(h.rowCount, 5);
        ASSERT_EQ(h.colCount, 5);
        for (int j = 0; j < 5; ++j) {
            ASSERT_EQ(h.colStart[j + 1] - h.colStart[j], 1);
            EXPECT_EQ(h.rowIndex[h.colStart[j] - 1], c.rows[static_cast<std::size_t>(j)]) << c.shift;
        }
    }
}

TEST(LdpcQuasiCyclic, AllZeroPrototypeGivesEmptyMatrix)
{
    coder::array<double, 2> prototype;
    prototype.set_size(2, 3);
    for (double& v : prototype) v = -1;
    b_sparse h;
    ZD::ldpcQuasiCyclicMatrix(4.0, prototype, h);
    EXPECT_EQ(h.rowCount, 8);
    EXPECT_EQ(h.colCount, 12);
    // An empty matrix still has one slot, holding false and row 0. The column starts are all 1, so
    // no column claims that slot.
    ASSERT_EQ(h.values.numel(), 1);
    EXPECT_FALSE(h.values[0]);
    EXPECT_EQ(h.rowIndex[0], 0);
    ASSERT_EQ(h.colStart.numel(), 13);
    for (int v : h.colStart) EXPECT_EQ(v, 1);
}

TEST(LdpcQuasiCyclic, RefusesArgumentsOutsideItsContract)
{
    coder::array<double, 2> prototype;
    prototype.set_size(1, 2);
    prototype[0] = 0;
    prototype[1] = 1;
    b_sparse h;
    for (double z : {0.0, -3.0, 2.5, std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(ZD::ldpcQuasiCyclicMatrix(z, prototype, h), std::invalid_argument) << z;
    }
    // The block size is now valid, so only the entry is at fault. -1 is the one negative value
    // with a meaning, and 6 exceeds the block size 5, which is itself still allowed.
    for (double entry : {-2.0, 6.0, 1.5, std::nan("")}) {
        prototype[1] = entry;
        EXPECT_THROW(ZD::ldpcQuasiCyclicMatrix(5.0, prototype, h), std::invalid_argument) << entry;
    }
}

}  // namespace
