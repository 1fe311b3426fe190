// HE tracked demodulation: the pilot polarity continues over data segments
// and starts after the symbols the format puts before the data field, as the
// standard's polarity sequence (written out) says.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/tx/data/ofdm_modulate.h"

namespace {

using ZD::coder::array;

constexpr int kPolarity[] = {1,  1,  1,  1,  -1, -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,
                             -1, -1, 1,  1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1};

ZD::wlanHERecoveryConfig heConfig(const char* format)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.PacketFormat, format);
    ZD::config::assign(cfg.ChannelBandwidth, "CBW20");
    cfg.GuardInterval = 0.8;
    cfg.RUSize = 242;
    cfg.RUIndex = 1;
    cfg.NumSpaceTimeStreams = 1;
    cfg.HighDoppler = 0;
    return cfg;
}

trackingRecoveryConfig options()
{
    trackingRecoveryConfig o;
    o.CPSamplingOffset = 0.75;
    return o;
}

struct HeField {
    array<creal32_T, 2> samples;
    array<creal32_T, 3> channel;
    int symbols = 0, symbolLength = 0;
};

// An HE-SU data field of the 242-tone RU whose pilots follow the polarity
// offset of HE-SU (L-SIG, RL-SIG and two HE-SIG-A symbols).
HeField makeHeField(ZuvevuriruZedudored& engine, int symbols)
{
    const auto cfg = heConfig("HE-SU");
    array<double, 1> active, bins, data, pilots;
    double fs = 0, cp = 0, subchannels = 0, tones = 0;
    const double ru[2] = {242, 1};
    const int n = static_cast<int>(ZD::wlanHEOFDMInfo(&engine, cfg.ChannelBandwidth, 0.8, ru, active, bins, data,
                                                      pilots, fs, cp, subchannels, tones));
    array<double, 2> indices;
    indices.set_size(1, symbols);
    for (int s = 0; s < symbols; ++s) indices[s] = s;
    array<double, 3> reference;
    ZD::wlan::internal::hePilots(242, 1, indices, 4, reference);
    std::vector<creal_T> grid(static_cast<std::size_t>(n) * symbols, creal_T{0, 0});
    std::mt19937 rng(3);
    std::bernoulli_distribution bit;
    const double gain = n / std::sqrt(tones), q = 1 / std::sqrt(2.0);
    for (int s = 0; s < symbols; ++s) {
        for (int k = 0; k < active.numel(); ++k) {
            creal_T v{bit(rng) ? q : -q, bit(rng) ? q : -q};
            for (int i = 0; i < pilots.numel(); ++i) {
                if (pilots[i] - 1 == k) v = {reference[i + pilots.numel() * s], 0};
            }
            grid[static_cast<std::size_t>(bins[k] - 1 + n * s)] = {gain * v.re, gain * v.im};
        }
    }
    HeField f;
    f.symbols = symbols;
    f.symbolLength = n + static_cast<int>(cp);
    std::vector<creal_T> out(static_cast<std::size_t>(f.symbolLength) * symbols);
    ZD::wlan::internal::modulateOfdmSymbols(*engine.getStackData()->pd, grid, n, symbols, 1, static_cast<int>(cp),
                                            static_cast<int>(cp), out);
    f.samples.set_size(static_cast<int>(out.size()), 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        f.samples[static_cast<int>(i)] = {static_cast<float>(out[i].re), static_cast<float>(out[i].im)};
    }
    f.channel.set_size(active.numel(), 1, 1);
    for (creal32_T& v : f.channel) v = {1.0F, 0.0F};
    return f;
}

TEST(HeTrackedDemodulation, SegmentsContinueThePolarityOfTheWholeField)
{
    ZuvevuriruZedudored engine;
    const HeField f = makeHeField(engine, 9);
    const auto cfg = heConfig("HE-SU");
    array<creal32_T, 3> whole, first, second;
    array<float, 1> phase, slope, phase1, slope1, phase2, slope2;
    const float error = demodulateWithPhaseTracking(&engine, f.samples, f.channel, f.symbols, 0, &cfg, options(),
                                                    whole, phase, slope);
    EXPECT_LT(error, 1e-8F);
    for (int s = 0; s < f.symbols; ++s) EXPECT_NEAR(phase[s], 0.0F, 1e-4F) << s;

    const int split = 4;
    array<creal32_T, 2> tail;
    tail.set_size((f.symbols - split) * f.symbolLength, 1);
    for (int i = 0; i < tail.numel(); ++i) tail[i] = f.samples[i + split * f.symbolLength];
    array<creal32_T, 2> head = f.samples;
    demodulateWithPhaseTracking(&engine, head, f.channel, split, 0, &cfg, options(), first, phase1, slope1);
    demodulateWithPhaseTracking(&engine, tail, f.channel, f.symbols - split, split, &cfg, options(), second, phase2,
                                slope2);
    const int tones = whole.size(0);
    for (int s = 0; s < f.symbols; ++s) {
        const array<creal32_T, 3>& part = s < split ? first : second;
        const int at = s < split ? s : s - split;
        for (int k = 0; k < tones; ++k) {
            EXPECT_NEAR(part[k + tones * at].re, whole[k + tones * s].re, 1e-5F);
            EXPECT_NEAR(part[k + tones * at].im, whole[k + tones * s].im, 1e-5F);
        }
    }
}

// HE-EXT-SU has two more HE-SIG-A symbols: its polarity runs two symbols
// ahead, so a field made for HE-SU shows a phase of pi exactly where
// p(n + 4) and p(n + 6) differ.
TEST(HeTrackedDemodulation, ExtendedRangeStartsThePolarityTwoSymbolsLater)
{
    ZuvevuriruZedudored engine;
    const HeField f = makeHeField(engine, 12);
    const auto cfg = heConfig("HE-EXT-SU");
    array<creal32_T, 3> out;
    array<float, 1> phase, slope;
    demodulateWithPhaseTracking(&engine, f.samples, f.channel, f.symbols, 0, &cfg, options(), out, phase, slope);
    for (int s = 0; s < f.symbols; ++s) {
        const bool flipped = kPolarity[s + 4] != kPolarity[s + 6];
        EXPECT_NEAR(std::abs(phase[s]), flipped ? M_PI : 0.0, 1e-4) << s;
    }
}

}  // namespace
