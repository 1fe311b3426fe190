/*
 * Checks complex cross-correlation against a direct double-precision sum over the lags. The
 * function has two methods, direct sums and an FFT, and the engine's singleCacheBuilt flag tells
 * which one ran; tests that read the flag therefore start with a new engine. Further cases cover
 * NaN input, empty input and the sign of zero imaginary parts.
 */
#include "baseband/dsp/xcorr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cd = std::complex<double>;

// Narrows to float before either side computes, so the reference works on the same rounded samples
// as the function under test.
coder::array<creal32_T, 1> toArray(const std::vector<cd>& v)
{
    coder::array<creal32_T, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        a[static_cast<int>(i)] = {static_cast<float>(v[i].real()), static_cast<float>(v[i].imag())};
    }
    return a;
}

// The definition, in double: lag l = t - (m - 1).
std::vector<cd> reference(const coder::array<creal32_T, 1>& x, const coder::array<creal32_T, 1>& y)
{
    const int nx = x.size(0);
    const int ny = y.size(0);
    const int m = std::max(nx, ny);
    // There are 2m - 1 lags, with m the longer length. At least one input must be non-empty, or
    // the length would be -1.
    std::vector<cd> r(2 * m - 1);
    for (int t = 0; t < 2 * m - 1; ++t) {
        const int lag = t - (m - 1);
        for (int j = 0; j < ny; ++j) {
            // Samples outside x count as zero. For x of length 3 and y of length 1, t = 0 is lag
            // -2 and has no overlap, while t = 4 is lag 2 and picks x[2].
            if (j + lag >= 0 && j + lag < nx) {
                r[t] += cd(x[j + lag].re, x[j + lag].im) * std::conj(cd(y[j].re, y[j].im));
            }
        }
    }
    return r;
}

std::vector<cd> randomVector(int n, unsigned seed)
{
    std::mt19937 g(seed);
    std::normal_distribution<double> d;
    std::vector<cd> v(n);
    for (auto& z : v) z = drawn::complexOf<double>(d, g);
    return v;
}

TEST(Xcorr, MatchesTheDefinitionOnBothMethods)
{
    struct Case {
        int nx;
        int ny;
    };
    // 16/16 stays direct, 160/160 goes through the FFT, unequal lengths both ways.
    for (Case c : {Case{16, 16}, Case{160, 160}, Case{3, 40}, Case{300, 7}, Case{1, 1}, Case{64, 200}}) {
        ZuvevuriruZedudored inst;
        // The offsets 1 and 2 keep the seeds apart when the lengths are equal, so x and y differ.
        const auto x = toArray(randomVector(c.nx, 1u + c.nx));
        const auto y = toArray(randomVector(c.ny, 2u + c.ny));
        coder::array<creal32_T, 1> r;
        ZD::xcorr(&inst, x, y, r);
        const auto want = reference(x, y);
        ASSERT_EQ(r.size(0), static_cast<int>(want.size()));
        // The tolerance follows the largest lag, because single-precision FFT rounding spreads
        // over all lags and may exceed the size of a small one.
        double scale = 0;
        for (const cd& w : want) scale = std::max(scale, std::abs(w));
        for (int t = 0; t < r.size(0); ++t) {
            EXPECT_NEAR(r[t].re, want[t].real(), 1e-5 * scale) << c.nx << "/" << c.ny << " t=" << t;
            EXPECT_NEAR(r[t].im, want[t].imag(), 1e-5 * scale) << c.nx << "/" << c.ny << " t=" << t;
        }
    }
}

TEST(Xcorr, MethodChoiceFollowsTheCostEstimate)
{
    struct Case {
        int n;
        bool viaFft;
    };
    // The choice is not a plain length threshold: 16 stays direct, yet length 1 goes through the
    // FFT.
    for (Case c : {Case{16, false}, Case{160, true}, Case{1, true}}) {
        ZuvevuriruZedudored inst;
        const auto x = toArray(randomVector(c.n, 5u));
        coder::array<creal32_T, 1> r;
        ZD::xcorr(&inst, x, x, r);
        EXPECT_EQ(inst.getStackData()->pd->singleCacheBuilt, c.viaFft) << c.n;
    }
}

TEST(Xcorr, NonFiniteInputStaysConfinedToItsLags)
{
    ZuvevuriruZedudored inst;
    std::vector<cd> xv = randomVector(200, 9u);
    // A transform would spread this NaN over every lag, so the test holds only on the direct path,
    // which the last check confirms.
    xv[0] = cd(NAN, 0);
    const auto x = toArray(xv);
    const auto y = toArray({cd(1, 0)});
    coder::array<creal32_T, 1> r;
    ZD::xcorr(&inst, x, y, r);
    ASSERT_EQ(r.size(0), 399);
    // Only lag 0 (index 199) sums x[0]; the direct method keeps the NaN there.
    for (int t = 0; t < 399; ++t) EXPECT_EQ(std::isnan(r[t].re), t == 199) << t;
    EXPECT_FALSE(inst.getStackData()->pd->singleCacheBuilt);
}

TEST(Xcorr, SmallAndEmptyCases)
{
    ZuvevuriruZedudored inst;
    coder::array<creal32_T, 1> r;
    // The two negative lags have no overlap and give 0, then lags 0, 1 and 2 return x itself.
    ZD::xcorr(&inst, toArray({cd(1, 0), cd(2, 0), cd(3, 0)}), toArray({cd(1, 0)}), r);
    const float want[5] = {0, 0, 1, 2, 3};
    ASSERT_EQ(r.size(0), 5);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(r[t].re, want[t]);
        EXPECT_EQ(r[t].im, 0.0F);
    }

    ZD::xcorr(&inst, toArray({cd(2, 1)}), toArray({cd(0, 3)}), r);
    ASSERT_EQ(r.size(0), 1);
    EXPECT_FLOAT_EQ(r[0].re, 3.0F);  // (2 + i)(-3i) = 3 - 6i
    EXPECT_FLOAT_EQ(r[0].im, -6.0F);

    // The length follows the longer input even when the other is empty: 2 * 4 - 1 = 7 zeros. With
    // both empty the result is empty.
    ZD::xcorr(&inst, toArray({}), toArray(randomVector(4, 3u)), r);
    ASSERT_EQ(r.size(0), 7);
    for (int t = 0; t < 7; ++t) EXPECT_TRUE(r[t].re == 0 && r[t].im == 0);

    ZD::xcorr(&inst, toArray({}), toArray({}), r);
    EXPECT_EQ(r.size(0), 0);
}

TEST(Xcorr, FftMethodLeavesNoNegativeZeroImaginaryParts)
{
    ZuvevuriruZedudored inst;
    std::vector<cd> v(160, cd(1, 0));  // real input: imaginary lags are zero
    coder::array<creal32_T, 1> r;
    ZD::xcorr(&inst, toArray(v), toArray(v), r);
    ASSERT_TRUE(inst.getStackData()->pd->singleCacheBuilt);
    // Negative zero compares equal to zero, so only signbit can tell them apart. Lags with a small
    // rounding residue are passed over.
    for (int t = 0; t < r.size(0); ++t) {
        if (r[t].im == 0) {
            EXPECT_FALSE(std::signbit(r[t].im)) << t;
        }
    }
}

}  // namespace
