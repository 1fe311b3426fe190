#include "baseband/numeric/expansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;

std::vector<double> range(double s, double d, double e)
{
    array<double, 2> y;
    ZD::eml_float_colon(s, d, e, y);
    EXPECT_EQ(y.size(0), 1);
    return std::vector<double>(y.begin(), y.end());
}

TEST(FloatColon, CountsAndExactEnds)
{
    const std::vector<double> tenths = range(0, 0.1, 1);
    ASSERT_EQ(tenths.size(), 11U);
    EXPECT_EQ(tenths.back(), 1.0);  // the end replaces 0 + 10 * 0.1
    EXPECT_EQ(tenths[5], 0.5);
    EXPECT_EQ(range(0, 0.4, 1), (std::vector<double>{0, 0.4, 0.8}));
    const std::vector<double> thirds = range(1, 0.3, 2);
    ASSERT_EQ(thirds.size(), 4U);
    EXPECT_EQ(thirds[3], 1 + 3 * 0.3);
    EXPECT_TRUE(range(5, 1, 3).empty());
    EXPECT_EQ(range(3, 1, 3), (std::vector<double>{3}));

    array<double, 2> y;
    ZD::eml_float_colon(3.0, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{3, 2, 1, 0}));
    ZD::b_eml_float_colon(1.0, y);
    EXPECT_EQ(y.size(1), 64);
    EXPECT_EQ(y[63], 64.0);
    ZD::b_eml_float_colon(65.0, y);
    EXPECT_EQ(y.size(1), 0);
    ZD::eml_float_colon(-3.5, 3.5, y);
    EXPECT_EQ(y.size(1), 8);
    EXPECT_EQ(y[7], 3.5);
    ZD::c_eml_float_colon(2.0, 7.0, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1, 3, 5, 7}));
}

TEST(FloatColon, BuiltFromBothEndsWithoutAccumulatedError)
{
    // Every element is computed from the start or the exact end, never by a
    // running sum: the second half counts down from the end.
    const std::vector<double> v = range(0, 0.1, 3);
    ASSERT_EQ(v.size(), 31U);
    for (std::size_t k = 1; k < 15; ++k) EXPECT_EQ(v[k], static_cast<double>(k) * 0.1) << k;
    for (std::size_t k = 1; k < 15; ++k) EXPECT_EQ(v[30 - k], 3.0 - static_cast<double>(k) * 0.1) << k;
    EXPECT_EQ(v[15], (0.0 + 3.0) / 2.0);
}

TEST(IntegerColon, UnsignedRanges)
{
    array<unsigned int, 2> y;
    ZD::eml_integer_colon_dispatcher(5, 0, 10, y);
    EXPECT_EQ(y.size(1), 0);
    ZD::eml_integer_colon_dispatcher(10, 1, 5, y);
    EXPECT_EQ(y.size(1), 0);
    ZD::eml_integer_colon_dispatcher(0, 4, 10, y);
    ASSERT_EQ(y.size(1), 3);
    EXPECT_EQ(y[0], 0U);
    EXPECT_EQ(y[1], 4U);
    EXPECT_EQ(y[2], 8U);
    ZD::eml_integer_colon_dispatcher(4294967290U, 2, 4294967295U, y);
    ASSERT_EQ(y.size(1), 3);
    EXPECT_EQ(y[2], 4294967294U);
}

TEST(Ranges, CountsBeyondAnArraySizeAreRejectedNotWrapped)
{
    // 2^32 elements would wrap to a small or negative 32-bit count.
    array<unsigned int, 2> u;
    EXPECT_THROW(ZD::eml_integer_colon_dispatcher(0, 1, 4294967295U, u), std::length_error);
    array<double, 2> y;
    EXPECT_THROW(ZD::eml_float_colon(0.0, 1e-300, 1.0, y), std::length_error);
}

