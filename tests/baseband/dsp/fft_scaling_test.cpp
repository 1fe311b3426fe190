#include "baseband/dsp/fft_scaling.h"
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

// The zero rules to the bit, in single and double precision, over runs long
// enough for the vector forms and their tails: an imaginary part equal to
// zero (either sign) becomes +0 and the real part is divided, a -0 real part
// staying -0; otherwise a real part equal to zero becomes +0; not-a-number
// and infinite parts are divided like any other.
template <typename Complex, typename Real>
void checkZeroRules()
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
        ZD::detail::divideByLength(y.data(), count, Real(8));
        for (int i = 0; i < count; ++i) {
            const Case& c = cases[i % std::size(cases)];
            const Complex v = y[static_cast<std::size_t>(i)];
            if (std::isnan(c.expectedRe)) {
                EXPECT_TRUE(std::isnan(v.re)) << count << " at " << i;
            } else {
                EXPECT_EQ(bitPattern(v.re), bitPattern(c.expectedRe)) << count << " at " << i;
            }
            if (std::isnan(c.expectedIm)) {
                EXPECT_TRUE(std::isnan(v.im)) << count << " at " << i;
            } else {
                EXPECT_EQ(bitPattern(v.im), bitPattern(c.expectedIm)) << count << " at " << i;
            }
        }
    }
}

TEST(FftScaling, ZerosOfEitherSignAndValuesThatAreNotFinite)
{
    checkZeroRules<creal32_T, float>();
    checkZeroRules<creal_T, double>();
}

}  // namespace
