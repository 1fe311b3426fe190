#include "baseband/dsp/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "baseband/dsp/upfirdn.h"

namespace {

using cd = std::complex<double>;
using ZD::b_signal::internal::resample::ResampleParser;

template <typename C>
coder::array<C, 2> randomSignal(int rows, int cols, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    coder::array<C, 2> x;
    x.set_size(rows, cols);
    for (C& v : x) v = {static_cast<decltype(v.re)>(u(g)), static_cast<decltype(v.re)>(u(g))};
    return x;
}

// Upsample by p, filter, downsample by q, on one column, by the definition.
std::vector<cd> upfirdnReference(const std::vector<cd>& x, const std::vector<double>& h, int p, int q)
{
    const int total = (static_cast<int>(x.size()) - 1) * p + static_cast<int>(h.size());
    std::vector<cd> up(total, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) up[i * p] = x[i];
    std::vector<cd> full(total, 0.0);
    for (int n = 0; n < total; ++n) {
        for (std::size_t k = 0; k < h.size() && static_cast<int>(k) <= n; ++k) full[n] += h[k] * up[n - k];
    }
    std::vector<cd> y;
    for (int n = 0; n < total; n += q) y.push_back(full[n]);
    return y;
}

TEST(Upfirdn, MatchesUpsampleFilterDownsample)
{
    struct Case {
        int nx;
        int cols;
        int taps;
        int p;
        int q;
        int rowsOut;
    };
    const std::vector<Case> cases = {
        {4, 1, 5, 3, 2, 7}, {10, 2, 4, 1, 1, 13}, {9, 1, 1, 1, 3, 3}, {6, 3, 7, 2, 5, 4}, {20, 1, 31, 5, 3, 42},
    };
    for (const Case& c : cases) {
        auto x = randomSignal<creal_T>(c.nx, c.cols, 3u + c.nx);
        coder::array<double, 1> h;
        h.set_size(c.taps);
        std::vector<double> hv(c.taps);
        for (int k = 0; k < c.taps; ++k) hv[k] = h[k] = std::cos(0.3 * k) + 0.1;
        coder::array<creal_T, 2> y;
        ZD::upfirdn(x, h, c.p, c.q, y);
        ASSERT_EQ(y.size(0), c.rowsOut);
        ASSERT_EQ(y.size(1), c.cols);
        for (int col = 0; col < c.cols; ++col) {
            std::vector<cd> xc(c.nx);
            for (int i = 0; i < c.nx; ++i) xc[i] = cd(x.at(i, col).re, x.at(i, col).im);
            const auto want = upfirdnReference(xc, hv, c.p, c.q);
            ASSERT_EQ(static_cast<int>(want.size()), c.rowsOut);
            for (int m = 0; m < c.rowsOut; ++m) {
                EXPECT_NEAR(y.at(m, col).re, want[m].real(), 1e-12);
                EXPECT_NEAR(y.at(m, col).im, want[m].imag(), 1e-12);
            }
        }
    }
    // A row stays a row.
    auto row = randomSignal<creal32_T>(1, 6, 1u);
    coder::array<float, 1> h;
    h.set_size(3);
    h[1] = 1;
    coder::array<creal32_T, 2> y;
    ZD::upfirdn(row, h, 2, 1, y);
    EXPECT_EQ(y.size(0), 1);
    EXPECT_EQ(y.size(1), 13);
    EXPECT_EQ(y[1].re, row[0].re);
}

TEST(Downsample, KeepsEveryNthSampleFromTheFirst)
{
    auto col = randomSignal<creal32_T>(10, 2, 4u);
    coder::array<creal32_T, 2> y;
    ZD::downsample(col, 3, y);
    ASSERT_EQ(y.size(0), 4);
    ASSERT_EQ(y.size(1), 2);
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(y.at(k, c).re, col.at(3 * k, c).re);
    }
    auto row = randomSignal<creal32_T>(1, 7, 5u);
    ZD::downsample(row, 2.9, y);  // acts as 2
    ASSERT_EQ(y.size(0), 1);
    ASSERT_EQ(y.size(1), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(y[k].im, row[2 * k].im);
    ZD::downsample(col, 0, y);
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 2);

