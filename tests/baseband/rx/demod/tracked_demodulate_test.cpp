// Pilot-tracked demodulation of symbols made by the transmit road's OFDM
// modulator, with the 20 MHz OFDM pilot layout and polarity written out as
// the standard gives them; the per-symbol phase and timing slope put on the
// symbols are recovered, and from them the residual CFO and the SFO.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/sfo_residual_cfo.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using ZD::coder::array;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kN = 64, kCp = 16, kL = 80;

// Pilot polarity p0, p1, ... of the 20 MHz OFDM PHY (data symbol n uses p(n+1)).
constexpr int kPolarity[] = {1,  1,  1,  1,  -1, -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,
                             -1, -1, 1,  1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1};
// Pilot subcarriers -21, -7, 7, 21 carry 1, 1, 1, -1 before the polarity.
constexpr int kPilotTones[] = {-21, -7, 7, 21};
constexpr int kPilotValues[] = {1, 1, 1, -1};

struct Field {
    array<double, 1> freq, bins, pilotPositions;
    array<float, 2> reference;
    std::vector<std::complex<double>> data;  // occupied values per symbol, unit power
    std::vector<creal_T> grid;               // N x Nsym
    int symbols = 0;
};

// QPSK data and the standard's pilots on the 52 occupied subcarriers, each
// symbol n turned by exp(j (phase(n) + slope(n) f)).
Field makeField(int symbols, const std::vector<double>& phase, const std::vector<double>& slope)
{
    Field f;
    f.symbols = symbols;
    f.freq.set_size(52);
    f.bins.set_size(52);
    int k = 0;
    for (int tone = -26; tone <= 26; ++tone) {
        if (tone == 0) continue;
        f.freq[k] = tone;
        f.bins[k] = tone + kN / 2 + 1;
        ++k;
    }
    f.pilotPositions.set_size(4);
    for (int i = 0; i < 4; ++i) f.pilotPositions[i] = kPilotTones[i] + 26 + (kPilotTones[i] > 0 ? 0 : 1);
    f.reference.set_size(4, symbols);
    std::mt19937 rng(11);
    std::bernoulli_distribution bit;
    f.grid.assign(static_cast<std::size_t>(kN) * symbols, creal_T{0, 0});
    const double gain = kN / std::sqrt(52.0);
    for (int n = 0; n < symbols; ++n) {
        const int polarity = kPolarity[(n + 1) % 32];
        for (int i = 0; i < 4; ++i) f.reference[i + 4 * n] = static_cast<float>(kPilotValues[i] * polarity);
        for (int j = 0; j < 52; ++j) {
            std::complex<double> v = drawn::complexOf<double>([&] { return (bit(rng) ? 1 : -1) / std::sqrt(2.0); });
            for (int i = 0; i < 4; ++i) {
                if (f.pilotPositions[i] - 1 == j) v = kPilotValues[i] * polarity;
            }
            f.data.push_back(v);
            const double tone = f.freq[j];
            const std::complex<double> turned = v * std::polar(1.0, phase[n] + slope[n] * tone);
            f.grid[static_cast<std::size_t>(tone + kN / 2 + kN * n)] = {gain * turned.real(), gain * turned.imag()};
        }
    }
    return f;
}

std::vector<creal_T> modulate(ZuvevuriruZedudored& engine, const Field& f)
{
    std::vector<creal_T> samples(static_cast<std::size_t>(kL) * f.symbols);
    ZD::wlan::internal::modulateOfdmSymbols(*engine.getStackData()->pd, f.grid, kN, f.symbols, 1, kCp, kCp, samples);
    return samples;
}

array<creal32_T, 2> block(const std::vector<creal_T>& samples, std::size_t rows)
{
    array<creal32_T, 2> b;
    b.set_size(static_cast<int>(rows), 1);
    for (std::size_t i = 0; i < rows; ++i) {
        b[static_cast<int>(i)] = i < samples.size() ? creal32_T{static_cast<float>(samples[i].re),
                                                                 static_cast<float>(samples[i].im)}
                                                    : creal32_T{0, 0};
    }
    return b;
}

array<creal32_T, 3> flatChannel(int rows)
{
    array<creal32_T, 3> h;
    h.set_size(rows, 1, 1);
    for (creal32_T& v : h) v = {1.0F, 0.0F};
    return h;
}