TEST(IntervalSearch, LowerEndOfTheEnclosingInterval)
{
    array<double, 2> x;
    x.set_size(1, 4);
    for (int k = 0; k < 4; ++k) x[k] = k + 1;
    struct Case {
        double v;
        int k;
    };
    const Case cases[] = {{0.5, 1}, {2, 2}, {3.5, 3}, {10, 3}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1.99, 1}};
    for (const Case& c : cases) EXPECT_EQ(ZD::coder::internal::c_bsearch(x, c.v), c.k) << c.v;
    x.set_size(1, 2);
    EXPECT_EQ(ZD::coder::internal::c_bsearch(x, 1.5), 1);
}

TEST(Expansion, ExtentRuleAndFixedOperands)
{
    array<double, 2> a;
    a.set_size(1, 3);
    for (int k = 0; k < 3; ++k) a[k] = k;
    array<double, 2> c;
    ZD::bsxfun(a, c);
    ASSERT_EQ(c.size(0), 4);
    ASSERT_EQ(c.size(1), 3);
    const double expected[4][3] = {{2, 3, 4}, {1, 2, 3}, {4, 5, 6}, {3, 4, 5}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c.at(i, j), expected[i][j]);
    }

    // Extents 1 and 5 give 5, 5 and 1 give 5, 3 and 5 give 3 (reads stay inside both).
    struct Case {
        int n, q, expected;
    };
    for (const Case k : {Case{1, 5, 5}, Case{5, 1, 5}, Case{3, 5, 3}}) {
        array<float, 2> x, y, z;
        x.set_size(2, k.n);
        y.set_size(1, k.q);
        for (int i = 0; i < x.numel(); ++i) x[i] = static_cast<float>(i);
        for (int i = 0; i < y.numel(); ++i) y[i] = 100.0F * static_cast<float>(i);
        ZD::bsxfun(x, y, z);
        ASSERT_EQ(z.size(1), k.expected);
        for (int j = 0; j < k.expected; ++j) {
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(z.at(i, j), x.at(i, k.n == 1 ? 0 : j) + y.at(0, k.q == 1 ? 0 : j));
            }
        }
    }

    // Outer product of a double column and a float row, the double rounded first.
    array<double, 1> col;
    col.set_size(2);
    col[0] = 0.1;
    col[1] = 3.0;
    array<float, 2> frow, outer;
    frow.set_size(1, 2);
    frow[0] = 3.0F;
    frow[1] = 0.5F;
    ZD::bsxfun(col, frow, outer);
    ASSERT_EQ(outer.size(0), 2);
    ASSERT_EQ(outer.size(1), 2);
    EXPECT_EQ(outer.at(0, 0), static_cast<float>(0.1) * 3.0F);
    EXPECT_EQ(outer.at(1, 1), 1.5F);
}

TEST(Expansion, SoftBitWeightsBroadcastOverSymbolsAndStreams)
{
    array<float, 4> a;
    a.set_size(2, 3, 2, 2);
    for (int k = 0; k < a.numel(); ++k) a[k] = static_cast<float>(k + 1);
    array<double, 4> w;
    w.set_size(1, 3, 1, 2);
    for (int k = 0; k < w.numel(); ++k) w[k] = 0.1 * (k + 1);
    array<float, 4> c;
    ZD::bsxfun(a, w, c);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int s = 0; s < 2; ++s) {
                for (int t = 0; t < 2; ++t) {
                    EXPECT_EQ(c.at(i, j, s, t), static_cast<float>(w.at(0, j, 0, t)) * a.at(i, j, s, t));
                }
            }
        }
    }
}

