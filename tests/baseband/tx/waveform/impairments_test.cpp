// IQ imbalance and the transmit-distance delay against their closed forms:
// branch gains of +-A/2 dB and axes turned by -+phase/2; the delay as a
// directly evaluated DFT phase ramp.
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/waveform/iq_imbalance.h"
#include "baseband/tx/waveform/tx_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

// The index runs on through all columns, so no two columns are alike and a mix-up between columns
// or between real and imaginary parts shows. The values are fixed, the first being 1 + 0j.
array<creal_T, 2> samples(int rows, int cols)
{
    array<creal_T, 2> x;
    x.set_size(rows, cols);
    for (int i = 0; i < x.numel(); ++i) x[i] = {std::cos(0.3 * i) + 0.1 * i, std::sin(0.7 * i) - 0.05 * i};
    return x;
}

TEST(IQImbalance, OneDecibelSplitsIntoTheTwoBranchGains)
{
    const array<creal_T, 2> x = samples(32, 2);
    array<creal_T, 2> y;
    // With zero phase the axes stay uncrossed, so each output part depends on one input part only:
    // 10^(1/40) = 1.0592537 on the real part and its inverse 0.9440609 on the imaginary part, 1 dB
    // apart.
    applyIQImbalance2BasebandSignal(x, 1.0, 0.0, y);
    ASSERT_EQ(y.size(0), 32);
    ASSERT_EQ(y.size(1), 2);
    for (int i = 0; i < x.numel(); ++i) {
        EXPECT_NEAR(y[i].re, 1.0592537 * x[i].re, 1e-7 * (1.0 + std::abs(x[i].re)));
        EXPECT_NEAR(y[i].im, 0.9440609 * x[i].im, 1e-7 * (1.0 + std::abs(x[i].im)));
    }
}

TEST(IQImbalance, PhaseTurnsTheAxesApartAndSinglePrecisionAgrees)
{
    const array<creal_T, 2> x = samples(16, 1);
    for (double a : {0.0, 1.0, -3.0}) {
        // At pi/2 the half angle is 45 degrees, where cosine equals sine and the imaginary output
        // is just the negated real one. The small angles of both signs are what tell the cosine
        // terms from the sine terms.
        for (double phi : {M_PI / 2.0, 0.2, -0.1}) {
            array<creal_T, 2> y;
            applyIQImbalance2BasebandSignal(x, a, phi, y);
            // Half of a dB as an amplitude gain is 10^(a/2/20). For a = -3 the gains are about
            // 0.841 and 1.189, so their product stays 1.
            const double gi = std::pow(10.0, a / 40.0);
            const double gq = std::pow(10.0, -a / 40.0);
            array<creal32_T, 2> xf;
            xf.set_size(16, 1);
            for (int i = 0; i < 16; ++i) xf[i] = {static_cast<float>(x[i].re), static_cast<float>(x[i].im)};
            array<creal32_T, 2> yf;
            applyIQImbalance2BasebandSignal(xf, static_cast<float>(a), static_cast<float>(phi), yf);
            for (int i = 0; i < 16; ++i) {
                const double re = gi * x[i].re * std::cos(phi / 2) - gq * x[i].im * std::sin(phi / 2);
                const double im = -gi * x[i].re * std::sin(phi / 2) + gq * x[i].im * std::cos(phi / 2);
                EXPECT_NEAR(y[i].re, re, 1e-12);
                EXPECT_NEAR(y[i].im, im, 1e-12);
                EXPECT_NEAR(yf[i].re, re, 1e-5);
                EXPECT_NEAR(yf[i].im, im, 1e-5);
            }
        }
    }
}

// y[a + n] = z[a + n], z the inverse DFT of X[k] exp(-j D 2 pi f_k / P).
std::vector<cd> directDelay(const array<creal_T, 2>& x, int col, double d, int p)
{
    // Needs p >= n: the sum over n samples of a p-point DFT is the column padded with zeros up to
    // p.
    const int n = x.size(0);
    std::vector<cd> spectrum(p);
    for (int k = 0; k < p; ++k) {
        for (int m = 0; m < n; ++m) spectrum[k] += cd(x.at(m, col).re, x.at(m, col).im) * std::polar(1.0, -2 * M_PI * k * m / p);
        // The upper half of the bins are negative frequencies: for p = 64, bin 63 counts as -1 and
        // bin 32 as -32. A whole-sample delay gives the same ramp either way, a fractional one
        // does not.
        const double f = k < p / 2 ? k : k - p;
        spectrum[k] *= std::polar(1.0, -d * f * 2 * M_PI / p);
    }
    std::vector<cd> z(p);
    for (int m = 0; m < p; ++m) {
        for (int k = 0; k < p; ++k) z[m] += spectrum[k] * std::polar(1.0, 2 * M_PI * k * m / p);
        z[m] /= p;
    }
    return z;
}

