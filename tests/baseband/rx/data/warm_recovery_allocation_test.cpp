// A warm data-field recovery takes its arrays from the engine: once an engine
// has recovered a PPDU, recovering a shorter or an equally long one of the
// same format allocates nothing at all (no tone or rate tables, no position
// lists, no bit copies for the FCS check, nothing per symbol).
#include "baseband/rx/data/ht_data_recover.h"
#include "baseband/rx/data/nonht_data_recover.h"
#include "baseband/rx/data/vht_data_recover.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/tx/waveform/waveform_generator.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/rx/data/recovery_test_options.h"
#include "tests/baseband/support/allocation_count.h"

namespace {

using ZD::coder::array;

array<double, 2> payload(int bits)
{
    std::mt19937 rng(5);
    array<double, 2> b;
    b.set_size(bits, 1);
    for (int i = 0; i < bits; ++i) b[i] = static_cast<double>(rng() & 1u);
    return b;
}

array<creal32_T, 2> rows(const array<creal_T, 2>& w, int first, int count)
{
    array<creal32_T, 2> out;
    out.set_size(count, w.size(1));
    for (int c = 0; c < w.size(1); ++c) {
        for (int i = 0; i < count; ++i) {
            const creal_T v = w.at(first + i, c);
            out.at(i, c) = {static_cast<float>(v.re), static_cast<float>(v.im)};
        }
    }
    return out;
}

void expectPsdu(const array<signed char, 1>& psdu, const array<double, 2>& bits)
{
    ASSERT_EQ(psdu.numel(), bits.numel());
    int errors = 0;
    for (int i = 0; i < psdu.numel(); ++i) errors += psdu[i] != static_cast<signed char>(bits[i]);
    EXPECT_EQ(errors, 0);
}

// Recovers the long PPDU, then the short one (both checked), and gives the
// allocations of one more recovery of each.
struct WarmCounts {
    long shortPpdu = -1;
    long longPpdu = -1;
};

WarmCounts countWarm(const std::function<void(int)>& recoverCase)
{
    recoverCase(1);
    recoverCase(0);
    WarmCounts counts;
    counts.shortPpdu = zdtest::allocationsOf([&] { recoverCase(0); });
    counts.longPpdu = zdtest::allocationsOf([&] { recoverCase(1); });
    return counts;
}

TEST(WarmRecoveryAllocations, NonHTTakesNothingPerSymbol)
{
    ZuvevuriruZedudored engine;
    const auto cbw = zdtest::text("CBW20");
    const int octets[2] = {100, 1500};
    ZD::wlanNonHTConfig cfg[2];
    array<double, 2> bits[2];
    array<creal32_T, 2> data[2];
    array<creal32_T, 3> estimate[2];
    for (int k = 0; k < 2; ++k) {
        cfg[k].init();
        cfg[k].set_MCS(zdtest::row({7}));
        cfg[k].set_PSDULength(octets[k]);
        bits[k] = payload(8 * octets[k]);
        array<creal_T, 2> w;
        ZD::wlanWaveformGenerator(&engine, bits[k], cfg[k], 0.0, 93, w);
        array<creal32_T, 3> demod;
        array<creal32_T, 4> perSymbol;
        ZD::wlanLLTFDemodulate(&engine, rows(w, 160, 160), cbw, demod);
        wlanLLTFChannelEstimate_mod(demod, cbw, estimate[k], perSymbol);
        data[k] = rows(w, 400, w.size(0) - 400);
    }
    const trackingRecoveryConfig options = zdtest::recoveryOptions("soft", "norm-min-sum");
    array<signed char, 1> psdu;
    array<creal32_T, 2> symbols;
    array<float, 1> phase, slope;
    float noiseVar = 0.0f;
    signed char seed = 0;
    const WarmCounts counts = countWarm([&](int k) {
        trackingNonHTDataRecover(&engine, data[k], estimate[k], cfg[k], options, psdu, symbols, phase, slope,
                                 noiseVar, seed);
    });
    expectPsdu(psdu, bits[1]);
    EXPECT_EQ(seed, 93);
    EXPECT_EQ(counts.shortPpdu, counts.longPpdu);
    EXPECT_EQ(counts.longPpdu, 0);
}

TEST(WarmRecoveryAllocations, HTTakesNothingPerSymbol)
{
    ZuvevuriruZedudored engine;
    const int octets[2] = {100, 1500};
    ZD::b_wlanHTConfig cfg[2];
    array<double, 2> bits[2];
    array<creal32_T, 2> data[2];
    array<creal32_T, 3> estimate[2];
    for (int k = 0; k < 2; ++k) {
        ZD::wlanHTConfig tx;
        tx.init();
        tx.set_ChannelBandwidth(zdtest::text("CBW20"));
        tx.set_NumSpaceTimeStreams(1);
        tx.set_NumTransmitAntennas(1);
        tx.set_MCS(7);
        tx.set_ChannelCoding(zdtest::text("BCC"));
        tx.set_PSDULength(octets[k]);
        bits[k] = payload(8 * octets[k]);
        array<creal_T, 2> w;
        ZD::wlanWaveformGenerator(&engine, bits[k], tx, 0.0, 93, w);
        cfg[k].init();
        ZD::config::assign(cfg[k].ChannelBandwidth, "CBW20");
        cfg[k].set_NumSpaceTimeStreams(1);
        cfg[k].set_NumTransmitAntennas(1);
        cfg[k].set_MCS(7);
        cfg[k].GuardInterval = zdtest::text("Long");
        cfg[k].ChannelCoding = zdtest::text("BCC");
        cfg[k].set_PSDULength(octets[k]);
        const array<creal32_T, 2> ltf = rows(w, 640, 80);
        array<creal32_T, 3> ltfSamples;
        ltfSamples.set_size(80, 1, 1);
        for (int i = 0; i < 80; ++i) ltfSamples[i] = ltf[i];
        array<creal32_T, 3> demod;
        array<ZD::SingleComplexCubeCell, 2> cells;
        ZD::wlanHTLTFDemodulate(&engine, ltfSamples, cfg[k], demod);
        wlanHTLTFChannelEstimate_mod(demod, cfg[k], estimate[k], cells);
        data[k] = rows(w, 720, w.size(0) - 720);
    }
    const trackingRecoveryConfig options = zdtest::recoveryOptions("soft", "norm-min-sum");
    array<signed char, 1> psdu, seed;
    array<creal32_T, 3> symbols;
    array<float, 1> phase, slope;
    const WarmCounts counts = countWarm([&](int k) {
        trackingHTDataRecover(&engine, data[k], estimate[k], cfg[k], options, psdu, symbols, seed, phase, slope);
    });
    expectPsdu(psdu, bits[1]);
    EXPECT_EQ(counts.shortPpdu, counts.longPpdu);
    EXPECT_EQ(counts.longPpdu, 0);
}

// The VHT rates and the LDPC layout are worked out on every call, in place.
// The fields in samples at 20 MHz (scaled by the bandwidth): VHT-LTF from 640
// (L-STF 160, L-LTF 160, L-SIG 80, VHT-SIG-A 160, VHT-STF 80), 80 long, then
// VHT-SIG-B 80 and the data from 800.
struct VhtCase {
    const char* bandwidth;
    int mhz;
    double mcs;
    const char* coding;
    int apep[2];
};

TEST(WarmRecoveryAllocations, VHTTakesNothingPerSymbol)
{
    const VhtCase cases[] = {
        {"CBW80", 80, 9, "LDPC", {300, 4000}},
        {"CBW40", 40, 7, "BCC", {300, 3000}},
    };
    for (const VhtCase& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth) + " " + c.coding);
        const int scale = c.mhz / 20;
        ZuvevuriruZedudored engine;
        ZD::b_wlanVHTConfig cfg[2];
        array<double, 2> bits[2];
        array<creal32_T, 2> data[2];
        array<creal32_T, 3> estimate[2], pilotEstimate[2];
        for (int k = 0; k < 2; ++k) {
            ZD::wlanVHTConfig tx;
            tx.init(zdtest::text(c.bandwidth), zdtest::text("Long"), 1, 1, zdtest::row({1}), zdtest::row({c.mcs}), 0,
                    zdtest::texts({c.coding}), zdtest::row({0}), zdtest::text("Direct"));
            tx.set_APEPLength(zdtest::row({static_cast<double>(c.apep[k])}));
            array<double, 2> lengths;
            tx.get_PSDULength(lengths);
            bits[k] = payload(8 * static_cast<int>(lengths[0]));
            array<ZD::cell_wrap_10, 1> psdus;
            psdus.set_size(1);
            psdus[0].f1.set_size(bits[k].numel());
            for (int i = 0; i < bits[k].numel(); ++i) psdus[0].f1[i] = static_cast<signed char>(bits[k][i]);
            array<creal_T, 2> w;
            ZD::wlanWaveformGenerator(&engine, psdus, tx, 0.0, 93, w);
            cfg[k].c_init(zdtest::text(c.bandwidth), 1, 0, false, c.mcs, zdtest::text(c.coding), zdtest::text("Long"),
                          c.apep[k]);
            array<creal32_T, 3> demod;
            ZD::wlanVHTLTFDemodulate(&engine, rows(w, 640 * scale, 80 * scale), cfg[k], demod);
            ZD::wlanVHTLTFChannelEstimate(demod, cfg[k].ChannelBandwidth, cfg[k].NumSpaceTimeStreams, estimate[k],
                                          pilotEstimate[k]);
            data[k] = rows(w, 800 * scale, w.size(0) - 800 * scale);
        }
        const trackingRecoveryConfig options = zdtest::recoveryOptions("soft", "norm-min-sum");
        array<signed char, 1> psdu, service, seed;
        array<creal32_T, 3> symbols;
        array<float, 1> phase, slope;
        const WarmCounts counts = countWarm([&](int k) {
            trackingVHTDataRecover(&engine, data[k], estimate[k], pilotEstimate[k], cfg[k], options, psdu, service,
                                   seed, symbols, phase, slope);
        });
        expectPsdu(psdu, bits[1]);
        EXPECT_EQ(counts.shortPpdu, counts.longPpdu);
        EXPECT_EQ(counts.longPpdu, 0);
    }
}

}  // namespace