struct Tracked {
    array<creal32_T, 3> subcarriers, pilots;
    array<float, 1> phase, slope;
    float pilotError = 0;
};

Tracked track(ZuvevuriruZedudored& engine, const Field& f, const array<creal32_T, 2>& samples)
{
    Tracked t;
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    t.pilotError = demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(52), f.reference, kN, kCp, 52, f.freq,
                                                   f.bins, f.pilotPositions, 1, kN, f.symbols, 0.75 * kCp, kCp,
                                                   rotation, t.subcarriers, t.pilots, t.phase, t.slope);
    return t;
}

double wrapped(double a) { return std::remainder(a, kTwoPi); }

void expectDataRestored(const Field& f, const Tracked& t, double tolerance)
{
    for (int n = 0; n < f.symbols; ++n) {
        for (int k = 0; k < 52; ++k) {
            const auto want = f.data[static_cast<std::size_t>(k + 52 * n)];
            const creal32_T got = t.subcarriers[k + 52 * n];
            ASSERT_NEAR(got.re, want.real(), tolerance) << "symbol " << n << " tone " << f.freq[k];
            ASSERT_NEAR(got.im, want.imag(), tolerance) << "symbol " << n << " tone " << f.freq[k];
        }
    }
}

TEST(TrackedDemodulation, RecoversEachSymbolsPhaseAndTimingSlopeAndUndoesThem)
{
    ZuvevuriruZedudored engine;
    const int symbols = 20;
    std::vector<double> phase(symbols), slope(symbols);
    for (int n = 0; n < symbols; ++n) {
        phase[n] = 0.4 + 0.3 * n;  // passes +-pi: the reported phase is wrapped
        slope[n] = 0.02 - 0.003 * n;
    }
    const Field f = makeField(symbols, phase, slope);
    const auto samples = modulate(engine, f);
    const Tracked t = track(engine, f, block(samples, samples.size()));
    ASSERT_EQ(t.phase.numel(), symbols);
    for (int n = 0; n < symbols; ++n) {
        EXPECT_NEAR(wrapped(t.phase[n] - phase[n]), 0.0, 1e-4) << n;
        EXPECT_NEAR(t.slope[n], slope[n], 1e-5) << n;
    }
    expectDataRestored(f, t, 1e-4);
    EXPECT_LT(t.pilotError, 1e-8F);
}

// A sample inserted before symbol 6 delays the rest of the field: symbol 6 is
// sampled one sample early and reports a slope of -2 pi / N. With a spare row
// in the block the window follows and later symbols report no slope; in a
// block that ends with the last symbol the window cannot move, and every later
// symbol reports the slope but is still corrected.
TEST(TrackedDemodulation, WindowFollowsATimingSlipUnlessTheBlockEnds)
{
    const struct {
        int spareRows;
        double laterSlope;
    } cases[] = {{1, 0.0}, {0, -kTwoPi / kN}};
    for (const auto& c : cases) {
        ZuvevuriruZedudored engine;
        const int symbols = 12, slip = 6;
        const Field f = makeField(symbols, std::vector<double>(symbols, 0.0), std::vector<double>(symbols, 0.0));
        auto samples = modulate(engine, f);
        samples.insert(samples.begin() + slip * kL, samples[static_cast<std::size_t>(slip * kL)]);
        const Tracked t = track(engine, f, block(samples, static_cast<std::size_t>(symbols * kL + c.spareRows)));
        for (int n = 0; n < symbols; ++n) {
            const double want = n < slip ? 0.0 : (n == slip ? -kTwoPi / kN : c.laterSlope);
            EXPECT_NEAR(t.slope[n], want, 1e-4) << "spare " << c.spareRows << " symbol " << n;
        }
        expectDataRestored(f, t, 1e-3);
    }
}