TEST(TxDistance, ThirtyMetresAtTwentyMegahertzDelayByTwoSamplesAndAFraction)
{
    ZuvevuriruZedudored engine;
    const double delay = 30.0 / 299792458.0 * 20e6;
    EXPECT_NEAR(delay, 2.0013846, 1e-7);
    // The transform size p must cover rows + 2: 62 rows fill 64 exactly, 63 rows need 65 and so
    // jump to 128, and 100 rows leave zeros at the end of 128.
    for (int rows : {62, 63, 100}) {
        const array<creal_T, 2> x = samples(rows, 2);
        array<creal_T, 2> y;
        simulateTxDistance(&engine, x, 20e6, 1.0, 30.0, y);
        // The output grows by the whole part of the delay, 2 samples; the fraction of 0.0013846
        // adds no further row.
        ASSERT_EQ(y.size(0), rows + 2);
        ASSERT_EQ(y.size(1), 2);
        int p = 1;
        while (p < rows + 2) p *= 2;
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(y.at(0, c).re, 0.0);
            EXPECT_EQ(y.at(1, c).im, 0.0);
            const std::vector<cd> z = directDelay(x, c, delay, p);
            // The circular DFT leaves small wrapped remainders of the fractional delay in z[0] and
            // z[1], while the output holds exact zeros there, so the comparison starts at row 2.
            for (int r = 2; r < rows + 2; ++r) {
                EXPECT_NEAR(y.at(r, c).re, z[r].real(), 1e-9) << rows << " " << r;
                EXPECT_NEAR(y.at(r, c).im, z[r].imag(), 1e-9) << rows << " " << r;
            }
        }
    }
}

TEST(TxDistance, WholeSampleDelaysAndTheResampleRatio)
{
    ZuvevuriruZedudored engine;
    const array<creal_T, 2> x = samples(10, 2);
    array<creal_T, 2> y;
    // One light-second at 3 Hz: exactly 3 samples, no transform.
    simulateTxDistance(&engine, x, 3.0, 1.0, 299792458.0, y);
    ASSERT_EQ(y.size(0), 13);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 3; ++r) EXPECT_EQ(y.at(r, c).re, 0.0);
        // Equality is exact because a whole-sample delay only moves the samples, without rounding.
        for (int r = 0; r < 10; ++r) EXPECT_EQ(y.at(r + 3, c).re, x.at(r, c).re);
    }
    // Doubling the ratio halves the delay: 6 Hz over ratio 2 is 3 samples again.
    array<creal_T, 2> z;
    simulateTxDistance(&engine, x, 6.0, 2.0, 299792458.0, z);
    ASSERT_EQ(z.size(0), 13);
    for (int i = 0; i < z.numel(); ++i) EXPECT_EQ(z[i].re, y[i].re);
}

TEST(TxDistance, NegativeAndNonFiniteValuesAreRefused)
{
    ZuvevuriruZedudored engine;
    const array<creal_T, 2> x = samples(10, 1);
    array<creal_T, 2> y;
    EXPECT_THROW(simulateTxDistance(&engine, x, 20e6, 1.0, -30.0, y), std::invalid_argument);
    EXPECT_THROW(simulateTxDistance(&engine, x, 20e6, 1.0, NAN, y), std::invalid_argument);
    // A zero rate, or the infinite ratio below, would still yield a finite delay of 0, so a check
    // of the resulting delay alone would let both through.
    EXPECT_THROW(simulateTxDistance(&engine, x, 0.0, 1.0, 30.0, y), std::invalid_argument);
    EXPECT_THROW(simulateTxDistance(&engine, x, 20e6, INFINITY, 30.0, y), std::invalid_argument);
    // All arguments are finite here, but the delay comes to about 6.7e28 samples, far beyond what
    // an int row count can hold.
    EXPECT_THROW(simulateTxDistance(&engine, x, 20e6, 1.0, 1e30, y), std::invalid_argument);
}

}  // namespace
