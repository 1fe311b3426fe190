// A receiver under measurement can be handed the input without its noise:
// the L-LTF channel estimate then comes from those samples, at the packet
// start the road found. The L-LTF is 160 samples after the packet start (two
// 3.2 us training symbols behind a 1.6 us guard, after the 8 us L-STF).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "baseband/config/formats/config_nonht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "baseband/tx/waveform/waveform_generator.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using ZD::coder::array;

// A Non-HT MCS 0 packet of 200 octets after 500 samples, at an int16 scale,
// once with white noise (about 17 dB SNR) and once without.
struct Air {
    array<creal32_T, 2> noisy, clean;
};

Air nonHTAir()
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.set_MCS(zdtest::row({0}));
    cfg.set_PSDULength(200);
    array<double, 2> bits;
    bits.set_size(1600, 1);
    for (int i = 0; i < 1600; ++i) bits[i] = static_cast<double>((i * 7 + i / 5) & 1);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, 71, w);
    const int lead = 500;
    const int rows = lead + w.size(0) + 1000;
    Air air;
    air.noisy.set_size(rows, 1);
    air.clean.set_size(rows, 1);
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0F, 800.0F);
    for (int n = 0; n < rows; ++n) {
        creal32_T v{0.0F, 0.0F};
        if (n >= lead && n < lead + w.size(0)) {
            v = {8000.0F * static_cast<float>(w[n - lead].re), 8000.0F * static_cast<float>(w[n - lead].im)};
        }
        air.clean[n] = v;
        air.noisy[n] = {v.re + noise(rng), v.im + noise(rng)};
    }
    return air;
}

// The L-LTF estimate the road reports with the decoded packet (empty when
// nothing was decoded).
array<creal32_T, 3> reportedEstimate(const array<creal32_T, 2>& x, const array<creal32_T, 2>* noiseless)
{
    RxDecodingParameters p = he_eht_road::roadOptions(20);
    p.firstSampleHardwareIndex = 0;
    p.useFixedCFO = 1;
    p.fixedCFO = 0.0F;
    if (noiseless != nullptr) {
        p.noiselessInput = noiseless->data();
        p.noiselessInputRows = noiseless->size(0);
    }
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    engine.PPDUSignal2Frame(x, &p, &r);
    array<creal32_T, 2> none;
    none.set_size(0, 1);
    while (r.decodingFinished == 0 && r.hasSignalsRemain != 0) engine.PPDUSignal2Frame(none, &p, &r);
    array<creal32_T, 3> estimate;
    if (r.decodingFinished != 0 && r.csi.numel() > 0 && r.csi[0].f1.numel() > 0) estimate = r.csi[0].f1[0].f1;
    return estimate;
}

double largestDifference(const array<creal32_T, 3>& a, const array<creal32_T, 3>& b)
{
    double d = 0.0;
    for (int i = 0; i < a.numel(); ++i) d = std::fmax(d, std::hypot(a[i].re - b[i].re, a[i].im - b[i].im));
    return d;
}

TEST(NoiselessChannelEstimate, TheInputItselfAsNoiselessInputChangesNothing)
{
    // Read at any other samples than the road's own L-LTF, the estimate would differ.
    const Air air = nonHTAir();
    const array<creal32_T, 3> own = reportedEstimate(air.noisy, nullptr);
    const array<creal32_T, 3> given = reportedEstimate(air.noisy, &air.noisy);
    ASSERT_EQ(own.numel(), 52);
    ASSERT_EQ(given.numel(), 52);
    EXPECT_EQ(largestDifference(own, given), 0.0);
}

TEST(NoiselessChannelEstimate, TheCleanInputGivesTheNoiselessEstimate)
{
    const Air air = nonHTAir();
    const array<creal32_T, 3> clean = reportedEstimate(air.clean, nullptr);
    const array<creal32_T, 3> noisy = reportedEstimate(air.noisy, nullptr);
    const array<creal32_T, 3> given = reportedEstimate(air.noisy, &air.clean);
    ASSERT_EQ(clean.numel(), 52);
    ASSERT_EQ(noisy.numel(), 52);
    ASSERT_EQ(given.numel(), 52);
    double scale = 0.0;
    for (int i = 0; i < clean.numel(); ++i) scale = std::fmax(scale, std::hypot(clean[i].re, clean[i].im));
    EXPECT_GT(largestDifference(noisy, clean), 1e-2 * scale);  // the noise shows in the road's own estimate
    EXPECT_LT(largestDifference(given, clean), 1e-5 * scale);
}

}  // namespace
