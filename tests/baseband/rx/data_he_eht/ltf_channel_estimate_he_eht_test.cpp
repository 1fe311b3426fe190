#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <complex>
#include <stdexcept>
#include <vector>

#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data_he_eht/ltf_estimate_interpolate.h"
#include "baseband/rx/signalling_he/he_demodulate.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using cd = std::complex<double>;
using ZD::coder::array;
using zdtest::row;
using zdtest::text;

constexpr double kPi = 3.14159265358979323846;
constexpr int kDelay = 3;

// Complex gains of the 2 x 2 channel, transmit antenna a to receive antenna r.
cd gain(int a, int r)
{
    const cd g[2][2] = {{cd(0.9, 0.2), cd(-0.3, 0.5)}, {cd(0.4, -0.6), cd(0.7, 0.1)}};
    return g[a][r];
}

// The cyclic shifts of streams 1 and 2 at 80 MHz: 0 and -400 ns, -32 samples.
constexpr double kShift[2] = {0.0, -32.0};

// What the estimate of stream s at receive antenna r must be at subcarrier k
// of a 1024-point FFT: the channel (gain and 3-sample delay) times the
// stream's cyclic shift, with the transmitter's 1/sqrt(2) per stream.
cd expected(int s, int r, double k)
{
    return gain(s, r) / std::sqrt(2.0) * std::exp(cd(0, -2 * kPi * (kDelay + kShift[s]) * k / 1024.0));
}

ZD::wlanHERecoveryConfig recovery(double ltfSymbols)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.init(text("CBW80"), 0);
    ZD::config::assign(cfg.PacketFormat, "HE-SU");
    cfg.GuardInterval = 1.6;
    cfg.HELTFType = 2;
    cfg.NumHELTFSymbols = ltfSymbols;
    cfg.RUSize = 996;
    cfg.RUIndex = 1;
    cfg.NumSpaceTimeStreams = 2;
    return cfg;
}

void expectChannel(const array<creal32_T, 3>& est, const array<double, 1>& subcarriers)
{
    ASSERT_EQ(est.size(0), subcarriers.size(0));
    ASSERT_EQ(est.size(1), 2);
    ASSERT_EQ(est.size(2), 2);
    const int tones = est.size(0);
    for (int r = 0; r < 2; ++r) {
        for (int s = 0; s < 2; ++s) {
            for (int j = 0; j < tones; ++j) {
                const creal32_T v = est[j + tones * (s + 2 * r)];
                ASSERT_LT(std::abs(cd(v.re, v.im) - expected(s, r, subcarriers[j])), 1e-4)
                    << "tone " << subcarriers[j] << " stream " << s << " antenna " << r;
            }
        }
    }
}

// The transmit road's HE-LTF (2 symbols for 2 streams, Direct mapping)
// through the delayed 2 x 2 channel, demodulated on RU 996.
TEST(HeLtfChannelEstimate, TwoStreamsThroughADelayedChannelFromTheTransmitRoad)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHESUConfig tx;
    tx.b_init(text("CBW80"), 1.6, text("LDPC"), 2, 2, row({0}), row({2}), false, false, 10, text("Direct"), false);
    array<creal_T, 2> ltf;
    ZD::wlan::internal::heLTF(&engine, tx, ltf);
    const int n = ltf.size(0);
    array<creal32_T, 2> rx;
    rx.set_size(n, 2);
    for (int r = 0; r < 2; ++r) {
        for (int t = 0; t < n; ++t) {
            cd acc = 0;
            for (int a = 0; a < 2; ++a) {
                if (t >= kDelay) acc += gain(a, r) * cd(ltf[t - kDelay + n * a].re, ltf[t - kDelay + n * a].im);
            }
            rx[t + n * r] = {static_cast<float>(acc.real()), static_cast<float>(acc.imag())};
        }
    }
    const ZD::wlanHERecoveryConfig cfg = recovery(2);
    const double ru[2] = {996, 1};
    array<creal32_T, 3> demod;
    ZD::wlanHEDemodulate(&engine, rx, cfg.ChannelBandwidth, cfg.GuardInterval, cfg.HELTFType, ru, demod);
    ASSERT_EQ(demod.size(1), 2);
    array<creal32_T, 3> est;
    ZD::heLTFChannelEstimate(&engine, demod, &cfg, est);
    array<double, 1> subcarriers;
    ZD::wlan::internal::heRUSubcarrierIndices(80, 996, 1, subcarriers);
    expectChannel(est, subcarriers);

    // The extended-range format scales the same estimate by 1/sqrt(2).
    ZD::wlanHERecoveryConfig er = cfg;
    ZD::config::assign(er.PacketFormat, "HE-EXT-SU");
    array<creal32_T, 3> erEst;
    ZD::heLTFChannelEstimate(&engine, demod, &er, erEst);
    EXPECT_NEAR(erEst[100].re, est[100].re * 0.70710677f, 1e-6);
}