// A pilot in a deep notch: the channel estimate gives it 1/20 of the others'
// amplitude and what is received there is turned by nearly half a turn, as
// noise in the notch leaves it. The phase and slope come from the other
// pilots; unwrapped across the pilots, the notch pilot's phase would carry
// every pilot after it a whole turn away and tilt the line for every tone.
TEST(TrackedDemodulation, APilotInANotchDoesNotTiltTheLine)
{
    const struct {
        double slope, notchError;
    } cases[] = {{0.03, 2.9}, {-0.03, -2.9}, {0.05, 2.5}};
    constexpr int kNotchPilot = 1;  // subcarrier -7
    constexpr double kNotchGain = 0.05;
    for (const auto& c : cases) {
        ZuvevuriruZedudored engine;
        const int symbols = 6;
        Field f = makeField(symbols, std::vector<double>(symbols, 0.2), std::vector<double>(symbols, c.slope));
        const int row = static_cast<int>(f.pilotPositions[kNotchPilot]) - 1;
        const double tone = f.freq[row];
        for (int n = 0; n < symbols; ++n) {
            creal_T& v = f.grid[static_cast<std::size_t>(tone + kN / 2 + kN * n)];
            const std::complex<double> notched =
                std::complex<double>(v.re, v.im) * std::polar(kNotchGain, c.notchError);
            v = {notched.real(), notched.imag()};
        }
        const auto samples = modulate(engine, f);
        array<creal32_T, 3> channel = flatChannel(52);
        channel[row] = {static_cast<float>(kNotchGain), 0.0F};
        Tracked t;
        array<creal_T, 1> rotation;
        rotation.set_size(kN);
        for (creal_T& r : rotation) r = {1.0, 0.0};
        demodulateWithPhaseTrackingCore(&engine, block(samples, samples.size()), channel, f.reference, kN, kCp, 52,
                                        f.freq, f.bins, f.pilotPositions, 1, kN, symbols, 0.75 * kCp, kCp, rotation,
                                        t.subcarriers, t.pilots, t.phase, t.slope);
        for (int n = 0; n < symbols; ++n) {
            EXPECT_NEAR(wrapped(t.phase[n] - 0.2), 0.0, 0.01) << "slope " << c.slope << " symbol " << n;
            EXPECT_NEAR(t.slope[n], c.slope, 5e-4) << "slope " << c.slope << " symbol " << n;
        }
        for (int k = 0; k < 52; ++k) {
            if (k == row) continue;
            const auto want = f.data[static_cast<std::size_t>(k)];
            const creal32_T got = t.subcarriers[k];
            EXPECT_NEAR(got.re, want.real(), 0.02) << "slope " << c.slope << " tone " << f.freq[k];
            EXPECT_NEAR(got.im, want.imag(), 0.02) << "slope " << c.slope << " tone " << f.freq[k];
        }
    }
}

// White noise of a known variance on the samples: the noise the pilots show
// is that variance in the bins' scale (52/64 of it), within the spread of
// 1600 pilot values. The error left after each symbol's two-parameter line
// alone is 3/4 of it with four pilots. The same variance handed in as the
// known noise per sample comes out at the same scale; none keeps the pilots'.
TEST(TrackedDemodulation, PilotNoiseIsTheNoiseVarianceOfTheBins)
{
    ZuvevuriruZedudored engine;
    const int symbols = 400;
    const Field f = makeField(symbols, std::vector<double>(symbols, 0.3), std::vector<double>(symbols, 0.01));
    auto samples = modulate(engine, f);
    const double sigma = 0.05;
    std::mt19937 rng(5);
    std::normal_distribution<double> g(0.0, sigma / std::sqrt(2.0));
    for (creal_T& v : samples) v = {v.re + g(rng), v.im + g(rng)};
    const Tracked t = track(engine, f, block(samples, samples.size()));
    const double binNoise = sigma * sigma * 52.0 / 64.0;
    EXPECT_NEAR(t.pilotError / binNoise, 1.0, 0.08);

    trackingRecoveryConfig options{};
    EXPECT_EQ(dataFieldNoise(t.pilotError, options, kN, 52, 1), t.pilotError);
    options.KnownNoiseVariance = sigma * sigma;
    EXPECT_NEAR(dataFieldNoise(t.pilotError, options, kN, 52, 1) / t.pilotError, 1.0, 0.08);
}

