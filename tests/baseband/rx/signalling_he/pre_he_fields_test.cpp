// The pre-HE steps before the SIG bits: the engine's HE-SIG-A geometry table,
// field demodulation shapes (pre-HE symbols, compressed LTF symbols), the
// 56-tone channel estimate from the L-LTF and the L-SIG edge tones, phase
// tracking, and the HE-SIG-B phase correction and subchannel merging.
#include "baseband/rx/signalling_he/he_demodulate.h"
#include "baseband/rx/signalling_he/he_sig_b_symbols.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"
#include "baseband/rx/signalling_he/pre_he_information.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"

namespace {

using ZD::coder::array;
using ZD::config::makeText;

array<creal32_T, 2> noise(int rows, int columns, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> g;
    array<creal32_T, 2> a;
    a.set_size(rows, columns);
    for (creal32_T& v : a) v = {g(rng), g(rng)};
    return a;
}

TEST(PreHEInformation, TableFilledOnceAndReadPerBandwidth)
{
    ZuvevuriruZedudored engine;
    PreHEInformationTable table;
    array<double, 1> positions;
    EXPECT_EQ(getPreHEInformation(table, &engine, makeText("CBW80"), positions), 4.0);
    EXPECT_EQ(positions.numel(), 208);
    EXPECT_TRUE(table.filled);
    struct Case {
        const char* cbw;
        double n;
        int positions;
    };
    for (const Case& c : {Case{"CBW20", 1, 52}, Case{"CBW40", 2, 104}, Case{"CBW160", 8, 416}, Case{"CBW320", 0, 0},
                          Case{"Unknown", 0, 0}}) {
        EXPECT_EQ(getPreHEInformation(table, &engine, makeText(c.cbw), positions), c.n) << c.cbw;
        EXPECT_EQ(positions.numel(), c.positions) << c.cbw;
    }
    // The pilots (-21, -7, 7, 21 at positions 8, 22, 35, 49) are not data positions.
    getPreHEInformation(table, &engine, makeText("CBW20"), positions);
    for (double p : positions) EXPECT_TRUE(p != 8 && p != 22 && p != 35 && p != 49) << p;
    // Another table starts empty.
    PreHEInformationTable other;
    EXPECT_FALSE(other.filled);
}

TEST(HEDemodulate, SymbolCountsAndToneRows)
{
    ZuvevuriruZedudored engine;
    array<creal32_T, 3> out;
    ZD::wlanHEDemodulate(&engine, noise(330, 1, 1), makeText("CBW20"), out);
    EXPECT_EQ(out.size(0), 56);
    EXPECT_EQ(out.size(1), 4);
    ZD::wlanHEDemodulate(&engine, noise(1280, 2, 2), makeText("CBW80"), out);
    EXPECT_EQ(out.size(0), 224);
    EXPECT_EQ(out.size(1), 4);
    EXPECT_EQ(out.size(2), 2);

    // 2x HE-LTF with 1.6 us at 20 MHz: 128 + 32 samples per symbol, 242 RU tones;
    // tones at odd frequency indices are not loaded and read 0.
    const double ru[2] = {242, 1};
    ZD::wlanHEDemodulate(&engine, noise(3 * 160 + 20, 1, 3), makeText("CBW20"), 1.6, 2.0, ru, out);
    ASSERT_EQ(out.size(0), 242);
    EXPECT_EQ(out.size(1), 3);
    array<double, 1> active, bins, data, pilots;
    double fs, cp, n, tones;
    ZD::wlanHEOFDMInfo(&engine, makeText("CBW20"), 1.6, ru, active, bins, data, pilots, fs, cp, n, tones);
    EXPECT_EQ(cp, 32.0);
    int zeros = 0;
    for (int t = 0; t < 242; ++t) {
        const bool odd = static_cast<long long>(std::fabs(active[t])) % 2 == 1;
        const creal32_T v = out[t];
        if (odd) {
            EXPECT_EQ(v.re, 0.0f);
            EXPECT_EQ(v.im, 0.0f);
            ++zeros;
        } else {
            EXPECT_NE(std::hypot(v.re, v.im), 0.0f);
        }
    }
    EXPECT_GT(zeros, 100);

    // 4x LTF with 3.2 us at 80 MHz: 1024 + 256 samples; 479 samples of
    // 160-sample symbols give two.
    const double ru996[2] = {996, 1};
    ZD::wlanHEDemodulate(&engine, noise(1280, 1, 4), makeText("CBW80"), 3.2, 4.0, ru996, out);
    EXPECT_EQ(out.size(0), 996);
    EXPECT_EQ(out.size(1), 1);
    array<double, 1> idx;
    idx.set_size(1);
    idx[0] = 129;
    ZD::wlan::internal::ehtLTFDemodulate(&engine, noise(479, 1, 5), 2.0, 256, 32, 1, idx, out);
    EXPECT_EQ(out.size(1), 2);
}

TEST(PreHEChannelEstimate, EdgeTonesFromLSIGAndInnerTonesFromTheLLTF)
{
    // CBW80, one chain: every L-SIG / RL-SIG tone received as sent over a unit
    // channel times 2 (edge tones -1, -1, -1, +1).
    const int n = 4;
    array<creal32_T, 3> symbols, lltf, estimate;
    symbols.set_size(56 * n, 2, 1);
    for (int s = 0; s < 2; ++s) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < 56; ++k) {
                const float edge = k == 55 ? 2.0f : -2.0f;
                symbols[56 * j + k + 56 * n * s] = (k < 2 || k > 53) ? creal32_T{edge, 0.0f} : creal32_T{7.0f, 7.0f};
            }
        }
    }
    lltf.set_size(52 * n, 1, 1);
    for (int i = 0; i < 52 * n; ++i) lltf[i] = {static_cast<float>(i), 1.0f};
    ZD::wlan::internal::preHEChannelEstimate(symbols, lltf, n, estimate);
    ASSERT_EQ(estimate.size(0), 224);
    for (int j = 0; j < n; ++j) {
        for (int k : {0, 1, 54, 55}) EXPECT_EQ(estimate[56 * j + k].re, 2.0f);
    }
    // L-LTF rows 53 .. 104 (1-based) land in rows 59 .. 110.
    for (int i = 52; i < 104; ++i) EXPECT_EQ(estimate[i + 6].re, static_cast<float>(i));

    // One column only: that column alone.
    array<creal32_T, 3> one;
    one.set_size(56, 1, 1);
    for (int k = 0; k < 56; ++k) one[k] = {k == 0 ? -3.0f : 0.0f, 0.0f};
    ZD::wlan::internal::preHEChannelEstimate(one, lltf, 1, estimate);
    EXPECT_EQ(estimate[0].re, 3.0f);
}