    auto d = randomSignal<creal_T>(5, 3, 6u);
    coder::array<creal_T, 2> yd;
    ZD::downsample(d, yd);
    ASSERT_EQ(yd.size(0), 3);
    ASSERT_EQ(yd.size(1), 3);
    EXPECT_EQ(yd.at(2, 1).re, d.at(4, 1).re);
}

TEST(ResamplePlan, DelayAndPaddingOfTheExamples)
{
    struct Case {
        int taps;
        double p;
        double q;
        int lx;
        double delay;
        int padded;
        int front;
    };
    for (Case c : {Case{3, 3, 1, 2, 2, 5, 1}, Case{41, 3, 2, 100, 11, 43, 2}}) {
        ResampleParser plan;
        plan.upFactor = c.p;
        plan.downFactor = c.q;
        plan.taps.set_size(c.taps);
        for (int k = 0; k < c.taps; ++k) plan.taps[k] = k + 1.0;
        plan.signal.set_size(c.lx, 1);
        plan.findDelayAndZeroPadFilter();
        EXPECT_EQ(plan.delay, c.delay);
        ASSERT_EQ(plan.paddedTaps.size(0), c.padded);
        for (int k = 0; k < c.padded; ++k) {
            const int tap = k - c.front;
            EXPECT_EQ(plan.paddedTaps[k], tap >= 0 && tap < c.taps ? tap + 1.0 : 0.0) << k;
        }
    }
}

TEST(Resample, ShapesAndIdentities)
{
    coder::array<float, 2> h;
    h.set_size(1, 7);
    for (int k = 0; k < 7; ++k) h[k] = 0.25F * (k + 1);
    struct Case {
        int rows;
        int cols;
        double p;
        double q;
        int outRows;
        int outCols;
    };
    for (Case c : {Case{1, 10, 3, 2, 1, 15}, Case{10, 3, 1.5, 1, 15, 3}, Case{1, 1, 3, 1, 1, 3},
                   Case{12, 1, 1, 4, 3, 1}}) {
        auto x = randomSignal<creal32_T>(c.rows, c.cols, 8u);
        coder::array<creal32_T, 2> y;
        ZD::resample(x, c.p, c.q, h, y);
        EXPECT_EQ(y.size(0), c.outRows);
        EXPECT_EQ(y.size(1), c.outCols);
    }
    // 1/1 leaves the signal untouched, row or column.
    for (int rows : {1, 6}) {
        auto x = randomSignal<creal32_T>(rows, 6 / rows, 9u);
        coder::array<creal32_T, 2> y;
        ZD::resample(x, 5.0, 5.0, h, y);
        ASSERT_EQ(y.size(0), x.size(0));
        ASSERT_EQ(y.size(1), x.size(1));
        for (int i = 0; i < x.numel(); ++i) EXPECT_EQ(y[i].re, x[i].re);
        ZD::resample(x, 7.0F, 7.0, y);
        for (int i = 0; i < x.numel(); ++i) EXPECT_EQ(y[i].im, x[i].im);
    }
    // A row filter and a column filter are the same filter; zeros give zeros.
    auto x = randomSignal<creal_T>(9, 2, 10u);
    coder::array<double, 2> hr;
    coder::array<double, 2> hc;
    hr.set_size(1, 5);
    hc.set_size(5, 1);
    for (int k = 0; k < 5; ++k) hr[k] = hc[k] = 1.0 / (k + 1);
    coder::array<creal_T, 2> yr;
    coder::array<creal_T, 2> yc;
    ZD::resample(x, 2, 3, hr, yr);
    ZD::resample(x, 2, 3, hc, yc);
    ASSERT_EQ(yr.size(0), 6);
    for (int i = 0; i < yr.numel(); ++i) EXPECT_EQ(yr[i].re, yc[i].re);
    for (double& v : hr) v = 0;
    ZD::resample(x, 2, 3, hr, yr);
    for (const creal_T& v : yr) EXPECT_TRUE(v.re == 0 && v.im == 0);
}