// A sampling clock offset of +-40 ppm over a 335-symbol field with white
// noise at about 14 dB per tone. Each symbol's own four pilots fix its slope
// only to some 0.004 rad per subcarrier, which the outer tones multiply by up
// to 26; the tracked slope follows the drift (and the window's step once the
// tilt passes 0.9 of a sample) far closer, so that the outer tones are left
// with little more error than the noise.
TEST(TrackedDemodulation, OuterTonesKeepTheNoiseUnderASamplingOffset)
{
    for (const double ppm : {40.0, -40.0}) {
        SCOPED_TRACE(ppm);
        ZuvevuriruZedudored engine;
        const int symbols = 335;
        std::vector<double> phase(symbols), slope(symbols);
        for (int n = 0; n < symbols; ++n) {
            phase[n] = 0.002 * n;
            slope[n] = kTwoPi * ppm * 1e-6 * (n + 2) * kL / kN;
        }
        const Field f = makeField(symbols, phase, slope);
        auto samples = modulate(engine, f);
        const double sigma = 0.2;
        std::mt19937 rng(17);
        std::normal_distribution<double> g(0.0, sigma / std::sqrt(2.0));
        for (creal_T& v : samples) v = {v.re + g(rng), v.im + g(rng)};
        const Tracked t = track(engine, f, block(samples, samples.size() + 4));
        const double binNoise = sigma * sigma * 52.0 / 64.0;
        double outer = 0.0, slopeError = 0.0;
        int outerCount = 0;
        for (int n = 0; n < symbols; ++n) {
            // Past the window's step the slope is one sample's ramp less.
            const double off = std::remainder(t.slope[n] - slope[n], kTwoPi / kN);
            slopeError += off * off;
            for (int k = 0; k < 52; ++k) {
                if (std::abs(f.freq[k]) < 22 || std::abs(f.freq[k]) == 21) continue;
                const auto want = f.data[static_cast<std::size_t>(k + 52 * n)];
                const creal32_T got = t.subcarriers[k + 52 * n];
                outer += std::norm(std::complex<double>(got.re, got.im) - want);
                ++outerCount;
            }
        }
        EXPECT_LT(std::sqrt(slopeError / symbols), 0.002);
        EXPECT_LT(outer / outerCount / binNoise, 1.3);
    }
}

TEST(TrackedDemodulation, FormsAndChannelLayoutsAgree)
{
    ZuvevuriruZedudored engine;
    const int symbols = 5;
    std::vector<double> phase(symbols, 0.7), slope(symbols, -0.01);
    const Field f = makeField(symbols, phase, slope);
    const auto samples = block(modulate(engine, f), static_cast<std::size_t>(symbols * kL));
    const Tracked a = track(engine, f, samples);

    array<double, 3> pages;
    pages.set_size(4, symbols, 1);
    for (int i = 0; i < pages.numel(); ++i) pages[i] = f.reference[i];
    Tracked c;
    c.pilotError = demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(4), pages, kN, kCp, 52, f.freq,
                                                   f.bins, f.pilotPositions, 1, kN, symbols, 0.75 * kCp, kCp,
                                                   c.subcarriers, c.pilots, c.phase, c.slope);
    ASSERT_EQ(c.subcarriers.numel(), a.subcarriers.numel());
    for (int i = 0; i < a.subcarriers.numel(); ++i) {
        EXPECT_EQ(a.subcarriers[i].re, c.subcarriers[i].re);
        EXPECT_EQ(a.subcarriers[i].im, c.subcarriers[i].im);
    }
    for (int n = 0; n < symbols; ++n) EXPECT_EQ(a.phase[n], c.phase[n]);
    EXPECT_EQ(a.pilotError, c.pilotError);

    // No symbol: empty outputs and no pilot error to report.
    Tracked none;
    array<float, 2> noReference;
    noReference.set_size(4, 0);
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    none.pilotError = demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(52), noReference, kN, kCp, 52,
                                                      f.freq, f.bins, f.pilotPositions, 1, kN, 0, 12, kCp, rotation,
                                                      none.subcarriers, none.pilots, none.phase, none.slope);
    EXPECT_EQ(none.subcarriers.size(0), 52);
    EXPECT_EQ(none.subcarriers.size(1), 0);
    EXPECT_EQ(none.phase.numel(), 0);
    EXPECT_TRUE(std::isnan(none.pilotError));
}

