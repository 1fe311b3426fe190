/*
 * Pins down the order in which sums add their terms, because floating-point addition is not
 * associative and another grouping changes the result. The helper reference_blocked spells out the
 * grouping, and float results must equal it exactly, without a tolerance. The same rule is then
 * checked for rows, columns, higher dimensions and complex values, where several runs lie in one
 * array and must not influence each other. The remaining tests cover empty inputs, fixed-size
 * sums, and counts, any and all on logical arrays.
 */
#include "baseband/numeric/logical_reductions.h"
#include "baseband/numeric/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using ZD::coder::array;

// The summation order the baseband relies on, written out from its
// definition: blocks of 1024, each from its first element, block sums in order.
template <typename T>
T reference_blocked(const std::vector<T>& v)
{
    if (v.empty()) return T(0);
    // Starting from the first element instead of zero keeps the sign of a lone -0.
    T total = v[0];
    for (std::size_t k = 1; k < std::min<std::size_t>(v.size(), 1024); ++k) total = total + v[k];
    // Each later block is summed by itself before it joins the total. With 2500 elements the
    // blocks have 1024, 1024 and 452 terms.
    for (std::size_t start = 1024; start < v.size(); start += 1024) {
        T block = v[start];
        for (std::size_t k = start + 1; k < std::min(v.size(), start + 1024); ++k) block = block + v[k];
        total = total + block;
    }
    return total;
}

array<float, 2> float_row(const std::vector<float>& v)
{
    array<float, 2> a;
    a.set_size(1, static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

TEST(BlockedSum, SmallTermsAfterAFullBlockSurviveInTheirOwnBlock)
{
    std::vector<float> v(1024, 1.0F);
    // Neighbouring floats at 1024 are 2^-13 apart, so adding 2^-14 is a tie that rounds back to
    // 1024, twice. Summed in their own block the two terms make 2^-13, a full step, which gives
    // 1024.0001220703125.
    v.push_back(0x1p-14F);
    v.push_back(0x1p-14F);
    float running = 0.0F;
    for (float x : v) running += x;
    EXPECT_EQ(running, 1024.0F);  // a plain running sum loses both small terms
    EXPECT_EQ(ZD::sum(float_row(v)), 1024.0001220703125F);
}

TEST(BlockedSum, LargeFirstElementSwallowsOnlyItsOwnBlock)
{
    std::vector<float> v(2048, 1.0F);
    // Floats near 1e8 are 8 apart, so each 1 added singly to it is lost. The second block reaches
    // 1024 on its own and then adds without loss.
    v[0] = 1e8F;
    EXPECT_EQ(ZD::sum(float_row(v)), 1e8F + 1024.0F);
    float running = 0.0F;
    for (float x : v) running += x;
    EXPECT_EQ(running, 1e8F);
}

TEST(BlockedSum, BlockBoundariesMatchTheDefinitionOnRandomData)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-1000.0F, 1000.0F);
    // The lengths straddle the block boundaries at 1024 and 2048, where an off-by-one in the
    // grouping would show.
    for (int n : {1, 2, 1023, 1024, 1025, 1026, 2047, 2048, 2049, 2500, 5000}) {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (float& x : v) {
            // In a single expression the two draws could be evaluated in either order, and the
            // data would then depend on the compiler.
            const float mantissa = dist(rng);  // drawn before the scale
            // Scales from 2^-10 to 2^9 spread the magnitudes, so a different order of additions is
            // likely to round differently.
            x = mantissa * std::pow(2.0F, static_cast<float>(rng() % 20) - 10.0F);
        }
        EXPECT_EQ(ZD::sum(float_row(v)), reference_blocked(v)) << "n = " << n;
        array<float, 1> column;
        column.set_size(n);
        for (int k = 0; k < n; ++k) column[k] = v[static_cast<std::size_t>(k)];
        EXPECT_EQ(ZD::b_combineVectorElements(column), reference_blocked(v)) << "n = " << n;
    }
}

TEST(BlockedSum, EmptyAndSingleElementResults)
{
    array<float, 2> empty;
    empty.set_size(1, 0);
    const float zero = ZD::sum(empty);
    EXPECT_EQ(zero, 0.0F);
    // EXPECT_EQ accepts -0 as 0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(zero));

    array<double, 2> row;
    row.set_size(1, 0);
    EXPECT_EQ(ZD::sum(row), 0.0);
    array<unsigned int, 1> counts;
    EXPECT_EQ(ZD::sum(counts), 0.0);

    // A single -0 stays -0: the sum starts from the first element, not from +0.
    array<float, 3> negzero;
    negzero.set_size(1, 1, 2);
    negzero[0] = -0.0F;
    negzero[1] = 5.0F;
    array<float, 3> y;
    ZD::sum(negzero, y);
    ASSERT_EQ(y.size(2), 2);
    EXPECT_TRUE(std::signbit(y[0]));
    EXPECT_EQ(y[1], 5.0F);
}