TEST(PreHECommonPhaseErrorTracking, ConstantRotationIsRemoved)
{
    ZuvevuriruZedudored engine;
    array<creal32_T, 3> estimate, symbols, out;
    estimate.set_size(56, 1, 1);
    for (creal32_T& v : estimate) v = {1.0f, 0.0f};
    // Pilots of polarity index 2 + s: p2 = p3 = 1, p4 = p5 = -1; (1, 1, 1, -1) per subchannel.
    const float polarity[4] = {1, 1, -1, -1};
    const int pilots[4] = {7, 21, 34, 48};
    symbols.set_size(56, 4, 1);
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    for (int sym = 0; sym < 4; ++sym) {
        for (int k = 0; k < 56; ++k) {
            float v = k % 3 == 0 ? 1.0f : -1.0f;
            for (int p = 0; p < 4; ++p) {
                if (k == pilots[p]) v = polarity[sym] * (p == 3 ? -1.0f : 1.0f);
            }
            symbols[k + 56 * sym] = {v * c, v * s};
        }
    }
    ZD::preHECommonPhaseErrorTracking(&engine, symbols, estimate, makeText("CBW20"), out);
    for (int i = 0; i < out.numel(); ++i) {
        EXPECT_NEAR(out[i].im, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(out[i].re), 1.0f, 1e-5f);
    }
}

TEST(HESIGBSymbols, MergingFoldsTheFortyMegahertzCopies)
{
    array<creal32_T, 3> x, h;
    auto fill = [](array<creal32_T, 3>& a, int rows, int cols, int pages) {
        a.set_size(rows, cols, pages);
        for (int i = 0; i < a.numel(); ++i) a[i] = {static_cast<float>(i), 0.0f};
    };
    fill(x, 104, 2, 1);
    fill(h, 104, 1, 1);
    heSIGBMergeSubchannels(x, h, makeText("CBW40"));
    EXPECT_EQ(x.size(0), 104);
    EXPECT_EQ(x.size(2), 1);

    fill(x, 208, 3, 1);
    fill(h, 208, 1, 1);
    heSIGBMergeSubchannels(x, h, makeText("CBW80"));
    ASSERT_EQ(x.size(0), 104);
    ASSERT_EQ(x.size(2), 2);
    EXPECT_EQ(x.at(0, 1, 1).re, 208.0f + 104.0f);  // symbol 1 of rows 104 .. 207
    EXPECT_EQ(h.at(5, 0, 1).re, 109.0f);

    fill(x, 416, 1, 2);
    fill(h, 416, 1, 2);
    heSIGBMergeSubchannels(x, h, makeText("CBW160"));
    ASSERT_EQ(x.size(2), 8);
    // (group 3, antenna 0) then (group 0, antenna 1).
    EXPECT_EQ(x.at(0, 0, 3).re, 312.0f);
    EXPECT_EQ(x.at(0, 0, 4).re, 416.0f);

    fill(x, 208, 1, 1);
    fill(h, 208, 1, 1);
    heSIGBMergeSubchannels(x, h, makeText("cbw80"));
    EXPECT_EQ(x.size(0), 208);
}

TEST(HESIGBSymbols, PhaseCorrectionTurnsTheDataBack)
{
    // 20 MHz, two symbols; pilots of polarity index 4 + s (p4 = p5 = -1), all rotated by 0.7.
    array<creal32_T, 3> data, pilots, estimate;
    data.set_size(52, 2, 1);
    pilots.set_size(4, 2, 1);
    estimate.set_size(4, 1, 1);
    for (creal32_T& v : estimate) v = {1.0f, 0.0f};
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    for (int sym = 0; sym < 2; ++sym) {
        for (int k = 0; k < 4; ++k) {
            const float v = -1.0f * (k == 3 ? -1.0f : 1.0f);
            pilots[k + 4 * sym] = {v * c, v * s};
        }
        for (int k = 0; k < 52; ++k) data[k + 52 * sym] = {c, s};
    }
    heCPECorrection(data, pilots, estimate, makeText("CBW20"));
    for (const creal32_T& v : data) {
        EXPECT_NEAR(v.re, 1.0f, 1e-5f);
        EXPECT_NEAR(v.im, 0.0f, 1e-5f);
    }
}

}  // namespace
