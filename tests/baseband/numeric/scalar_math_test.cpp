/*
 * Pins the results of small numeric helpers at the inputs where they are easiest to get wrong:
 * zeros of either sign, infinities, NaN, ties, overflow and empty arrays. Most tests walk a table
 * of inputs and expected values and name the failing input. Where the sign of zero or a NaN
 * matters they compare through identical, because == treats both zeros as equal and NaN as unequal
 * to itself. Several helpers overwrite their argument, so those tests load a fresh variable before
 * each call.
 */
#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/shape_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using ZD::coder::array;
namespace scalar = ZD::coder::internal::scalar;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.141592653589793;

// Same value including the sign of zero and NaN.
bool identical(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }

TEST(IntegerDivision, ZeroDivisorsAndRounding)
{
    struct Case {
        int n, d, truncated;
    };
    // A zero divisor saturates by the sign of the numerator, with 0 / 0 counted as positive. The
    // smallest int divided by -1 has no int result and stays the smallest int. It is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {{7, 0, 2147483647}, {-7, 0, -2147483647 - 1}, {0, 0, 2147483647}, {-7, 2, -3},
                          {-2147483647 - 1, -1, -2147483647 - 1}, {7, 2, 3}};
    for (const Case& c : cases) EXPECT_EQ(div_s32(c.n, c.d), c.truncated) << c.n << " / " << c.d;
    struct Floor {
        int n, d, floored;
    };
    // Rounding is towards minus infinity: -3.5 becomes -4 and 3.5 becomes 3. The exact quotient -8
    // / 2 must not be lowered further.
    const Floor floors[] = {{-7, 2, -4}, {-8, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {7, 2, 3}};
    for (const Floor& c : floors) EXPECT_EQ(div_nzp_s32_floor(c.n, c.d), c.floored) << c.n << " / " << c.d;
}

TEST(Power, SpecialCasesInOrder)
{
    struct Case {
        double base, exponent, expected;
    };
    // NaN to the power 0 is NaN here, while std::pow gives 1, so the NaN check has to come before
    // the zero exponent. A negative base gives NaN for a fractional exponent but -8 for (-2)^3.
    const Case cases[] = {{kNaN, 0, kNaN}, {0, 0, 1},     {kInf, 0, 1},        {-1, kInf, 1},  {0.5, -kInf, kInf},
                          {2, -kInf, 0},   {2, kInf, kInf}, {0.5, kInf, 0},     {-8, 1.0 / 3.0, kNaN},
                          {-4, 0.5, kNaN}, {-2, 3, -8},     {0, -1, kInf},       {2, 10, 1024}, {9, 0.5, 3}};
    for (const Case& c : cases) {
        EXPECT_TRUE(identical(rt_powd_snf(c.base, c.exponent), c.expected)) << c.base << " ^ " << c.exponent;
        EXPECT_TRUE(identical(rt_powf_snf(static_cast<float>(c.base), static_cast<float>(c.exponent)),
                              static_cast<float>(c.expected)))
            << c.base << " ^ " << c.exponent;
    }
}

TEST(Magnitude, ComplexAndRealRules)
{
    EXPECT_EQ(ZD::b_abs(creal_T{3, 4}), 5.0);
    // A NaN part wins over an infinite one, unlike std::hypot, which returns infinity for this
    // pair.
    EXPECT_TRUE(std::isnan(ZD::b_abs(creal_T{kInf, kNaN})));
    EXPECT_EQ(ZD::b_abs(creal_T{0, 0}), 0.0);
    EXPECT_EQ(ZD::b_abs(creal_T{1, 1}), 1.4142135623730951);
    EXPECT_EQ(ZD::b_abs(creal_T{-kInf, kInf}), kInf);
    // The sign needs its own check, since EXPECT_EQ would accept -0.0 as 0.0.
    EXPECT_TRUE(identical(ZD::b_abs(-0.0), 0.0));
    EXPECT_FALSE(std::signbit(ZD::b_abs(-0.0F)));

    array<creal32_T, 2> empty;
    empty.set_size(3, 0);
    array<float, 2> out;
    ZD::b_abs(empty, out);
    EXPECT_EQ(out.size(0), 3);
    EXPECT_EQ(out.size(1), 0);
}

