/*
 * Checks a frequency shift that multiplies row n of every column by a phasor of angle 2 pi df n /
 * fs. The matrix form is compared with a double-precision rotation and tried on zero, empty and
 * NaN-producing inputs. The pointer form takes strides and a first row, and its variant with kept
 * phasors must reproduce the plain one exactly over a sequence of stretches that share one phasor
 * object.
 */
#include "baseband/dsp/frequency_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Every element gets a different value, so a mix-up of rows or columns changes the result.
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
            // At 5 MHz and 20 MHz the angle grows by pi / 2 per row, so row 1 turns (re, im) into
            // (-im, re).
            const double phase = 2 * M_PI * 5e6 * n / 20e6;
            const creal32_T v = x.at(n, c);
            const double re = v.re * std::cos(phase) - v.im * std::sin(phase);
            const double im = v.re * std::sin(phase) + v.im * std::cos(phase);
            EXPECT_NEAR(y.at(n, c).re, re, 1e-5) << n;  // single-precision phase
            EXPECT_NEAR(y.at(n, c).im, im, 1e-5) << n;
        }
        // Row 0 has angle zero and must come through exactly, without the tolerance.
        EXPECT_EQ(y.at(0, c).re, x.at(0, c).re);
        EXPECT_EQ(y.at(0, c).im, x.at(0, c).im);
    }
}

TEST(FrequencyOffset, ZeroOffsetEmptySignalAndZeroRate)
{
    const auto x = ramp(8, 2);
    coder::array<creal32_T, 2> y;
    // A zero offset has to reproduce the input exactly in every row.
    ZD::frequencyOffset(x, 40e6, 0.0F, y);
    for (int i = 0; i < x.numel(); ++i) {
        EXPECT_EQ(y[i].re, x[i].re);
        EXPECT_EQ(y[i].im, x[i].im);
    }
    coder::array<creal32_T, 2> empty;
    empty.set_size(0, 4);
    ZD::frequencyOffset(empty, 20e6, 1e3, y);
    // y still has its 8 x 2 shape from the call before, so this also shows that the output is
    // resized for an empty signal.
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 4);
    // With a zero rate even row 0 is NaN, because its sample time is 0 / 0.
    ZD::frequencyOffset(x, 0.0, 1e3, y);
    for (const creal32_T& v : y) EXPECT_TRUE(std::isnan(v.re) && std::isnan(v.im));
    ZD::frequencyOffset(x, 20e6, NAN, y);
    for (const creal32_T& v : y) EXPECT_TRUE(std::isnan(v.re));
}

// Stretches shifted with kept phasors are the stretches the plain kernel
// shifts, bit for bit: later stretches before earlier ones, overlaps and
// gaps, several columns apart by a stride, in place, and offsets or rates
// that change (a negative zero, an infinite and a not-a-number offset, a zero
// rate among them) so that the kept phasors must be made again.
TEST(FrequencyOffset, KeptPhasorsGiveThePlainShift)
{
    struct Stretch {
        double fs;
        float df;
        int firstRow, rows;
    };
    // The order matters, since each entry meets the phasors left by those before it. Rows 0 .. 639
    // are extended to 1279 and then to 5319, the entry at 7000 leaves a gap, and the one at 100
    // goes back to the start.
    const Stretch stretches[] = {
        {80e6, -1234.5F, 0, 640},  {80e6, -1234.5F, 0, 1280},  {80e6, -1234.5F, 320, 5000},
        {80e6, -1234.5F, 7000, 65}, {80e6, -1234.5F, 100, 3},   {80e6, 777.25F, 40, 200},
        {80e6, 777.25F, 0, 1},      {160e6, 777.25F, 0, 300},   {160e6, -0.0F, 5, 70},
        {160e6, 0.0F, 0, 129},      {20e6, INFINITY, 0, 10},    {20e6, NAN, 3, 10},
        {0.0, 5.0F, 0, 17},         {20e6, 5e6F, 0, 0},         {20e6, 5e6F, 12, 64},
    };
    constexpr int kCols = 3;
    // The stride must exceed the furthest row reached, 7000 + 65 = 7065, or a stretch would run
    // into the next column.
    constexpr std::ptrdiff_t kStride = 8000;
    std::vector<creal32_T> x(kCols * kStride);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = {std::sin(0.37F * static_cast<float>(i)) * 900.0F, std::cos(0.11F * static_cast<float>(i)) - 0.5F};
    }
    // Declared outside the loops so that its contents survive from one stretch to the next; a
    // fresh object per stretch would never test reuse.
    ZD::FrequencyShiftPhasors kept;
    for (const Stretch& s : stretches) {
        for (const bool inPlace : {false, true}) {
            // Both buffers start as full copies of x. Comparing them whole therefore also catches
            // writes outside the stretch, in the rows around it or between columns.
            std::vector<creal32_T> expected(x), actual(x);
            const creal32_T* from = x.data() + s.firstRow;
            ZD::frequencyOffset(from, kStride, s.rows, kCols, s.fs, s.df, expected.data() + s.firstRow, kStride,
                                s.firstRow);
            // In place, the source is the fresh copy in actual, which still equals x. This second
            // pass asks for the same stretch again with the phasors just used.
            ZD::frequencyOffset(kept, inPlace ? actual.data() + s.firstRow : from, kStride, s.rows, kCols, s.fs, s.df,
                                actual.data() + s.firstRow, kStride, s.firstRow);
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), x.size() * sizeof(creal32_T)), 0)
                << "rate " << s.fs << " offset " << s.df << " rows " << s.firstRow << " + " << s.rows
                << (inPlace ? " in place" : "");
        }
    }
}

}  // namespace