// Four LTF symbols for the same two streams, built on the tones: the
// standard's 4 x 4 P matrix (first two rows) spreads the streams, the HE-LTF
// 2x sequence loads the even subcarriers; pilots carry the first row.
TEST(HeLtfChannelEstimate, FourLtfSymbolsUndoTheStandardsPMatrix)
{
    ZuvevuriruZedudored engine;
    const int p[4][4] = {{1, -1, 1, 1}, {1, 1, -1, 1}, {1, 1, 1, -1}, {-1, 1, 1, 1}};
    array<double, 1> sequence, indices, subcarriers;
    ZD::wlan::internal::heLTFSequence(80, 2, sequence, indices);
    ZD::wlan::internal::heRUSubcarrierIndices(80, 996, 1, subcarriers);
    const std::vector<int> pilots = {-468, -400, -334, -266, -226, -158, -92, -24,
                                     24,   92,   158,  226,  266,  334,  400,  468};
    const int tones = subcarriers.size(0);
    array<creal32_T, 3> demod;
    demod.set_size(tones, 4, 2);
    for (int j = 0; j < tones; ++j) {
        const double k = subcarriers[j];
        const double l = sequence[static_cast<int>(k) + 500];
        const bool pilot = std::find(pilots.begin(), pilots.end(), static_cast<int>(k)) != pilots.end();
        for (int sym = 0; sym < 4; ++sym) {
            for (int r = 0; r < 2; ++r) {
                cd acc = 0;
                for (int s = 0; s < 2; ++s) acc += expected(s, r, k) * double(pilot ? p[0][sym] : p[s][sym]) * l;
                demod[j + tones * (sym + 4 * r)] = {static_cast<float>(acc.real()), static_cast<float>(acc.imag())};
            }
        }
    }
    const ZD::wlanHERecoveryConfig cfg = recovery(4);
    array<creal32_T, 3> est;
    ZD::heLTFChannelEstimate(&engine, demod, &cfg, est);
    expectChannel(est, subcarriers);

    // Too few symbols for the streams, and an input of other tones, are refused.
    array<creal32_T, 3> one;
    one.set_size(tones, 1, 2);
    EXPECT_THROW(ZD::heLTFChannelEstimate(&engine, one, &cfg, est), std::invalid_argument);
    one.set_size(10, 2, 2);
    EXPECT_THROW(ZD::heLTFChannelEstimate(&engine, one, &cfg, est), std::invalid_argument);
    // No symbols: zeros of the estimate's size.
    array<creal32_T, 3> none;
    none.set_size(tones, 0, 2);
    ZD::heLTFChannelEstimate(&engine, none, &cfg, est);
    ASSERT_EQ(est.size(1), 2);
    EXPECT_EQ(est[5].re, 0.0f);
}