TEST(Arctangent, QuadrantsZerosAndInfinities)
{
    struct Case {
        double y, x, expected;
    };
    // Two rows differ from std::atan2: (0, -0.0) gives 0 and not pi, and (-0.0, 0) gives positive
    // zero. Replacing the helper by the library call would break them.
    const Case cases[] = {{0, -1, kPi}, {0, -0.0, 0.0}, {-0.0, 0, 0.0}, {kInf, -kInf, 3 * kPi / 4},
                          {-1, 0, -kPi / 2}, {1, -0.0, kPi / 2}, {kNaN, 1, kNaN}};
    for (const Case& c : cases) {
        EXPECT_TRUE(identical(scalar::b_atan2(c.y, c.x), c.expected)) << c.y << ", " << c.x;
        EXPECT_TRUE(identical(scalar::b_atan2(static_cast<float>(c.y), static_cast<float>(c.x)),
                              static_cast<float>(c.expected)))
            << c.y << ", " << c.x;
    }
}

TEST(InverseHyperbolicTangent, BranchesAndSign)
{
    struct Case {
        float x, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The ends of the domain give signed infinities. For 1e-9 the cubic term is far below float
    // resolution, so the input itself is expected, and negative zero keeps its sign.
    const Case cases[] = {{1.0F, inf}, {-1.0F, -inf}, {1e-9F, 1e-9F}, {-0.0F, -0.0F}};
    for (const Case& c : cases) {
        float v = c.x;
        scalar::b_atanh(&v);
        EXPECT_TRUE(identical(v, c.expected)) << c.x;
    }
    float v = 1.5F;
    scalar::b_atanh(&v);
    EXPECT_TRUE(std::isnan(v));
    for (float x : {0.5F, 0.25F, 0.75F, 0.999F, -0.3F}) {
        v = x;
        scalar::b_atanh(&v);
        // The bound is relative, 2e-7 against a float epsilon of about 1.2e-7, with a small
        // absolute part. The reference is computed in double.
        EXPECT_NEAR(v, std::atanh(static_cast<double>(x)), 2e-7 * std::fabs(std::atanh(static_cast<double>(x))) + 1e-12)
            << x;
    }
}

TEST(DegreeTrigonometry, ExactAtMultiplesOfNinety)
{
    struct Case {
        double angle, cosine, sine;
    };
    // The signs of the zeros are part of the contract: cos 90 is -0.0 but cos -90 is 0.0. The
    // angle 450 must behave like 90 after whole turns are removed.
    const Case cases[] = {{0, 1, 0},    {90, -0.0, 1},  {-90, 0.0, -1}, {180, -1, -0.0}, {-180, -1, -0.0},
                          {360, 1, 0},  {720, 1, 0},    {450, -0.0, 1}, {-270, -0.0, 1}};
    for (const Case& c : cases) {
        double cosine = c.angle, sine = c.angle;
        ZD::b_cosd(cosine);
        ZD::b_sind(sine);
        EXPECT_TRUE(identical(cosine, c.cosine)) << "cos " << c.angle << " = " << cosine;
        EXPECT_TRUE(identical(sine, c.sine)) << "sin " << c.angle << " = " << sine;
    }
    double a = 60;
    ZD::b_cosd(a);
    EXPECT_NEAR(a, 0.5, 1e-15);
    a = kInf;
    ZD::b_cosd(a);
    EXPECT_TRUE(std::isnan(a));
    a = 30;
    ZD::b_sind(a);
    EXPECT_EQ(a, std::sin(30 * 0.017453292519943295));
    a = 1e308;  // reduced exactly: 1e308 mod 360 = 296, that is -64
    ZD::b_sind(a);
    // The sine of -64 degrees equals minus the cosine of 90 - 64 = 26 degrees. The comparison is
    // exact, so the helper must evaluate this same cosine.
    EXPECT_EQ(a, -std::cos(26 * 0.017453292519943295));
}

TEST(NumericToCharacters, WrapsModuloTwoFiftySix)
{
    array<double, 2> x;
    x.set_size(2, 2);
    x[0] = 300;
    x[1] = 65.9;
    x[2] = -1;
    x[3] = kNaN;
    array<char, 2> y;
    ZD::b_char(x, y);
    // 300 - 256 leaves 44, 65.9 is truncated to 65, -1 wraps to 255 and NaN becomes 0. The casts
    // to unsigned char are there because plain char may be signed.
    EXPECT_EQ(static_cast<unsigned char>(y[0]), 44);
    EXPECT_EQ(y[1], 'A');
    EXPECT_EQ(static_cast<unsigned char>(y[2]), 255);
    EXPECT_EQ(y[3], 0);
}

TEST(CircularShift, OddShiftsExchange)
{
    for (int shift : {1, -1, 3, 0, 2, -4}) {
        int a[2] = {10, 20};
        ZD::circshift(a, shift);
        // With two elements only the parity of the shift counts. The test is against 0 because -1
        // % 2 is -1 in C++.
        const bool odd = (shift % 2) != 0;
        EXPECT_EQ(a[0], odd ? 20 : 10) << shift;
        EXPECT_EQ(a[1], odd ? 10 : 20) << shift;
    }
}

TEST(BandwidthLabel, FormattedWithoutTerminator)
{
    for (int v : {20, 80, 320, -20, 5}) {
        array<char, 2> out;
        CBWEnum2String(static_cast<CBWEnum>(v), out);
        EXPECT_EQ(out.size(0), 1);
        // The length is passed explicitly because there is no terminating zero to stop at. The
        // digits follow the numeric value, so -20 gives CBW-20.
        EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(out.size(1))), "CBW" + std::to_string(v));
    }
}

