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
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/tx/data/ofdm_modulate.h"

namespace {

using ZD::coder::array;

// Values p(0) to p(31) of the pilot polarity. The tests read up to p(17), at s + 6 for the twelfth
// symbol; a field of more than 26 symbols would read past the end.
constexpr int kPolarity[] = {1,  1,  1,  1,  -1, -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,
                             -1, -1, 1,  1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1};

// Only the packet format differs between the HE tests. The bandwidth, guard interval and RU must
// agree with what makeHeField passes to wlanHEOFDMInfo, or the field and the demodulator would
// differ in tones and symbol length.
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

// A field for one receive antenna, used for HE and EHT alike. The samples are the symbols end to
// end in one column, symbolLength each with the cyclic prefix included.
struct HeField {
    array<creal32_T, 2> samples;
    array<creal32_T, 3> channel;
    int symbols = 0, symbolLength = 0;
};

// Filled by the OFDM info functions. The bins are one-based FFT positions, while the pilots are
// one-based positions within the active tones; hence the - 1 on both in makeField.
struct RuLayout {
    array<double, 1> active, bins, data, pilots;
    double fs = 0, cp = 0, subchannels = 0, tones = 0;
    int n = 0;
};

// A data field of the RU carrying QPSK data and the given pilots.
HeField makeField(ZuvevuriruZedudored& engine, const RuLayout& ru, const array<double, 3>& reference, int symbols)
{
    const int n = ru.n;
    std::vector<creal_T> grid(static_cast<std::size_t>(n) * symbols, creal_T{0, 0});
    std::mt19937 rng(3);
    std::bernoulli_distribution bit;
    // The channel is all ones, so this gain has to cancel the scaling of modulation and
    // demodulation for the pilots to match their reference. For a 256-point FFT and 242 tones it
    // is about 16.5.
    const double gain = n / std::sqrt(ru.tones), q = 1 / std::sqrt(2.0);
    for (int s = 0; s < symbols; ++s) {
        for (int k = 0; k < ru.active.numel(); ++k) {
            // Two bits are drawn for a pilot tone too, before the pilot replaces the value, so the
            // data on the other tones does not depend on where the pilots are.
            creal_T v{bit(rng) ? q : -q, bit(rng) ? q : -q};
            for (int i = 0; i < ru.pilots.numel(); ++i) {
                if (ru.pilots[i] - 1 == k) v = {reference[i + ru.pilots.numel() * s], 0};
            }
            grid[static_cast<std::size_t>(ru.bins[k] - 1 + n * s)] = {gain * v.re, gain * v.im};
        }
    }
    HeField f;
    f.symbols = symbols;
    f.symbolLength = n + static_cast<int>(ru.cp);
    std::vector<creal_T> out(static_cast<std::size_t>(f.symbolLength) * symbols);
    ZD::wlan::internal::modulateOfdmSymbols(*engine.getStackData()->pd, grid, n, symbols, 1, static_cast<int>(ru.cp),
                                            static_cast<int>(ru.cp), out);
    f.samples.set_size(static_cast<int>(out.size()), 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        f.samples[static_cast<int>(i)] = {static_cast<float>(out[i].re), static_cast<float>(out[i].im)};
    }
    // With a flat channel of ones, a phase the tracking reports comes from a polarity mismatch and
    // not from the channel.
    f.channel.set_size(ru.active.numel(), 1, 1);
    for (creal32_T& v : f.channel) v = {1.0F, 0.0F};
    return f;
}

// Counts from 0 within the data field; the number of symbols ahead of it goes to the pilot
// functions separately, as 4 or 6.
array<double, 2> firstSymbols(int symbols)
{
    array<double, 2> indices;
    indices.set_size(1, symbols);
    for (int s = 0; s < symbols; ++s) indices[s] = s;
    return indices;
}

// An HE-SU data field of the 242-tone RU whose pilots follow the polarity
// offset of HE-SU (L-SIG, RL-SIG and two HE-SIG-A symbols).
HeField makeHeField(ZuvevuriruZedudored& engine, int symbols)
{
    const auto cfg = heConfig("HE-SU");
    RuLayout ru;
    const double place[2] = {242, 1};
    ru.n = static_cast<int>(ZD::wlanHEOFDMInfo(&engine, cfg.ChannelBandwidth, 0.8, place, ru.active, ru.bins, ru.data,
                                               ru.pilots, ru.fs, ru.cp, ru.subchannels, ru.tones));
    array<double, 3> reference;
    ZD::wlan::internal::hePilots(242, 1, firstSymbols(symbols), 4, reference);
    return makeField(engine, ru, reference, symbols);
}

// Demodulates nine symbols in one call, then again as symbols 0 to 3 and 4 to 8. The second part
// must be told that it starts at 4: reading the polarity from p(4) instead of p(8) would turn
// symbols 7 and 8 by pi, as p(7), p(8) are 1, -1 but p(11), p(12) are -1, 1.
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
    // The head keeps the samples of all nine symbols; only the count passed with it limits the
    // first call to four.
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
        // True for symbols 1, 3, 6, 7, 8 and 11. At symbol 1, for example, p(5) = -1 and p(7) = 1.
        const bool flipped = kPolarity[s + 4] != kPolarity[s + 6];
        // A turn of pi and one of -pi are the same and rounding decides which is reported, so the
        // magnitude is compared.
        EXPECT_NEAR(std::abs(phase[s]), flipped ? M_PI : 0.0, 1e-4) << s;
    }
}

