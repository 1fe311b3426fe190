#include "baseband/numeric/int64_arithmetic.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact reference: a finite double as a rational, rounded half away from zero,
// saturated to int64.
cpp_rational exact(double x) { return cpp_rational(x); }

std::int64_t round_saturate(const cpp_rational& v)
{
    const cpp_rational magnitude = v < 0 ? cpp_rational(-v) : v;
    const cpp_int whole = boost::multiprecision::numerator(magnitude) / boost::multiprecision::denominator(magnitude);
    cpp_int rounded = whole;
    if (magnitude - cpp_rational(whole) >= cpp_rational(1, 2)) rounded += 1;
    if (v < 0) rounded = -rounded;
    if (rounded > kMax) return kMax;
    if (rounded < kMin) return kMin;
    return static_cast<std::int64_t>(rounded);
}

std::int64_t ref_plus(std::int64_t a, double x)
{
    if (std::isnan(x)) return 0;
    if (std::isinf(x)) return x > 0 ? kMax : kMin;
    return round_saturate(cpp_rational(a) + exact(x));
}

std::int64_t ref_times(std::int64_t a, double x)
{
    if (std::isnan(x) || a == 0) return 0;
    if (std::isinf(x)) return (a < 0) != (x < 0) ? kMin : kMax;
    return round_saturate(cpp_rational(a) * exact(x));
}

std::int64_t ref_divide(std::int64_t a, double x)
{
    if (a == 0 || std::isnan(x) || std::isinf(x)) return 0;
    if (x == 0.0) return ((a < 0) != std::signbit(x)) ? kMin : kMax;
    return round_saturate(cpp_rational(a) / exact(x));
}

bool ref_at_least(std::int64_t a, double x)
{
    if (std::isnan(x)) return false;
    if (std::isinf(x)) return x < 0;
    return cpp_rational(a) >= exact(x);
}

std::vector<std::int64_t> boundary_integers()
{
    std::vector<std::int64_t> v = {0, 1, -1, 2, -2, 3, -3, 7, -7, 80, -80, kMax, kMin, kMax - 1, kMin + 1};
    for (int p : {31, 32, 37, 38, 52, 53, 54, 62}) {
        const std::int64_t b = std::int64_t{1} << p;
        for (std::int64_t d : {-1, 0, 1, 3}) {
            v.push_back(b + d);
            v.push_back(-(b + d));
        }
    }
    return v;
}

std::vector<double> boundary_doubles()
{
    std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                             1.0 / 3.0, 3.0, -3.0, 25000.000000000004, 0x1p-38, 0x1p-64, 0x1p-65, 0x1p-70,
                             0x1p52, 0x1p52 + 0.5, 0x1p53, 0x1p53 + 2, 0x1p62, 0x1p63, -0x1p63, 0x1p64,
                             -0x1p64, 0x1p65, 1e300, -1e300, 4.9e-324, kInf, -kInf, kNaN};
    return v;
}

TEST(Int64Arithmetic, BoundaryValuesAgreeWithTheExactReference)
{
    for (std::int64_t a : boundary_integers()) {
        for (double x : boundary_doubles()) {
            ASSERT_EQ(ZD::b_plus(a, x), ref_plus(a, x)) << a << " + " << x;
            const std::int64_t expected_minus =
                std::isnan(x) ? 0 : (std::isinf(x) ? (x > 0 ? kMax : kMin) : round_saturate(exact(x) - cpp_rational(a)));
            ASSERT_EQ(ZD::minus(x, a), expected_minus) << x << " - " << a;
            ASSERT_EQ(ZD::c_times(x, a), ref_times(a, x)) << a << " * " << x;
            ASSERT_EQ(ZD::coder::internal::i64ddiv(a, x), ref_divide(a, x)) << a << " / " << x;
            ASSERT_EQ(ZD::eml_i64relops(a, x), ref_at_least(a, x)) << a << " >= " << x;
            ASSERT_EQ(ZD::eml_i64relops(x, a), ref_at_least(a, x)) << x << " <= " << a;
        }
        ASSERT_EQ(ZD::c_times(a), ref_times(a, 25000.000000000004)) << a;
    }
}

