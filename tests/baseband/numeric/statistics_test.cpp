/*
 * Exercises modulo, extrema, linspace, logarithm, next-power-of-two and mean functions at values
 * where floating-point or integer arithmetic turns delicate: NaN, infinities, signed zeros, range
 * limits and empty input. Most tests walk a table of inputs with expected results. Where the sign
 * of a zero or a NaN result matters, the comparison goes through identical or a direct std::isnan
 * or std::signbit check, because EXPECT_EQ treats both zeros as equal and never accepts NaN.
 */
#include "baseband/numeric/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using ZD::coder::array;
namespace ci = ZD::coder::internal;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

bool identical(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }

array<double, 1> column(const std::vector<double>& v)
{
    array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

TEST(Modulo, GeneralRuleSignsAndTolerance)
{
    struct Case {
        double a, b, expected;
    };
    // A nonzero result takes the sign of b, so -7 mod 3 is 2 and 7 mod -3 is -2. A zero divisor
    // returns a, but with -0 turned into +0. The pair 0.3 and 0.1 needs the tolerance: their
    // quotient falls just below 3 in binary, and a plain remainder would be close to 0.1 instead
    // of 0.
    const Case cases[] = {{5, 0, 5},     {0, -3, -0.0},   {-3, kInf, kInf}, {3, kInf, 3},    {-7, 3, 2},
                          {7, -3, -2},   {0.3, 0.1, 0},   {kNaN, 0, kNaN},  {kInf, 3, kNaN}, {0, 0, 0},
                          {-0.0, 0, 0},  {5.5, 2, 1.5},   {-5.5, 2, 0.5},   {6, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(identical(ZD::b_mod(c.a, c.b), c.expected)) << c.a << " mod " << c.b << " = " << ZD::b_mod(c.a, c.b);
        EXPECT_TRUE(identical(ci::scalar::g_mod(c.a, c.b), c.expected));
    }
    EXPECT_EQ(ZD::b_mod(-1.0), 1.0);
    EXPECT_EQ(ZD::c_mod(-5.0), 3.0);
    EXPECT_EQ(ZD::d_mod(7.0), 1.0);
    EXPECT_EQ(ZD::e_mod(-1.0), 7.0);
    EXPECT_TRUE(std::isnan(ZD::e_mod(kInf)));
    // The nonzero results of f_mod are negative, and an exact multiple gives -0, which EXPECT_EQ
    // could not tell from +0.
    EXPECT_TRUE(identical(ZD::f_mod(4.0), -0.0));
    EXPECT_TRUE(identical(ZD::f_mod(0.0), -0.0));
    EXPECT_EQ(ZD::f_mod(1.0), -3.0);
    EXPECT_EQ(ZD::f_mod(-5.0), -1.0);
}

TEST(Modulo, IntegerFormIsExactOverTheWholeRange)
{
    const long long kMin = std::numeric_limits<long long>::min();
    struct Case {
        long long a, b, expected;
    };
    // The smallest value with divisor -1 is the critical pair, because the built-in division
    // overflows there; the expected remainder is 0. For divisor 3 it gives 1, since -2^63 lies one
    // above a multiple of 3.
    const Case cases[] = {{-7, 3, 2}, {7, -3, -2}, {kMin, -1, 0}, {42, 0, 42}, {kMin, 3, 1}, {-9, 3, 0}, {kMin, kMin, 0}};
    for (const Case& c : cases) EXPECT_EQ(ZD::b_mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

TEST(Extrema, NaNIgnoredAndFirstPositionWins)
{
    int idx = 0;
    // Skipped NaNs still count as positions, so the first 7 is at 3. If nothing but NaN is
    // present, the result is NaN with position 1.
    EXPECT_EQ(ci::maximum(column({kNaN, 3, 7, 7}), idx), 7.0);
    EXPECT_EQ(idx, 3);
    EXPECT_TRUE(std::isnan(ci::maximum(column({kNaN, kNaN, kNaN}), idx)));
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(ci::maximum(column({5, kNaN}), idx), 5.0);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(ci::maximum(column({kNaN, 5}), idx), 5.0);
    EXPECT_EQ(idx, 2);
    array<double, 2> row;
    row.set_size(1, 3);
    row[0] = 2;
    row[1] = 1;
    row[2] = 1;
    EXPECT_EQ(ci::minimum(row, idx), 1.0);
    EXPECT_EQ(idx, 2);
    array<double, 3> pages;
    pages.set_size(1, 1, 4);
    pages[0] = kNaN;
    pages[1] = 4;
    pages[2] = -2;
    pages[3] = -2;
    EXPECT_EQ(ci::minimum(pages, idx), -2.0);
    EXPECT_EQ(idx, 3);
    EXPECT_EQ(ci::maximum2(kNaN, 3.0), 3.0);
    EXPECT_EQ(ci::minimum2(2.0F, kNaN), 2.0F);
    EXPECT_EQ(ci::maximum2(-1.0F), 0.0F);
}

TEST(Linspace, PointsFromZero)
{
    struct Case {
        double last, count;
        std::vector<double> expected;
    };
    // The count is rounded down: 2.7 gives the two points 0 and 7, while 0.9, negative counts and
    // NaN give none. A single point is the end value, not 0.
    const Case cases[] = {{1, 5, {0, 0.25, 0.5, 0.75, 1}}, {1, 1, {1}}, {1, 0.9, {}}, {1, -1, {}}, {7, 2.7, {0, 7}},
                          {1, kNaN, {}}};
    for (const Case& c : cases) {
        array<double, 2> y;
        ZD::linspace(c.last, c.count, y);
        EXPECT_EQ(std::vector<double>(y.begin(), y.end()), c.expected) << c.count;
    }
    array<double, 2> y;
    ZD::linspace(-0.0, 5, y);  // interior points are zeros, the middle one +0
    ASSERT_EQ(y.size(1), 5);
    EXPECT_FALSE(std::signbit(y[2]));
    // Both zeros compare equal to 0.0, so this loop leaves the sign of the other points open.
    for (double v : y) EXPECT_EQ(v, 0.0);
}

TEST(Logarithms, ExactPowersAndSpecialValues)
{
    struct Case {
        double x, expected;
    };
    // Powers of two must come out exactly, in double and in float; other arguments get a small
    // tolerance further down.
    const Case cases[] = {{8, 3}, {0.5, -1}, {0, -kInf}, {-2, kNaN}, {kInf, kInf}, {1, 0}, {1024, 10}};
    for (const Case& c : cases) {
        EXPECT_TRUE(identical(ZD::b_log2(c.x), c.expected)) << c.x;
        EXPECT_TRUE(identical(ZD::b_log2(static_cast<float>(c.x)), static_cast<float>(c.expected))) << c.x;
    }
    EXPECT_NEAR(ZD::b_log2(1.25), std::log2(1.25), 1e-15);
    EXPECT_NEAR(ZD::b_log2(3.0), std::log2(3.0), 1e-15);

    creal_T z{-1, 0};
    ZD::b_log(z);
    EXPECT_EQ(z.re, 0.0);
    EXPECT_EQ(z.im, 3.141592653589793);
    z = {0, 0};
    ZD::b_log(z);
    EXPECT_EQ(z.re, -kInf);
    EXPECT_EQ(z.im, 0.0);
    // The sum of the squares would overflow to infinity although the magnitude, about 1.41e308,
    // still fits a double. The expected real part is the logarithm of 1e308 plus half the
    // logarithm of 2.
    z = {1e308, 1e308};
    ZD::b_log(z);
    EXPECT_TRUE(std::isfinite(z.re));
    EXPECT_NEAR(z.re, std::log(1e308) + 0.5 * std::log(2.0), 1e-12);

    EXPECT_TRUE(std::isnan(ZD::mag2db(-1.0F)));
    EXPECT_EQ(ZD::mag2db(0.0F), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ZD::mag2db(), 90.30899869919436);
}

TEST(NextPowerOfTwo, IntegerAndDoubleForms)
{
    struct Case {
        int a, expected;
    };
    // The result depends on the magnitude, so -6 gives 3 because 8 is the next power. The smallest
    // int is written as a difference because 2147483648 does not fit an int; its magnitude 2^31
    // gives 31.
    const Case cases[] = {{1, 0}, {0, 0}, {-1, 0}, {2, 1}, {5, 3}, {1024, 10}, {1025, 11}, {-2147483647 - 1, 31},
                          {2147483647, 31}, {-6, 3}};
    for (const Case& c : cases) EXPECT_EQ(ZD::nextpow2(c.a), c.expected) << c.a;
    EXPECT_EQ(ZD::nextpow2(0.75), 0.0);
    EXPECT_EQ(ZD::nextpow2(1.0), 0.0);
    EXPECT_EQ(ZD::nextpow2(1024.0), 10.0);
    EXPECT_EQ(ZD::nextpow2(0.0), 0.0);
    EXPECT_TRUE(std::isinf(ZD::nextpow2(-kInf)));
}

TEST(Means, BlockedSumsAndEmptyInputs)
{
    array<float, 3> ones;
    // One element more than a block of 1024, so the mean is right only if the last one enters both
    // the sum and the divisor.
    ones.set_size(1, 1, 1025);
    for (float& v : ones) v = 1.0F;
    EXPECT_EQ(ZD::mean(ones), 1.0F);
    ones.set_size(1, 1, 0);
    EXPECT_TRUE(std::isnan(ZD::mean(ones)));
    array<float, 1> empty;
    EXPECT_TRUE(std::isnan(ZD::mean(empty)));

    array<creal32_T, 3> c;
    c.set_size(1, 2, 1);
    c[0] = {1.0F, 0.0F};
    c[1] = {2.0F, 0.0F};
    array<creal32_T, 3> m;
    ZD::mean(c, m);
    EXPECT_EQ(m[0].re, 1.5F);
    EXPECT_EQ(m[0].im, 0.0F);

    array<float, 2> three;
    three.set_size(3, 2);
    // Storage runs down the columns: they hold 0, 1, 2 and 3, 4, 5, with means 1 and 4.
    for (int k = 0; k < 6; ++k) three[k] = static_cast<float>(k);
    array<float, 2> y;
    ZD::b_mean(three, y);
    EXPECT_EQ(y[0], 1.0F);
    EXPECT_EQ(y[1], 4.0F);
}

}  // namespace