// A rotation factor other than one at a single data bin divides that bin
// alone: every other subcarrier, the pilots and the phases stay those of unit
// factors to the bit, and the bin divided by j comes out turned by -j.
TEST(TrackedDemodulation, ARotationFactorAtOneBinTurnsThatBinAlone)
{
    ZuvevuriruZedudored engine;
    const int symbols = 3;
    const Field f = makeField(symbols, {0.1, -0.2, 0.3}, std::vector<double>(symbols, 0.0));
    const auto samples = block(modulate(engine, f), static_cast<std::size_t>(symbols * kL));
    const Tracked unit = track(engine, f, samples);
    const int k0 = 10;  // a data tone (the pilots are at 5, 19, 32 and 46)
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    rotation[static_cast<int>(f.bins[k0]) - 1] = {0.0, 1.0};
    Tracked t;
    t.pilotError = demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(52), f.reference, kN, kCp, 52, f.freq,
                                                   f.bins, f.pilotPositions, 1, kN, symbols, 0.75 * kCp, kCp,
                                                   rotation, t.subcarriers, t.pilots, t.phase, t.slope);
    ASSERT_EQ(t.subcarriers.numel(), unit.subcarriers.numel());
    for (int n = 0; n < symbols; ++n) {
        EXPECT_EQ(t.phase[n], unit.phase[n]);
        for (int k = 0; k < 52; ++k) {
            const creal32_T a = t.subcarriers[k + 52 * n], b = unit.subcarriers[k + 52 * n];
            if (k == k0) {
                EXPECT_NEAR(a.re, b.im, 1e-5) << "symbol " << n;
                EXPECT_NEAR(a.im, -b.re, 1e-5) << "symbol " << n;
            } else {
                EXPECT_EQ(a.re, b.re) << "symbol " << n << " tone " << k;
                EXPECT_EQ(a.im, b.im) << "symbol " << n << " tone " << k;
            }
        }
    }
    EXPECT_EQ(t.pilotError, unit.pilotError);
}

// An occupied list that runs through the centre bin (here DC, silent) reads
// every bin where it lies: the other tones and the tracked line are those of
// the list without it, to the bit.
TEST(TrackedDemodulation, AListThroughTheCentreBinReadsEachBinInPlace)
{
    ZuvevuriruZedudored engine;
    const int symbols = 3;
    const Field f = makeField(symbols, {0.1, -0.2, 0.3}, {0.01, -0.02, 0.0});
    const auto samples = block(modulate(engine, f), static_cast<std::size_t>(symbols * kL));
    const Tracked unit = track(engine, f, samples);
    Field withDC = f;
    withDC.freq.set_size(53);
    withDC.bins.set_size(53);
    for (int k = 0; k < 53; ++k) {
        withDC.freq[k] = k - 26;
        withDC.bins[k] = k - 26 + kN / 2 + 1;
    }
    for (int i = 0; i < 4; ++i) withDC.pilotPositions[i] = kPilotTones[i] + 27;
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    Tracked t;
    t.pilotError = demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(53), withDC.reference, kN, kCp, 52,
                                                   withDC.freq, withDC.bins, withDC.pilotPositions, 1, kN, symbols,
                                                   0.75 * kCp, kCp, rotation, t.subcarriers, t.pilots, t.phase,
                                                   t.slope);
    ASSERT_EQ(t.subcarriers.numel(), 53 * symbols);
    for (int n = 0; n < symbols; ++n) {
        EXPECT_EQ(t.phase[n], unit.phase[n]);
        EXPECT_EQ(t.slope[n], unit.slope[n]);
        for (int k = 0; k < 53; ++k) {
            const creal32_T a = t.subcarriers[k + 53 * n];
            if (k == 26) {
                EXPECT_LT(std::abs(std::complex<float>(a.re, a.im)), 1e-4F) << "symbol " << n;
                continue;
            }
            const creal32_T b = unit.subcarriers[(k < 26 ? k : k - 1) + 52 * n];
            EXPECT_EQ(a.re, b.re) << "symbol " << n << " tone " << k - 26;
            EXPECT_EQ(a.im, b.im) << "symbol " << n << " tone " << k - 26;
        }
    }
    EXPECT_EQ(t.pilotError, unit.pilotError);
}

