#include "baseband/dsp/fft_scaling.h"
#include "baseband/dsp/length_division_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "baseband/numeric/complex_types.h"

namespace {

using zdtest::bitsOf;

template <typename Real>
auto bitPattern(Real v)
{
    if constexpr (sizeof(Real) == 4) {
        return bitsOf(v);
    } else {
        return std::bit_cast<std::uint64_t>(v);
    }
}

// The zero rules to the bit, in single precision and by every double-precision
// kernel, over runs long enough for the vector forms and their tails: an imaginary part equal to
// zero (either sign) becomes +0 and the real part is divided, a -0 real part
// staying -0; otherwise a real part equal to zero becomes +0; not-a-number
// and infinite parts are divided like any other.
template <typename Complex, typename Real, typename Divide>
void checkZeroRules(Divide divide, const char* name)
{
    constexpr Real kInf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case {
        Real re, im, expectedRe, expectedIm;
    };
    const Case cases[] = {
        {-0.0, 0.0, -0.0, 0.0},       {-0.0, -0.0, -0.0, 0.0},  {0.0, -0.0, 0.0, 0.0},    {-0.0, 1.0, 0.0, 0.125},
        {0.0, -2.0, 0.0, -0.25},      {2.0, -0.0, 0.25, 0.0},   {-4.0, 8.0, -0.5, 1.0},   {kInf, 3.0, kInf, 0.375},
        {-0.0, kInf, 0.0, kInf},      {1.0, -kInf, 0.125, -kInf}, {nan, 0.0, nan, 0.0},  {0.0, nan, 0.0, nan},
        {-0.0, nan, 0.0, nan},        {nan, nan, nan, nan},     {3.0, 5.0, 0.375, 0.625},
    };
    for (int count : {1, 3, 8, 15, 17, 40}) {
        std::vector<Complex> y(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Case& c = cases[i % std::size(cases)];
            y[static_cast<std::size_t>(i)] = {c.re, c.im};
        }
        divide(y.data(), count, Real(8));
        for (int i = 0; i < count; ++i) {
            const Case& c = cases[i % std::size(cases)];
            const Complex v = y[static_cast<std::size_t>(i)];
            if (std::isnan(c.expectedRe)) {
                EXPECT_TRUE(std::isnan(v.re)) << name << " " << count << " at " << i;
            } else {
                EXPECT_EQ(bitPattern(v.re), bitPattern(c.expectedRe)) << name << " " << count << " at " << i;
            }
            if (std::isnan(c.expectedIm)) {
                EXPECT_TRUE(std::isnan(v.im)) << name << " " << count << " at " << i;
            } else {
                EXPECT_EQ(bitPattern(v.im), bitPattern(c.expectedIm)) << name << " " << count << " at " << i;
            }
        }
    }
}

TEST(FftScaling, ZerosOfEitherSignAndValuesThatAreNotFinite)
{
    checkZeroRules<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float>, "single");
    // The portable steps, which builds for processors without SSE2 take.
    checkZeroRules<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float, ZD::detail::PortableZeroSteps>,
                          "single, portable");
    checkZeroRules<creal_T, double>(ZD::detail::divideByLength<creal_T, double, ZD::detail::PortableZeroSteps>, "portable");
    for (const auto& kernel : ZD::lengthDivisionKernels().available()) {
        checkZeroRules<creal_T, double>(kernel.function, kernel.name);
    }
}

// A part equal to zero among values that hold none, at every place of runs
// long enough for the vector forms' runs and both their tails: that value
// follows the zero rules and every other part is its quotient, a quotient that
// underflows to -0 included. Lengths with and without an exact reciprocal.
template <typename Complex, typename Real, typename Divide>
void checkLoneZero(Divide divide, const char* name)
{
    constexpr Real kInf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case {
        Real re, im;
        bool reBecomesPlusZero, imBecomesPlusZero;
    };
    const Case zeros[] = {
        {-0.0, 0.0, false, true}, {-0.0, -0.0, false, true}, {2.0, -0.0, false, true},
        {nan, 0.0, false, true},  {-0.0, 1.0, true, false},  {0.0, -2.0, true, false},
        {-0.0, kInf, true, false}, {-0.0, nan, true, false},
    };
    const Real others[] = {Real(3),  -std::numeric_limits<Real>::denorm_min(), Real(1) / Real(3),
                           nan,      -kInf, std::numeric_limits<Real>::max(), Real(-7.5)};
    auto expectPart = [&](Real got, Real want, const char* part, Real n, int count, int at, int place) {
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << name << " " << part << " n=" << n << " count=" << count
                                         << " zero at " << at << ", part at " << place;
        } else {
            EXPECT_EQ(bitPattern(got), bitPattern(want)) << name << " " << part << " n=" << n << " count="
                                                         << count << " zero at " << at << ", part at " << place;
        }
    };
    for (Real n : {Real(8), Real(12)}) {
        for (int count : {21, 16}) {
            for (const Case& zero : zeros) {
                for (int at = 0; at < count; ++at) {
                    std::vector<Complex> y(static_cast<std::size_t>(count));
                    for (int i = 0; i < count; ++i) {
                        y[static_cast<std::size_t>(i)] = {others[i % std::size(others)],
                                                          others[(i + 3) % std::size(others)]};
                    }
                    y[static_cast<std::size_t>(at)] = {zero.re, zero.im};
                    const std::vector<Complex> x = y;
                    divide(y.data(), count, n);
                    for (int i = 0; i < count; ++i) {
                        const Complex in = x[static_cast<std::size_t>(i)];
                        const Complex out = y[static_cast<std::size_t>(i)];
                        const bool ruled = i == at;
                        expectPart(out.re, ruled && zero.reBecomesPlusZero ? Real(0) : in.re / n, "re", n, count, at, i);
                        expectPart(out.im, ruled && zero.imBecomesPlusZero ? Real(0) : in.im / n, "im", n, count, at, i);
                    }
                }
            }
        }
    }
}