// EHT: five streams of an RU in a PPDU of eight EHT-LTF symbols (another RU
// needing them) are estimated from all eight with the standard's 8 x 8 P
// matrix [P4 P4; P4 -P4], not from the first six with the 6 x 6 one.
TEST(EhtLtfChannelEstimate, FiveStreamsFromEightSymbolsUseThePOfTheLtfCount)
{
    ZuvevuriruZedudored engine;
    const int p4[4][4] = {{1, -1, 1, 1}, {1, 1, -1, 1}, {1, 1, 1, -1}, {-1, 1, 1, 1}};
    const auto p8 = [&](int s, int l) { return p4[s % 4][l % 4] * ((s >= 4 && l >= 4) ? -1 : 1); };
    // Cyclic shifts of streams 1 .. 5 at 20 MHz in samples: 0, -400, -200,
    // -600, -350 ns.
    const double shift[5] = {0.0, -8.0, -4.0, -12.0, -7.0};
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(text("CBW20"));
    cfg.EHTLTFType = 4;
    cfg.GuardInterval = 3.2;
    cfg.RUTotalSpaceTimeStreams = 5;
    cfg.NumSpaceTimeStreams = 5;
    cfg.set_RUSize(row({242}));
    cfg.set_RUIndex(row({1}));
    array<double, 1> sequence, indices, subcarriers;
    ZD::wlan::internal::heLTFSequence(20, 4, sequence, indices);
    ZD::wlan::internal::heRUSubcarrierIndices(20, 242, 1, subcarriers);
    const int tones = subcarriers.size(0);
    const auto channel = [&](int s, double k) {
        return cd(0.5 + 0.1 * s, -0.2 * s) * std::exp(cd(0, -2 * kPi * (kDelay + shift[s]) * k / 256.0));
    };
    array<creal32_T, 3> demod;
    demod.set_size(tones, 8, 1);
    for (int j = 0; j < tones; ++j) {
        const double k = subcarriers[j];
        const double l = sequence[static_cast<int>(k) + 122];
        for (int sym = 0; sym < 8; ++sym) {
            cd acc = 0;
            for (int s = 0; s < 5; ++s) acc += channel(s, k) * double(p8(s, sym)) * l;
            demod[j + tones * sym] = {static_cast<float>(acc.real()), static_cast<float>(acc.imag())};
        }
    }
    array<creal32_T, 3> est;
    array<ZD::SingleComplexCubeCell, 2> cells;
    ZD::wlanEHTLTFChannelEstimate_mod(&engine, demod, cfg, est, cells);
    ASSERT_EQ(est.size(1), 5);
    for (int s = 0; s < 5; ++s) {
        for (int j = 0; j < tones; ++j) {
            const creal32_T v = est[j + tones * s];
            ASSERT_LT(std::abs(cd(v.re, v.im) - channel(s, subcarriers[j])), 1e-4)
                << "tone " << subcarriers[j] << " stream " << s;
        }
    }
    ASSERT_EQ(cells.numel(), 1);
    EXPECT_EQ(cells[0].f1.numel(), est.numel());
}