TEST(Expansion, ComplexProductsAndQuotients)
{
    struct Case {
        creal32_T a;
        creal_T b;
        creal32_T expected;
    };
    const Case cases[] = {{{1, 1}, {1, 1}, {1, 0}}, {{2, 4}, {0, 2}, {2, -1}}, {{3, 0}, {2, 0}, {1.5F, 0}},
                          {{0, 3}, {2, 0}, {0, 1.5F}}, {{1, 0}, {0, 2}, {0, -0.5F}}, {{1, 2}, {3, -1}, {0.1F, 0.7F}}};
    for (const Case& k : cases) {
        array<creal32_T, 3> a;
        a.set_size(1, 1, 1);
        a[0] = k.a;
        array<creal_T, 1> b;
        b.set_size(1);
        b[0] = k.b;
        array<creal32_T, 3> c;
        ZD::bsxfun(a, b, c);
        EXPECT_FLOAT_EQ(c[0].re, k.expected.re);
        EXPECT_FLOAT_EQ(c[0].im, k.expected.im);
    }
    // Exactly one in the equal-magnitude branch.
    array<creal32_T, 3> a;
    a.set_size(1, 1, 1);
    a[0] = {1.0F, 1.0F};
    array<creal_T, 1> b;
    b.set_size(1);
    b[0] = {1.0, 1.0};
    array<creal32_T, 3> c;
    ZD::bsxfun(a, b, c);
    EXPECT_EQ(c[0].re, 1.0F);
    EXPECT_EQ(c[0].im, 0.0F);

    // The fixed factor conj([1, i]): plane 2 times -i.
    array<creal32_T, 3> planes;
    planes.set_size(1, 2, 1);
    planes[0] = {1, 2};
    planes[1] = {3, 4};
    ZD::bsxfun(planes, c);
    EXPECT_EQ(c[0].re, 1.0F);
    EXPECT_EQ(c[0].im, 2.0F);
    EXPECT_EQ(c[1].re, 4.0F);
    EXPECT_EQ(c[1].im, -3.0F);

    // Complex product broadcast over the third dimension.
    array<creal32_T, 3> x;
    x.set_size(2, 1, 3);
    for (int k = 0; k < 6; ++k) x[k] = {static_cast<float>(k), 1.0F};
    array<creal32_T, 2> y;
    y.set_size(2, 1);
    y[0] = {0, 1};
    y[1] = {2, 0};
    ZD::bsxfun(x, y, c);
    ASSERT_EQ(c.size(2), 3);
    EXPECT_EQ(c.at(0, 0, 2).re, -1.0F);  // (4 + i) * i
    EXPECT_EQ(c.at(0, 0, 2).im, 4.0F);
    EXPECT_EQ(c.at(1, 0, 1).re, 6.0F);  // (3 + i) * 2
    EXPECT_EQ(c.at(1, 0, 1).im, 2.0F);
}

TEST(Concatenation, ColumnsJoinedAlongTheFirstDimension)
{
    array<float, 3> a, b, c;
    a.set_size(0, 2, 3);
    b.set_size(4, 2, 3);
    for (int k = 0; k < b.numel(); ++k) b[k] = static_cast<float>(k);
    ZD::cat(a, b, c);
    ASSERT_EQ(c.size(0), 4);
    for (int k = 0; k < c.numel(); ++k) EXPECT_EQ(c[k], b[k]);

    a.set_size(1, 2, 1);
    a[0] = -1;
    a[1] = -2;
    b.set_size(2, 2, 1);
    for (int k = 0; k < 4; ++k) b[k] = static_cast<float>(k + 1);
    ZD::cat(a, b, c);
    const float expected[6] = {-1, 1, 2, -2, 3, 4};
    ASSERT_EQ(c.numel(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c[k], expected[k]);

    array<signed char, 4> p, q, r;
    p.set_size(1, 1, 1, 2);
    q.set_size(1, 1, 1, 2);
    p[0] = 1;
    p[1] = 2;
    q[0] = 3;
    q[1] = 4;
    ZD::cat(p, q, r);
    ASSERT_EQ(r.size(0), 2);
    ASSERT_EQ(r.size(3), 2);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 3);
    EXPECT_EQ(r[2], 2);
    EXPECT_EQ(r[3], 4);
}

}  // namespace