TEST(BlockedSum, DimensionWiseSumsKeepEveryRunIndependent)
{
    // R x L x 1 x D along dimension 2 with L crossing a block boundary: each of
    // the R runs must see exactly the blocked additions of its own elements.
    const int R = 3, L = 1030, D = 2;
    array<float, 4> x;
    x.set_size(R, L, 1, D);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
    for (float& v : x) v = dist(rng) * 1e3F;
    array<float, 4> y;
    ZD::sum(x, y);
    ASSERT_EQ(y.size(0), R);
    ASSERT_EQ(y.size(1), 1);
    ASSERT_EQ(y.size(3), D);
    for (int d = 0; d < D; ++d) {
        for (int i = 0; i < R; ++i) {
            std::vector<float> run;
            for (int k = 0; k < L; ++k) run.push_back(x.at(i, k, 0, d));
            // Neighbours in a run are R elements apart in memory, so the function has to step
            // across the other runs without mixing them.
            EXPECT_EQ(y.at(i, 0, 0, d), reference_blocked(run));
        }
    }
    array<float, 4> z;
    ZD::b_sum(x, z);
    // The values in y have just been checked against the reference, so equality here extends the
    // same proof to b_sum.
    for (int k = 0; k < y.numel(); ++k) EXPECT_EQ(z[k], y[k]);
}

TEST(BlockedSum, ContiguousRunsSummedSideBySideKeepTheirOwnOrder)
{
    // L x 1 x P along dimension 1: runs are advanced together in groups, which
    // must not change any run's additions (P = 7 leaves a partial group).
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
    // A length of 3000 ends in a partial block of 952 elements, while 4096 fills four blocks
    // exactly.
    for (int L : {1, 5, 1024, 1025, 3000, 4096}) {
        const int P = 7;
        array<float, 3> x;
        x.set_size(L, 1, P);
        for (float& v : x) {
            const float mantissa = dist(rng);  // drawn before the scale
            v = mantissa * std::pow(2.0F, static_cast<float>(rng() % 24) - 12.0F);
        }
        array<float, 3> y;
        ZD::sum(x, y);
        ASSERT_EQ(y.size(2), P);
        for (int j = 0; j < P; ++j) {
            // Page j occupies L consecutive elements starting at L * j.
            std::vector<float> run(x.begin() + static_cast<long>(L) * j, x.begin() + static_cast<long>(L) * (j + 1));
            EXPECT_EQ(y[j], reference_blocked(run)) << "L = " << L << ", page " << j;
        }
    }
}

TEST(BlockedSum, ComplexPartsAreSummedApart)
{
    // Imaginary parts follow the same grouping and never see the real parts.
    array<creal32_T, 3> x;
    x.set_size(1, 1026, 1);
    std::vector<float> re, im;
    for (int k = 0; k < 1026; ++k) {
        // The real parts are 1024 ones followed by two terms of 2^-14. The imaginary parts start
        // with 1e8 and continue with ones; the comparisons act as factors 0 or 1 that select the
        // term. Both patterns change their sum if the grouping changes.
        x[k] = {k < 1024 ? 1.0F : 0x1p-14F, k < 1024 ? 1e8F * (k == 0) + 1.0F * (k != 0) : 1.0F};
        re.push_back(x[k].re);
        im.push_back(x[k].im);
    }
    array<creal32_T, 3> y;
    ZD::b_combineVectorElements(x, y);
    ASSERT_EQ(y.numel(), 1);
    EXPECT_EQ(y[0].re, reference_blocked(re));
    EXPECT_EQ(y[0].im, reference_blocked(im));
    // A literal value backs up the reference, so that a mistake shared by the helper and the
    // function would still be noticed.
    EXPECT_EQ(y[0].re, 1024.0001220703125F);
}

TEST(BlockedSum, EmptySummedDimensionGivesZerosOfTheResultShape)
{
    array<float, 2> x;
    // Summing along the dimension of length 0 leaves one zero per row, not an empty result.
    x.set_size(2, 0);
    array<float, 1> rows;
    ZD::b_combineVectorElements(x, rows);
    ASSERT_EQ(rows.size(0), 2);
    EXPECT_EQ(rows[0], 0.0F);
    EXPECT_EQ(rows[1], 0.0F);

    array<creal32_T, 3> c;
    // Only the summed dimension collapses to 1, so 3 x 0 x 2 becomes 3 x 1 x 2 with six zeros.
    c.set_size(3, 0, 2);
    array<creal32_T, 3> cy;
    ZD::b_combineVectorElements(c, cy);
    ASSERT_EQ(cy.size(0), 3);
    ASSERT_EQ(cy.size(1), 1);
    ASSERT_EQ(cy.size(2), 2);
    for (const creal32_T& v : cy) {
        EXPECT_EQ(v.re, 0.0F);
        EXPECT_EQ(v.im, 0.0F);
    }
}

