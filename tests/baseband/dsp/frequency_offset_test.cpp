#include "baseband/dsp/frequency_offset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

coder::array<creal32_T, 2> ramp(int rows, int cols)
{
    coder::array<creal32_T, 2> x;
    x.set_size(rows, cols);
    for (int i = 0; i < x.numel(); ++i) x[i] = {1.0F + 0.01F * i, -0.5F + 0.02F * i};
    return x;
}

TEST(FrequencyOffset, RotatesEveryColumnAlike)
{
    const auto x = ramp(16, 3);
    coder::array<creal32_T, 2> y;
    ZD::frequencyOffset(x, 20e6, 5e6, y);  // a quarter turn per sample
    ASSERT_EQ(y.size(0), 16);
    ASSERT_EQ(y.size(1), 3);
    for (int c = 0; c < 3; ++c) {
        for (int n = 0; n < 16; ++n) {
            const double phase = 2 * M_PI * 5e6 * n / 20e6;
            const creal32_T v = x.at(n, c);
            const double re = v.re * std::cos(phase) - v.im * std::sin(phase);
            const double im = v.re * std::sin(phase) + v.im * std::cos(phase);
            EXPECT_NEAR(y.at(n, c).re, re, 1e-5) << n;  // single-precision phase
            EXPECT_NEAR(y.at(n, c).im, im, 1e-5) << n;
        }
        EXPECT_EQ(y.at(0, c).re, x.at(0, c).re);
        EXPECT_EQ(y.at(0, c).im, x.at(0, c).im);
    }
}

TEST(FrequencyOffset, ZeroOffsetEmptySignalAndZeroRate)
{
    const auto x = ramp(8, 2);
    coder::array<creal32_T, 2> y;
    ZD::frequencyOffset(x, 40e6, 0.0F, y);
    for (int i = 0; i < x.numel(); ++i) {
        EXPECT_EQ(y[i].re, x[i].re);
        EXPECT_EQ(y[i].im, x[i].im);
    }
    coder::array<creal32_T, 2> empty;
    empty.set_size(0, 4);
    ZD::frequencyOffset(empty, 20e6, 1e3, y);
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 4);
    ZD::frequencyOffset(x, 0.0, 1e3, y);
    for (const creal32_T& v : y) EXPECT_TRUE(std::isnan(v.re) && std::isnan(v.im));
    ZD::frequencyOffset(x, 20e6, NAN, y);
    for (const creal32_T& v : y) EXPECT_TRUE(std::isnan(v.re));
}

}  // namespace