TEST(RationalApproximation, ContinuedFractions)
{
    struct Case {
        double x, numerator, denominator;
    };
    const Case cases[] = {{1.000005, 200001, 200000}, {0.3333333333333333, 1, 3}, {7, 7, 1},   {-kInf, -1, 0},
                          {1.5, 3, 2},                {0.5, 1, 2},                 {-0.75, -3, 4}, {0, 0, 1},
                          {3.141592653589793, 355, 113}};
    for (const Case& c : cases) {
        // No row expects -1, so a denominator that was never written is noticed.
        double d = -1;
        // The sign goes to the numerator and infinity becomes -1 / 0 or its positive form. For pi,
        // 22 / 7 and 333 / 106 are still too coarse, and the fraction settles at 355 / 113.
        EXPECT_EQ(ZD::rat(c.x, d), c.numerator) << c.x;
        EXPECT_EQ(d, c.denominator) << c.x;
    }
    double d = -1;
    EXPECT_EQ(ZD::rat(kNaN, d), 0.0);
    EXPECT_EQ(d, 0.0);
    // A tighter tolerance must carry the expansion beyond 355 / 113, whose error is about 2.7e-7.
    const double n = ZD::scalarRat(3.141592653589793, 1e-12, d);
    EXPECT_GT(d, 113.0);
    EXPECT_LE(std::fabs(n / d - 3.141592653589793), 1e-12);
}