ZD::wlanEHTRecoveryConfig ehtConfig(double sigSymbols)
{
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.ChannelBandwidth, "CBW20");
    cfg.GuardInterval = 0.8;
    // The RU size and index are arrays here, unlike in the HE configuration, and need their size
    // set before the single RU is stored.
    cfg.RUSize.set_size(1, 1);
    cfg.RUSize[0] = 242;
    cfg.RUIndex.set_size(1, 1);
    cfg.RUIndex[0] = 1;
    cfg.NumSpaceTimeStreams = 1;
    cfg.NumEHTSIGSymbols = sigSymbols;
    return cfg;
}

// EHT counts L-SIG, RL-SIG, two U-SIG and the EHT-SIG symbols before the
// data: with two EHT-SIG symbols the data field starts at p(6); a
// configuration with one EHT-SIG symbol reads p(n + 5) instead.
TEST(EhtTrackedDemodulation, PolarityStartsAfterTheSignallingSymbols)
{
    ZuvevuriruZedudored engine;
    const int symbols = 12;
    const auto cfg = ehtConfig(2);
    RuLayout ru;
    ru.n = static_cast<int>(ZD::wlanEHTOFDMInfo(&engine, &cfg, ru.active, ru.bins, ru.data, ru.pilots, ru.fs, ru.cp,
                                                ru.subchannels, ru.tones));
    array<double, 3> reference;
    ZD::wlan::internal::ehtPilots(cfg.RUSize, 1, firstSymbols(symbols), 6, reference);
    const HeField f = makeField(engine, ru, reference, symbols);

    array<creal32_T, 3> a, b;
    array<float, 1> phaseA, slopeA, phaseB, slopeB;
    // The configuration goes in by reference here and by pointer in the next call; both forms must
    // give the same output.
    const float error = ehtTrackingOFDMDemodulate(&engine, f.samples, f.channel, symbols, cfg, options(), a, phaseA,
                                                  slopeA);
    ehtTrackingOFDMDemodulate(&engine, f.samples, f.channel, symbols, &cfg, options(), b, phaseB, slopeB);
    EXPECT_LT(error, 1e-8F);
    ASSERT_EQ(a.numel(), b.numel());
    for (int i = 0; i < a.numel(); ++i) ASSERT_EQ(a[i].re, b[i].re);
    for (int s = 0; s < symbols; ++s) EXPECT_NEAR(phaseA[s], 0.0F, 1e-4F) << s;

    // The same samples read one polarity step early show a phase of pi at symbols 1, 2, 6, 8, 9
    // and 10; at symbol 1, p(6) = -1 meets p(7) = 1. This call overwrites b, so the comparison of
    // the two forms has to come before it.
    const auto early = ehtConfig(1);
    ehtTrackingOFDMDemodulate(&engine, f.samples, f.channel, symbols, &early, options(), b, phaseB, slopeB);
    for (int s = 0; s < symbols; ++s) {
        EXPECT_NEAR(std::abs(phaseB[s]), kPolarity[s + 5] != kPolarity[s + 6] ? M_PI : 0.0, 1e-4) << s;
    }
}

}  // namespace