// Index lists and symbol counts that would read outside the arrays are
// refused before anything is read.
TEST(TrackedDemodulation, RefusesLayoutsThatLeaveTheArrays)
{
    ZuvevuriruZedudored engine;
    const int symbols = 3;
    const Field f = makeField(symbols, std::vector<double>(symbols, 0.0), std::vector<double>(symbols, 0.0));
    const auto samples = block(modulate(engine, f), static_cast<std::size_t>(symbols * kL));
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    Tracked t;
    auto run = [&](const array<double, 1>& bins, const array<double, 1>& pilots, double numSymbols) {
        demodulateWithPhaseTrackingCore(&engine, samples, flatChannel(52), f.reference, kN, kCp, 52, f.freq, bins,
                                        pilots, 1, kN, numSymbols, 12, kCp, rotation, t.subcarriers, t.pilots,
                                        t.phase, t.slope);
    };
    array<double, 1> badBins = f.bins;
    badBins[3] = kN + 1;
    array<double, 1> badPilots = f.pilotPositions;
    badPilots[0] = 53;
    EXPECT_THROW(run(badBins, f.pilotPositions, symbols), std::invalid_argument);
    EXPECT_THROW(run(f.bins, badPilots, symbols), std::invalid_argument);
    EXPECT_THROW(run(f.bins, f.pilotPositions, symbols + 1), std::invalid_argument);  // reference of 3 symbols
    EXPECT_NO_THROW(run(f.bins, f.pilotPositions, symbols));
}

ZD::wlanNonHTConfig nonHT(const char* bandwidth)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.ChannelBandwidth, bandwidth);
    return cfg;
}

// Residual CFO and SFO of a 335-symbol field: a CFO turns symbol n by
// 2 pi df n L / fs, a sampling offset e tilts it by 2 pi e n L f / N; past 0.9
// of a sample the window moves, and the estimate does not see the step.
TEST(TrackedDemodulation, ResidualCfoAndSfoComeBackFromTheTrackedPhases)
{
    ZuvevuriruZedudored engine;
    const int symbols = 335;
    const double cfo = 3000.0, sfo = 40e-6, fs = 20e6;
    std::vector<double> phase(symbols), slope(symbols);
    for (int n = 0; n < symbols; ++n) {
        phase[n] = kTwoPi * cfo * n * kL / fs;
        slope[n] = kTwoPi * sfo * n * kL / kN;
    }
    const Field f = makeField(symbols, phase, slope);
    const auto samples = modulate(engine, f);
    const Tracked t = track(engine, f, block(samples, samples.size() + 4));
    // The window moved one sample earlier once the tilt passed 0.9 of a sample.
    EXPECT_NEAR(t.slope[symbols - 1], slope[symbols - 1] - kTwoPi / kN, 1e-4);
    float ppm = 0;
    const float residual = estimateSFOAndResidualCFO(t.phase, t.slope, nonHT("CBW20"), ppm);
    EXPECT_NEAR(residual, cfo, 1.0);
    EXPECT_NEAR(ppm, 40.0, 0.5);
}

array<float, 1> column(const std::vector<double>& v)
{
    array<float, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (int i = 0; i < a.numel(); ++i) a[i] = static_cast<float>(v[static_cast<std::size_t>(i)]);
    return a;
}

// A Non-HT duplicate is demodulated at its whole rate: 40 MHz has N = 128 and
// L = 160, so a window step is 2 pi / 128 and the CFO counts 160 samples of
// 40 Msample/s per symbol.
TEST(SfoAndResidualCfo, NonHTDuplicatesUseTheTimeBaseOfTheReceivedBandwidth)
{
    const struct {
        const char* bandwidth;
        int subchannels;
    } cases[] = {{"CBW20", 1}, {"CBW40", 2}, {"CBW80", 4}};
    for (const auto& c : cases) {
        const int n = 64 * c.subchannels, l = 80 * c.subchannels;
        const double fs = 20e6 * c.subchannels, cfo = -1500.0, e = 25e-6;
        std::vector<double> phase(100), slope(100);
        for (int k = 0; k < 100; ++k) {
            phase[static_cast<std::size_t>(k)] = kTwoPi * cfo * (k + 1) * l / fs + (k >= 60 ? kTwoPi : 0.0);
            slope[static_cast<std::size_t>(k)] = kTwoPi * e * (k + 1) * l / n - (k >= 50 ? kTwoPi / n : 0.0);
        }
        float ppm = 0;
        const float residual = estimateSFOAndResidualCFO(column(phase), column(slope), nonHT(c.bandwidth), ppm);
        EXPECT_NEAR(residual, cfo, 0.5) << c.bandwidth;
        EXPECT_NEAR(ppm, 25.0, 0.05) << c.bandwidth;
    }
}