TEST(Resample, ByTwoReproducesEveryInputSampleTimesTheCentreTap)
{
    // Given filter: every even offset from the centre is zero, so the even
    // outputs are exactly the input samples times the centre tap.
    coder::array<double, 2> h;
    h.set_size(1, 41);
    for (int k = 0; k < 41; ++k) {
        const int off = k - 20;
        h[k] = off == 0 ? 1.5 : (off % 2 == 0 ? 0.0 : 0.3 / off);
    }
    auto x = randomSignal<creal_T>(1, 64, 11u);
    coder::array<creal_T, 2> y;
    ZD::resample(x, 2, 1, h, y);
    ASSERT_EQ(y.size(1), 128);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(y[2 * k].re, 1.5 * x[k].re) << k;
        EXPECT_EQ(y[2 * k].im, 1.5 * x[k].im) << k;
    }

    // Designed filter: its taps at even offsets vanish up to rounding, and the
    // centre tap of a gain-2 half-band design is close to 1.
    auto xs = randomSignal<creal32_T>(1, 64, 12u);
    coder::array<creal32_T, 2> ys;
    ZD::resample(xs, 2.0F, 1.0, ys);
    ASSERT_EQ(ys.size(1), 128);
    const double centre = ys[0].re / xs[0].re;
    EXPECT_NEAR(centre, 1.0, 2e-3);
    for (int k = 0; k < 64; ++k) {
        EXPECT_NEAR(ys[2 * k].re, centre * xs[k].re, 1e-5) << k;
        EXPECT_NEAR(ys[2 * k].im, centre * xs[k].im, 1e-5) << k;
    }
}

TEST(Resample, DesignedResamplingFollowsASine)
{
    // A slow tone resampled by 3/2 lands on the tone at the new instants.
    const int n = 200;
    coder::array<creal32_T, 2> x;
    x.set_size(n, 1);
    const double f = 0.02;  // cycles per input sample
    for (int i = 0; i < n; ++i) {
        x[i] = {static_cast<float>(std::cos(2 * M_PI * f * i)), static_cast<float>(std::sin(2 * M_PI * f * i))};
    }
    coder::array<creal32_T, 2> y;
    ZD::resample(x, 3.0F, 2.0, y);
    ASSERT_EQ(y.size(0), 300);
    for (int k = 60; k < 240; ++k) {
        const double t = k * 2.0 / 3.0;
        EXPECT_NEAR(y[k].re, std::cos(2 * M_PI * f * t), 2e-3) << k;
        EXPECT_NEAR(y[k].im, std::sin(2 * M_PI * f * t), 2e-3) << k;
    }
}

TEST(Resample, OffsetRatiosStayWithinTheFactorBound)
{
    struct Case {
        float p;
        double q;
        double maxError;  // of the applied ratio
        bool exact;
    };
    const std::vector<Case> cases = {
        {20002000.0F, 20e6, 0, true},             // 10001/10000 fits the bound
        {20000100.0F, 20e6, 7.7e-6, false},       // 200001/200000 does not
        {20000000.5F, 20e6, 0, true},             // the half-hertz is lost to single precision
        {1.0F / 3.0F, 1.0, 7.7e-6, false},
        {40000204.0F, 20e6, 7.7e-6, false},
    };
    for (const Case& c : cases) {
        double up = 0;
        double down = 0;
        const double applied = ZD::designedResampleFactors(c.p, c.q, up, down);
        const double ratio = static_cast<double>(c.p) / c.q;
        EXPECT_LE(up, ZD::kMaxDesignedResampleFactor);
        EXPECT_LE(down, ZD::kMaxDesignedResampleFactor);
        EXPECT_EQ(applied, up / down);
        if (c.exact) {
            EXPECT_EQ(applied, ratio) << c.p;
        } else {
            EXPECT_NE(applied, ratio) << c.p;
            EXPECT_LE(std::fabs(applied / ratio - 1.0), c.maxError) << c.p;
        }
    }
    double up = 0;
    double down = 0;
    EXPECT_EQ(ZD::designedResampleFactors(20000000.5F, 20e6, up, down), 1.0);  // visible to the caller

    // The bounded ratio resamples without exhausting memory.
    auto x = randomSignal<creal32_T>(1, 50, 13u);
    coder::array<creal32_T, 2> y;
    ZD::resample(x, 20000100.0F + 37000.0F, 20e6, y);
    EXPECT_EQ(y.size(0), 1);
    EXPECT_GE(y.size(1), 50);
}

}  // namespace