TEST(Int64Arithmetic, SeededRandomOperandsAgreeWithTheExactReference)
{
    std::mt19937_64 rng(20261221);
    std::uniform_int_distribution<int> exponent(-80, 80);
    for (int trial = 0; trial < 20000; ++trial) {
        const int bits = static_cast<int>(rng() % 64);
        std::int64_t a = static_cast<std::int64_t>(rng() >> (63 - bits));
        if (rng() & 1) a = -a;
        const double mantissa = static_cast<double>(rng() >> 11) * 0x1p-53;
        double x = std::ldexp(mantissa, exponent(rng));
        if (rng() & 1) x = -x;
        if (trial % 7 == 0) x = std::round(x * 2.0) / 2.0;  // many exact halves
        ASSERT_EQ(ZD::b_plus(a, x), ref_plus(a, x)) << a << " + " << x;
        ASSERT_EQ(ZD::c_times(x, a), ref_times(a, x)) << a << " * " << x;
        ASSERT_EQ(ZD::coder::internal::i64ddiv(a, x), ref_divide(a, x)) << a << " / " << x;
        ASSERT_EQ(ZD::eml_i64relops(a, x), ref_at_least(a, x)) << a << " >= " << x;
    }
}

TEST(Int64Arithmetic, DocumentedCases)
{
    struct Plus {
        std::int64_t a;
        double x;
        std::int64_t expected;
    };
    const Plus plus[] = {{5, 2.5, 8},        {-3, 2.5, -1},        {-2, 2.5, 1},    {3, -2.5, 1},
                         {2, -2.5, -1},      {0, kNaN, 0},          {-1, kInf, kMax}, {1, -kInf, kMin},
                         {kMax, 1.0, kMax},  {-5, 0x1p63, kMax - 4}};
    for (const Plus& c : plus) EXPECT_EQ(ZD::b_plus(c.a, c.x), c.expected) << c.a << " + " << c.x;

    EXPECT_EQ(ZD::minus(5.0, 3), 2);
    EXPECT_EQ(ZD::minus(0.0, kMin), kMax);
    EXPECT_EQ(ZD::minus(-2.5, kMin), kMax - 1);  // 2^63 - 2
    EXPECT_EQ(ZD::minus(kNaN, kMin), 0);
    EXPECT_EQ(ZD::minus(-kInf, kMin), kMin);
    EXPECT_EQ(ZD::minus(-0x1p64, kMin), kMin);

    EXPECT_EQ(ZD::c_times(2.5, 3), 8);
    EXPECT_EQ(ZD::c_times(-2.5, 3), -8);
    EXPECT_EQ(ZD::c_times(0.5, -1), -1);
    EXPECT_EQ(ZD::c_times(kInf, 0), 0);
    EXPECT_EQ(ZD::c_times(kInf, -2), kMin);
    EXPECT_EQ(ZD::c_times(2.0, kMin), kMin);
    EXPECT_EQ(ZD::c_times(-1.0, kMin), kMax);
    EXPECT_EQ(ZD::c_times(80), 2000000);
    EXPECT_EQ(ZD::c_times(-80), -2000000);
    EXPECT_EQ(ZD::c_times(std::int64_t{1} << 37), 25000 * (std::int64_t{1} << 37) + 1);
    EXPECT_EQ(ZD::c_times(kMax), kMax);

    namespace ci = ZD::coder::internal;
    EXPECT_EQ(ci::i64ddiv(7, 2.0), 4);
    EXPECT_EQ(ci::i64ddiv(-7, 2.0), -4);
    EXPECT_EQ(ci::i64ddiv(2, 3.0), 1);
    EXPECT_EQ(ci::i64ddiv(1, 3.0), 0);
    EXPECT_EQ(ci::i64ddiv(5, 0.0), kMax);
    EXPECT_EQ(ci::i64ddiv(5, -0.0), kMin);
    EXPECT_EQ(ci::i64ddiv(-5, -0.0), kMax);
    EXPECT_EQ(ci::i64ddiv(0, 0.0), 0);
    EXPECT_EQ(ci::i64ddiv(kMin, -1.0), kMax);
    EXPECT_EQ(ci::i64ddiv(kMin, 0x1p64), -1);

    const std::int64_t big = (std::int64_t{1} << 53) + 3;
    EXPECT_FALSE(ZD::eml_i64relops(big, 0x1p53 + 4));  // although double(big) == 2^53 + 4
    EXPECT_FALSE(ZD::eml_i64relops(std::int64_t{0}, 0.5));
    EXPECT_TRUE(ZD::eml_i64relops(std::int64_t{0}, -0.5));
    EXPECT_FALSE(ZD::eml_i64relops(kMax, 0x1p63));
    EXPECT_TRUE(ZD::eml_i64relops(kMin, -0x1p63));
}

}  // namespace