TEST(BlockedSum, DoubleSumOverTheThirdDimension)
{
    array<double, 3> x;
    x.set_size(2, 2, 3);
    // Elements of one position on successive pages are 2 * 2 = 4 apart, hence 0 + 4 + 8 for the
    // first sum and 3 + 7 + 11 for the last.
    for (int k = 0; k < 12; ++k) x[k] = k;
    array<double, 2> y;
    ZD::sum(x, y);
    ASSERT_EQ(y.size(0), 2);
    ASSERT_EQ(y.size(1), 2);
    EXPECT_EQ(y[0], 0.0 + 4.0 + 8.0);
    EXPECT_EQ(y[3], 3.0 + 7.0 + 11.0);
}

TEST(FixedSums, SeventeenSignedBytesAndTheScalarForm)
{
    struct Case {
        signed char fill;
        int ones_at;
        double expected;
    };
    // A negative ones_at leaves the fill untouched. The single 1 at index 16 shows that the last
    // byte is counted.
    const Case cases[] = {{-1, -1, -17.0}, {0, 16, 1.0}, {0, -1, 0.0}};
    for (const Case& c : cases) {
        signed char x[17];
        for (signed char& v : x) v = c.fill;
        if (c.ones_at >= 0) x[c.ones_at] = 1;
        EXPECT_EQ(ZD::sum(x), c.expected);
    }
    // The scalar form must hand back its argument; adding it to +0 would lose the sign.
    EXPECT_TRUE(std::signbit(ZD::sum(-0.0)));
}

TEST(LogicalCounts, CountsPerColumnAndPerPage)
{
    array<bool, 2> x;
    x.set_size(2, 3);
    const bool values[6] = {true, true, false, true, true, false};  // [1 0 1; 1 1 0]
    for (int k = 0; k < 6; ++k) x[k] = values[k];
    array<int, 2> per_column;
    ZD::d_combineVectorElements(x, per_column);
    ASSERT_EQ(per_column.size(1), 3);
    EXPECT_EQ(per_column[0], 2);
    EXPECT_EQ(per_column[1], 1);
    EXPECT_EQ(per_column[2], 1);

    array<bool, 3> pages;
    pages.set_size(2, 2, 3);
    for (int k = 0; k < 12; ++k) pages[k] = (k >= 4 && k < 6) || k >= 8;  // 0, 2 and 4 true
    array<double, 3> counts;
    ZD::coder::internal::applyToMultipleDims(pages, counts);
    ASSERT_EQ(counts.size(2), 3);
    EXPECT_EQ(counts[0], 0.0);
    EXPECT_EQ(counts[1], 2.0);
    EXPECT_EQ(counts[2], 4.0);

    array<bool, 3> no_rows;
    no_rows.set_size(0, 2, 3);
    // The array counts still has three pages with 0, 2 and 4 from the call above, so the zeros
    // must really be written and not merely assumed.
    ZD::coder::internal::applyToMultipleDims(no_rows, counts);
    ASSERT_EQ(counts.size(2), 3);
    for (double v : counts) EXPECT_EQ(v, 0.0);
}

TEST(LogicalTests, EmptyInputsAndColumnPresets)
{
    array<bool, 1> empty;
    // With no elements, all holds and any does not. The same rule applies per column to the 0 x 3
    // table below, which still yields three results.
    EXPECT_TRUE(ZD::d_all(empty));
    array<bool, 2> row;
    row.set_size(1, 0);
    EXPECT_FALSE(ZD::c_any(row));

    array<bool, 2> no_rows;
    no_rows.set_size(0, 3);
    array<bool, 2> all_cols, any_cols;
    ZD::g_all(no_rows, all_cols);
    ZD::f_any(no_rows, any_cols);
    ASSERT_EQ(all_cols.size(1), 3);
    ASSERT_EQ(any_cols.size(1), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(all_cols[k]);
        EXPECT_FALSE(any_cols[k]);
    }
}

TEST(LogicalTests, TenByThreeFlagTable)
{
    // The 30 flags are three columns of ten, so indices 4, 14 and 24 all lie in the fifth row.
    // Clearing one of them must turn off result 4 and no other, whichever column it is in.
    for (int cleared : {4, 14, 24}) {  // flag 5, 15 or 25 (1-based) false
        bool x[30];
        for (bool& f : x) f = true;
        x[cleared] = false;
        bool y[10];
        ZD::f_all(x, y);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(y[k], k != 4) << "cleared " << cleared << ", result " << k;
    }
}

}  // namespace