// The engine's kept line fit follows the symbol count from field to field:
// the same floats as a fit of the call's own, whatever came before.
TEST(SfoAndResidualCfo, KeptFitFollowsTheSymbolCount)
{
    ZuvevuriruZedudored engine;
    for (const int symbols : {100, 7, 100, 1, 0, 40, 7}) {
        std::vector<double> phase(static_cast<std::size_t>(symbols)), slope(phase.size());
        for (int k = 0; k < symbols; ++k) {
            phase[static_cast<std::size_t>(k)] = 0.013 * (k + 1) + 0.2 + (k >= 5 ? kTwoPi : 0.0);
            slope[static_cast<std::size_t>(k)] = 1e-4 * (k + 1) - 0.003;
        }
        float fresh = 0, kept = 0;
        const float a = estimateSFOAndResidualCFO(column(phase), column(slope), nonHT("CBW20"), fresh);
        const float b = estimateSFOAndResidualCFO(&engine, column(phase), column(slope), nonHT("CBW20"), kept);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << symbols << " symbols: " << a << " against " << b;
        EXPECT_EQ(std::memcmp(&fresh, &kept, sizeof fresh), 0) << symbols << " symbols: " << fresh << " against " << kept;
    }
}

TEST(SfoAndResidualCfo, EmptyAndSingleSymbolFields)
{
    float ppm = 1;
    array<float, 1> none;
    EXPECT_EQ(estimateSFOAndResidualCFO(none, none, nonHT("CBW20"), ppm), 0.0F);
    EXPECT_EQ(ppm, 0.0F);
    array<float, 1> zero;
    zero.set_size(1);
    zero[0] = 0.0F;
    EXPECT_EQ(estimateSFOAndResidualCFO(zero, zero, nonHT("CBW20"), ppm), 0.0F);
    EXPECT_EQ(ppm, 0.0F);
    array<float, 1> one = zero;
    one[0] = 0.01F;
    EXPECT_NEAR(estimateSFOAndResidualCFO(one, one, nonHT("CBW20"), ppm), 0.01 / 80 * 20e6 / kTwoPi, 0.01);
    EXPECT_NEAR(ppm, 0.01 / 7.8539815 * 1e6, 0.5);
}

// HT at 40 MHz with the short guard interval: N = 128, L = 144, 40 Msample/s.
TEST(SfoAndResidualCfo, HtTimeBaseFollowsBandwidthAndGuardInterval)
{
    ZD::b_wlanHTConfig cfg;
    cfg.init();
    cfg.set_ChannelBandwidth();
    cfg.set_GuardInterval();
    std::vector<double> phase(30), slope(30);
    for (int k = 0; k < 30; ++k) {
        phase[static_cast<std::size_t>(k)] = kTwoPi * 2000.0 * (k + 1) * 144 / 40e6;
        slope[static_cast<std::size_t>(k)] = kTwoPi * 10e-6 * (k + 1) * 144 / 128;
    }
    float ppm = 0;
    EXPECT_NEAR(estimateSFOAndResidualCFO(column(phase), column(slope), cfg, ppm), 2000.0, 0.5);
    EXPECT_NEAR(ppm, 10.0, 0.05);
}

// With high Doppler the abscissae restart after every midamble period.
TEST(SfoAndResidualCfo, HighDopplerAbscissaeRestartEveryMidamblePeriod)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHERecoveryConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.PacketFormat, "HE-SU");
    ZD::config::assign(cfg.ChannelBandwidth, "CBW20");
    cfg.GuardInterval = 0.8;
    cfg.RUSize = 242;
    cfg.RUIndex = 1;
    cfg.HighDoppler = 1;
    cfg.MidamblePeriodicity = 10;
    const double perSymbol = kTwoPi * 500.0 * 272 / 20e6;  // N 256 + CP 16
    std::vector<double> phase(25), slope(25, 0.0);
    for (int k = 0; k < 25; ++k) phase[static_cast<std::size_t>(k)] = perSymbol * (k % 10 + 1);
    float ppm = 1;
    EXPECT_NEAR(estimateSFOAndResidualCFO(&engine, column(phase), column(slope), &cfg, ppm), 500.0, 0.5);
    EXPECT_EQ(ppm, 0.0F);
}

}  // namespace