TEST(FftScaling, LoneZeroAnywhereAmongQuotients)
{
    checkLoneZero<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float>, "single");
    // The portable steps, which builds for processors without SSE2 take.
    checkLoneZero<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float, ZD::detail::PortableZeroSteps>,
                          "single, portable");
    checkLoneZero<creal_T, double>(ZD::detail::divideByLength<creal_T, double, ZD::detail::PortableZeroSteps>, "portable");
    for (const auto& kernel : ZD::lengthDivisionKernels().available()) {
        checkLoneZero<creal_T, double>(kernel.function, kernel.name);
    }
}

// Every part is the quotient of a division by the length, to the bit, whether
// the length is a power of two (taken as a product with its reciprocal) or
// not: values whose products with a rounded reciprocal would round otherwise,
// subnormal parts whose quotients underflow to zeros of their sign, and the
// largest finite values; the powers of two at both ends of the range (the
// largest one's reciprocal is subnormal); an infinite length is no power of
// two.
template <typename Complex, typename Real, typename Divide>
void checkQuotients(Divide divide, const char* name)
{
    constexpr Real kMin = std::numeric_limits<Real>::denorm_min();
    constexpr Real kMax = std::numeric_limits<Real>::max();
    const Real parts[] = {Real(1),     Real(7),      Real(-10),     Real(0.1),  Real(1) / Real(3),
                          kMin,        -kMin,        Real(5) * kMin, -Real(33) * kMin,
                          std::numeric_limits<Real>::min(), kMax, -kMax, Real(123456.789)};
    const int count = static_cast<int>(std::size(parts)) * 3;
    const Real largestPowerOfTwo = std::ldexp(Real(1), std::numeric_limits<Real>::max_exponent - 1);
    const Real smallestPowerOfTwo = std::numeric_limits<Real>::min();
    for (Real n : {Real(1), Real(2), Real(3), Real(12), Real(64), Real(80), Real(4096), Real(1000),
                   Real(65536), largestPowerOfTwo, smallestPowerOfTwo, Real(0.5),
                   std::numeric_limits<Real>::infinity()}) {
        std::vector<Complex> y(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            y[static_cast<std::size_t>(i)] = {parts[i % std::size(parts)],
                                              parts[(i / 3 + 5) % std::size(parts)]};
        }
        const std::vector<Complex> x = y;
        divide(y.data(), count, n);
        for (int i = 0; i < count; ++i) {
            const Complex in = x[static_cast<std::size_t>(i)];
            const Complex out = y[static_cast<std::size_t>(i)];
            EXPECT_EQ(bitPattern(out.re), bitPattern(in.re / n)) << name << " n=" << n << " at " << i;
            EXPECT_EQ(bitPattern(out.im), bitPattern(in.im / n)) << name << " n=" << n << " at " << i;
        }
    }
}

TEST(FftScaling, QuotientsToTheBitForEveryLength)
{
    checkQuotients<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float>, "single");
    // The portable steps, which builds for processors without SSE2 take.
    checkQuotients<creal32_T, float>(ZD::detail::divideByLength<creal32_T, float, ZD::detail::PortableZeroSteps>,
                          "single, portable");
    checkQuotients<creal_T, double>(ZD::detail::divideByLength<creal_T, double, ZD::detail::PortableZeroSteps>, "portable");
    for (const auto& kernel : ZD::lengthDivisionKernels().available()) {
        checkQuotients<creal_T, double>(kernel.function, kernel.name);
    }
}

}  // namespace