// Interpolation: tones between known tones on the short arc, an edge tone
// extrapolated from the two nearest known tones in magnitude and phase.
TEST(LtfInterpolation, ShortArcAndLinearExtrapolation)
{
    array<double, 1> bins;
    bins.set_size(4);
    bins[0] = 2;  // off the 2x grid: extrapolated
    bins[1] = 3;
    bins[2] = 4;  // between the known bins 3 and 5
    bins[3] = 5;
    array<creal32_T, 3> est;
    est.set_size(4, 1, 1);
    const double a = 3.0, b = -3.0;  // across +-pi
    est[0] = {100.0f, 100.0f};        // unknown: ignored
    est[1] = {static_cast<float>(2 * std::cos(a)), static_cast<float>(2 * std::sin(a))};
    est[2] = {100.0f, -100.0f};
    est[3] = {static_cast<float>(4 * std::cos(b)), static_cast<float>(4 * std::sin(b))};
    array<creal32_T, 3> out;
    ZD::wlan::internal::heInterpolateChannelEstimate(est, 256, 2, bins, out);
    const double midPhase = (a + (b + 2 * kPi)) / 2;
    EXPECT_NEAR(out[2].re, 3 * std::cos(midPhase), 1e-5);
    EXPECT_NEAR(out[2].im, 3 * std::sin(midPhase), 1e-5);
    const double edgePhase = a - (b + 2 * kPi - a) / 2;
    EXPECT_NEAR(out[0].re, 1 * std::cos(edgePhase), 1e-5);
    EXPECT_NEAR(out[0].im, 1 * std::sin(edgePhase), 1e-5);
    EXPECT_NEAR(out[1].re, est[1].re, 1e-6);
    array<creal32_T, 3> lone;
    lone.set_size(2, 1, 1);
    array<double, 1> twoBins;
    twoBins.set_size(2);
    twoBins[0] = 2;
    twoBins[1] = 3;
    EXPECT_THROW(ZD::wlan::internal::heInterpolateChannelEstimate(lone, 256, 2, twoBins, out), std::invalid_argument);
}

// One work over estimates of changing grids gives what a fresh work gives,
// bit for bit: the known tones are found again when the bins, the spacing,
// the FFT length, the selection or the row count change, and a refused
// estimate leaves nothing that a later one would take.
TEST(LtfInterpolation, KeptWorkGivesWhatAFreshWorkGives)
{
    struct Call {
        int tones, first, step;
        double fft, spacing;
        bool select;
    };
    const Call calls[] = {
        {40, 1, 1, 256, 2, false}, {40, 1, 1, 256, 2, false}, {40, 2, 1, 256, 2, false}, {40, 2, 1, 256, 4, false},
        {40, 2, 1, 512, 4, false}, {40, 1, 1, 512, 4, true},  {40, 1, 1, 512, 4, true},  {20, 1, 1, 512, 2, true},
        {2, 2, 1, 256, 2, false},  {40, 1, 1, 256, 2, false}, {30, 5, 2, 256, 2, false},
    };
    ZD::wlan::internal::LtfInterpolationWork kept;
    for (const Call& c : calls) {
        array<double, 1> bins, selection;
        bins.set_size(c.tones);
        for (int j = 0; j < c.tones; ++j) bins[j] = c.first + c.step * j;
        const int rows = c.select ? c.tones / 2 : c.tones;
        selection.set_size(rows);
        for (int j = 0; j < rows; ++j) selection[j] = 2 * j + 1;
        array<creal32_T, 3> est;
        est.set_size(rows, 2, 1);
        for (int i = 0; i < est.numel(); ++i) est[i] = {std::cos(0.3f * i) * 2.0f, std::sin(0.5f * i) + 0.1f};
        array<creal32_T, 3> expected, actual;
        ZD::wlan::internal::LtfInterpolationWork fresh;
        const auto run = [&](array<creal32_T, 3>& out, ZD::wlan::internal::LtfInterpolationWork& w) {
            if (c.select) {
                ZD::wlan::internal::heInterpolateChannelEstimate(est, c.fft, c.spacing, bins, selection, out, w);
            } else {
                ZD::wlan::internal::heInterpolateChannelEstimate(est, c.fft, c.spacing, bins, out, w);
            }
        };
        if (c.tones == 2) {
            EXPECT_THROW(run(actual, kept), std::invalid_argument);
            continue;
        }
        run(expected, fresh);
        run(actual, kept);
        ASSERT_EQ(actual.numel(), expected.numel());
        EXPECT_EQ(std::memcmp(actual.data(), expected.data(), sizeof(creal32_T) * expected.numel()), 0)
            << c.tones << " tones from " << c.first << " spacing " << c.spacing << " FFT " << c.fft;
    }
}

}  // namespace