TEST(ShapeHelpers, RemainderRoundingAndReshapeSizes)
{
    // The remainder keeps the sign of its argument, so -5 gives -1 and not 1.
    EXPECT_EQ(ZD::b_rem(-5), -1.0);
    EXPECT_EQ(ZD::b_rem(9.5), 1.5);
    EXPECT_TRUE(std::isnan(ZD::b_rem(kInf)));

    struct Round {
        double x, expected;
    };
    // Halves round away from zero. The last two values rule out floor(x + 0.5): the largest double
    // below 0.5 would become 1, and 2^52 + 1 would tie and move to the next even number.
    const Round rounds[] = {{2.5, 3}, {-2.5, -3}, {0.49999999999999994, 0}, {-0.5, -1}, {4503599627370497.0, 4503599627370497.0}};
    for (const Round& r : rounds) {
        EXPECT_EQ(ZD::b_round(r.x), r.expected) << r.x;
        // The table's expected value cannot serve for float, because 0.49999999999999994 narrows
        // to 0.5 and then rounds to 1.
        EXPECT_EQ(ZD::b_round(static_cast<float>(r.x)), std::round(static_cast<float>(r.x))) << r.x;
    }
    EXPECT_EQ(ZD::b_round(std::int64_t{-7}), -7);

    namespace ci = ZD::coder::internal;
    EXPECT_EQ(ci::computeDimsData(12, 3, 0), 0);
    EXPECT_EQ(ci::computeDimsData(12, 2.9), 6);
    EXPECT_EQ(ci::c_computeDimsData(104), 2);
    EXPECT_EQ(ci::b_computeDimsData(64), 8);
    EXPECT_EQ(ci::computeDimsData(24, 2, 3, 2, 2), 1);
    // Products beyond 32 bits are formed in 64 bits: 65536 * 65537 would wrap to
    // 65536 in 32-bit arithmetic and give the quotient 32767 instead of 0.
    EXPECT_EQ(ci::computeDimsData(2147483647, 65536, 65537), 0);
    EXPECT_EQ(ci::computeDimsData(100, 65536, 65537, -1), 0);
    EXPECT_EQ(ci::computeDimsData(100, 3e10), 0);
}

TEST(ShapeHelpers, SqueezeRepelemRunningSum)
{
    struct Case {
        int m, n, rows, cols;
    };
    for (const Case c : {Case{1, 5, 5, 1}, Case{4, 1, 4, 1}, Case{4, 3, 4, 3}}) {
        array<creal32_T, 3> a;
        a.set_size(c.m, 1, c.n);
        for (int k = 0; k < a.numel(); ++k) a[k] = {static_cast<float>(k), 0.0F};
        array<creal32_T, 2> out;
        // A 1 x 1 x 5 input comes out as a 5 x 1 column, not a row, while 4 x 1 x 3 just loses its
        // middle dimension. The element sequence stays the same in all three cases.
        ZD::squeeze(a, out);
        EXPECT_EQ(out.size(0), c.rows);
        EXPECT_EQ(out.size(1), c.cols);
        for (int k = 0; k < out.numel(); ++k) EXPECT_EQ(out[k].re, static_cast<float>(k));
    }
    array<double, 2> r;
    r.set_size(1, 4);
    for (int k = 0; k < 4; ++k) r[k] = k + 1;
    // Replaces the row in place by its running sums: 1, 1 + 2, 3 + 3 and 6 + 4.
    ZD::coder::internal::useConstantDim(r);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 3);
    EXPECT_EQ(r[2], 6);
    EXPECT_EQ(r[3], 10);

    array<bool, 1> v, twice;
    v.set_size(2);
    v[0] = true;
    v[1] = false;
    // Each element is doubled beside itself, giving true, true, false, false; repeating the whole
    // vector would alternate them.
    ZD::repelem(v, twice);
    ASSERT_EQ(twice.size(0), 4);
    EXPECT_TRUE(twice[0] && twice[1]);
    EXPECT_FALSE(twice[2] || twice[3]);

    double s = -0.0;
    // The square root of negative zero keeps its sign, and a negative input gives NaN.
    ZD::b_sqrt(s);
    EXPECT_TRUE(identical(s, -0.0));
    s = -1;
    ZD::b_sqrt(s);
    EXPECT_TRUE(std::isnan(s));
}

}  // namespace
