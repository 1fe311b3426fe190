// Format detection of HE and EHT PPDUs of the transmit road: the repeated
// L-SIG, its LENGTH modulo 3 and the HE-SIG-A or U-SIG that settle the format.
// Anchors written out here from the standard:
//   - the L-SIG of an HE or EHT PPDU is sent at 6 Mbit/s (RATE bits R1..R4 =
//     1 1 0 1), bit 4 reserved 0, LENGTH in bits 5..16 least significant bit
//     first, bit 17 even parity over bits 0..17, six tail zeros;
//   - LENGTH = ceil((TXTIME - 20) / 4) x 3 - 3 - m, TXTIME in us, with m = 2
//     for HE SU, m = 1 for HE MU and HE extended-range SU, m = 0 for EHT;
//   - the RL-SIG, the symbol after the L-SIG, is the L-SIG again sample by
//     sample (80 samples per 20 MHz).
#include "baseband/rx/signalling/format_detect.h"
#include "baseband/rx/signalling/format_detect_he_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"
#include "tests/baseband/rx/signalling/he_eht_packets.h"
#include "tests/baseband/rx/signalling/signalling_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using namespace he_eht_packets;
using sig_test::Samples;
using zdtest::str;
using zdtest::text;

struct Case {
    const char* name;
    const char* cbw;
    int subchannels;
    const char* format;
    int m;  // LENGTH = ceil((TXTIME - 20) / 4) x 3 - 3 - m
    std::function<Samples(ZuvevuriruZedudored&)> make;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"HE SU 20 MHz", "CBW20", 1, "HE-SU", 2, [](auto& e) { return heSU(e, "CBW20", 3, false, "BCC", 300); }},
        {"HE SU 80 MHz", "CBW80", 4, "HE-SU", 2, [](auto& e) { return heSU(e, "CBW80", 7, false, "LDPC", 900); }},
        {"HE extended-range SU", "CBW20", 1, "HE-EXT-SU", 1,
         [](auto& e) { return heSU(e, "CBW20", 1, true, "BCC", 200); }},
        {"HE MU four 52-tone RUs", "CBW20", 1, "HE-MU", 1, [](auto& e) { return heMU(e, {112}, 90); }},
        {"HE MU 40 MHz", "CBW40", 2, "HE-MU", 1, [](auto& e) { return heMU(e, {192, 192}, 300); }},
        {"EHT SU 20 MHz", "CBW20", 1, "EHT-SU", 0, [](auto& e) { return ehtSU(e, 20, 5, 400); }},
        {"EHT SU 80 MHz", "CBW80", 4, "EHT-SU", 0, [](auto& e) { return ehtSU(e, 80, 11, 1000); }},
        {"EHT SU 160 MHz", "CBW160", 8, "EHT-SU", 0, [](auto& e) { return ehtSU(e, 160, 9, 2000); }},
        {"EHT MU nine 26-tone RUs", "CBW20", 1, "EHT-MU", 0, [](auto& e) { return ehtMU(e, {0}, 60); }},
        {"EHT MU 80 MHz OFDMA", "CBW80", 4, "EHT-MU", 0, [](auto& e) { return ehtMU(e, {64, 26, 64, 64}, 300); }},
    };
    return all;
}

double expectedLength(const Samples& x, int subchannels, int m)
{
    const double txTimeUs = static_cast<double>(x.size()) / (20.0 * subchannels);
    return std::ceil((txTimeUs - 20.0) / 4.0) * 3.0 - 3.0 - m;
}

std::vector<signed char> lsigLayout(double length)
{
    std::vector<signed char> b(24, 0);
    b[0] = 1;
    b[1] = 1;
    b[2] = 0;
    b[3] = 1;
    const int value = static_cast<int>(length);
    for (int i = 0; i < 12; ++i) b[static_cast<std::size_t>(5 + i)] = static_cast<signed char>((value >> i) & 1);
    int parity = 0;
    for (int i = 0; i < 17; ++i) parity ^= b[static_cast<std::size_t>(i)];
    b[17] = static_cast<signed char>(parity);
    return b;
}

struct Detected {
    std::string format;
    double rate = -1.0, length = -1.0;
    bool failed = true, sigFailed = true;
    float evm = 0.0f;
    coder::array<signed char, 1> lsigBits, sigBits;
    coder::array<creal32_T, 3> preHE;
};

Detected detect(ZuvevuriruZedudored& engine, const Samples& x, const char* bandwidth, int subchannels,
                std::size_t available)
{
    auto cbw = text(bandwidth);
    const sig_test::LegacyEstimate est = sig_test::estimateLLTF(engine, x, subchannels, cbw);
    Detected d;
    coder::array<char, 2> format;
    ZD::wlanEHTRecoveryConfig eht;
    d.failed = wlanFormatDetect_mod(&engine, sig_test::window(x, 320u * subchannels, available), est.channel,
                                    est.noiseVar, cbw, sig_test::options(), format, d.lsigBits, d.preHE, d.sigBits,
                                    eht, d.rate, d.length, d.sigFailed, d.evm);
    d.format = str(format);
    return d;
}

TEST(FormatDetectHEEHT, EveryFormatNoiseFreeWithItsLSIG)
{
    ZuvevuriruZedudored engine;
    for (const Case& c : cases()) {
        const Samples x = c.make(engine);
        const std::size_t l = 80u * static_cast<std::size_t>(c.subchannels);
        ASSERT_GT(x.size(), 9 * l) << c.name;
        // The RL-SIG repeats the L-SIG (away from the windowed symbol edges).
        const std::size_t edge = 4u * static_cast<std::size_t>(c.subchannels);
        for (std::size_t i = edge; i + edge < l; ++i) {
            ASSERT_NEAR(x[4 * l + i].re, x[5 * l + i].re, 1e-6) << c.name << " sample " << i;
            ASSERT_NEAR(x[4 * l + i].im, x[5 * l + i].im, 1e-6) << c.name << " sample " << i;
        }
        const Detected d = detect(engine, x, c.cbw, c.subchannels, 4 * l);
        EXPECT_EQ(d.format, c.format) << c.name;
        EXPECT_FALSE(d.failed) << c.name;
        // Extended range sends four HE-SIG-A symbols; detection reads two.
        if (std::string(c.format) != "HE-EXT-SU") {
            EXPECT_FALSE(d.sigFailed) << c.name;
        }
        EXPECT_EQ(d.rate, 0.0) << c.name;
        const double length = expectedLength(x, c.subchannels, c.m);
        EXPECT_EQ(d.length, length) << c.name;
        EXPECT_EQ(std::fmod(d.length, 3.0), c.m == 0 ? 0.0 : 3.0 - c.m) << c.name;
        const std::vector<signed char> layout = lsigLayout(length);
        ASSERT_EQ(d.lsigBits.numel(), 24) << c.name;
        for (int i = 0; i < 24; ++i) EXPECT_EQ(d.lsigBits[i], layout[static_cast<std::size_t>(i)]) << c.name << i;
        EXPECT_LT(d.evm, -30.0f) << c.name;
        EXPECT_EQ(d.preHE.size(0), 56 * c.subchannels) << c.name;
        const bool eht = c.m == 0;
        EXPECT_EQ(d.sigBits.numel(), eht ? 52 * ((c.subchannels + 3) / 4) : 52) << c.name;
    }
}

TEST(FormatDetectHEEHT, ThreeSymbolsOnlyGiveTheLegacyTests)
{
    ZuvevuriruZedudored engine;
    const Case& c = cases().front();
    const Samples x = c.make(engine);
    const Detected d = detect(engine, x, c.cbw, c.subchannels, 4 * 80 - 1);
    EXPECT_EQ(d.format, "Non-HT");
    EXPECT_EQ(d.preHE.size(0), 0);
    EXPECT_EQ(d.sigBits.numel(), 0);
}

TEST(FormatDetectHEEHT, RepetitionTest)
{
    ZuvevuriruZedudored engine;
    const Samples x = cases().front().make(engine);
    // L-SIG and RL-SIG are a repetition, L-LTF's second half and L-SIG are not.
    EXPECT_TRUE(ZD::wlan::internal::lsigRepeated(&engine, sig_test::window(x, 320, 160), 80));
    EXPECT_FALSE(ZD::wlan::internal::lsigRepeated(&engine, sig_test::window(x, 240, 160), 80));
    // Silence is no copy of anything.
    EXPECT_FALSE(ZD::wlan::internal::lsigRepeated(&engine, sig_test::window(Samples(), 0, 160), 80));
    // The L-SIG followed by a weaker copy of itself: repeated. Followed by a
    // mix of it with twice as strong noise (a likeness of about 0.45, where
    // the correlation peaks still fall a symbol apart): not repeated.
    std::mt19937 rng(5);
    std::normal_distribution<float> g(0.0F, 1.0F);
    coder::array<creal32_T, 2> copy = sig_test::window(x, 320, 160);
    coder::array<creal32_T, 2> mixed = copy;
    double power = 0.0;
    for (int i = 0; i < 80; ++i) power += copy[i].re * copy[i].re + copy[i].im * copy[i].im;
    const float sigma = static_cast<float>(std::sqrt(power / 80.0 / 2.0)) * 2.0F;
    for (int i = 0; i < 80; ++i) {
        copy[80 + i] = {copy[i].re * 0.5F, copy[i].im * 0.5F};
        mixed[80 + i] = {mixed[i].re + sigma * g(rng), mixed[i].im + sigma * g(rng)};
    }
    EXPECT_TRUE(ZD::wlan::internal::lsigRepeated(&engine, copy, 80));
    EXPECT_FALSE(ZD::wlan::internal::lsigRepeated(&engine, mixed, 80));
}

TEST(FormatDetectHEEHT, FailedSIGFieldsAreReported)
{
    ZuvevuriruZedudored engine;
    // HE SU whose HE-SIG-A is replaced by its L-SIG: the check fails and the
    // legacy tests decide (its third symbol is BPSK: Non-HT); an EHT packet
    // likewise, with the U-SIG failure set.
    for (const int which : {0, 5}) {
        const Case& c = cases()[static_cast<std::size_t>(which)];
        Samples x = c.make(engine);
        for (std::size_t i = 0; i < 160; ++i) x[480 + i] = x[320 + i % 80];
        const Detected d = detect(engine, x, c.cbw, c.subchannels, 320);
        EXPECT_TRUE(d.sigFailed) << c.name;
        EXPECT_FALSE(d.failed) << c.name;
        EXPECT_EQ(d.format, "Non-HT") << c.name;
    }
}

TEST(FormatDetectHEEHT, LegacyPacketThatRepeatsItsLSIGStaysLegacy)
{
    // A 6 Mbit/s Non-HT packet whose data symbols repeat its L-SIG passes the
    // repetition test; whatever its LENGTH modulo 3 names, the HE-SIG-A or
    // U-SIG does not check and it is Non-HT.
    ZuvevuriruZedudored engine;
    for (const double length : {104.0, 103.0, 102.0}) {
        ZD::wlanNonHTConfig cfg;
        cfg.init(0.0, length, text("CBW20"));
        Samples x = sig_test::legacyPart(engine, cfg);
        const Samples sig(x.end() - 80, x.end());
        for (int k = 0; k < 3; ++k) x.insert(x.end(), sig.begin(), sig.end());
        const Detected d = detect(engine, x, "CBW20", 1, 320);
        EXPECT_EQ(d.format, "Non-HT") << length;
        EXPECT_EQ(d.rate, 0.0) << length;
        EXPECT_EQ(d.length, length) << length;
        EXPECT_TRUE(d.sigFailed) << length;
    }
}

// ---- Through the receive road: delay, CFO and noise ----

// 400 samples of noise, the packet after a delay within a symbol, noise after;
// a CFO over all of it; 20 dB below the packet's mean power.
coder::array<creal32_T, 2> onTheAir(const Samples& wave, int mhz, std::mt19937& rng)
{
    double power = 0.0;
    for (const creal32_T& v : wave) power += static_cast<double>(v.re) * v.re + static_cast<double>(v.im) * v.im;
    power /= static_cast<double>(wave.size());
    const double scale = 8000.0;
    std::normal_distribution<double> g(0.0, scale * std::sqrt(power / 100.0 / 2.0));
    const int delay = std::uniform_int_distribution<int>(0, 4 * mhz - 1)(rng);
    const double cfo = std::uniform_real_distribution<double>(-200e3, 200e3)(rng);
    const std::size_t lead = 400 + static_cast<std::size_t>(delay);
    const std::size_t total = lead + wave.size() + 800;
    coder::array<creal32_T, 2> x;
    x.set_size(static_cast<int>(total), 1);
    for (std::size_t n = 0; n < total; ++n) {
        std::complex<double> v = drawn::complexOf<double>(g, rng);
        if (n >= lead && n < lead + wave.size()) {
            v += std::complex<double>(wave[n - lead].re, wave[n - lead].im) * scale;
        }
        v *= std::polar(1.0, 2.0 * M_PI * cfo * static_cast<double>(n) / (mhz * 1e6));
        x[static_cast<int>(n)] = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
    }
    return x;
}

TEST(FormatDetectHEEHT, SeededTrialsAtTwentyDecibelsWithDelayAndCFO)
{
    // HE SU, HE extended-range SU, HE MU, EHT SU and EHT MU at 20 MHz, ten
    // trials each: at least 49 of 50 give the packet format and LENGTH, and
    // their signalling the PPDU's length.
    ZuvevuriruZedudored tx;
    const struct {
        std::size_t index;
        std::uint8_t format;
        bool extended;
    } kinds[] = {{0, 3, false}, {2, 3, true}, {3, 4, false}, {5, 5, false}, {8, 6, false}};
    std::mt19937 rng(2027);
    int good = 0, signalling = 0;
    for (const auto& k : kinds) {
        const Case& c = cases()[k.index];
        const Samples wave = c.make(tx);
        const double length = expectedLength(wave, 1, c.m);
        for (int trial = 0; trial < 10; ++trial) {
            ZuvevuriruZedudored engine;
            RxDecodingResults results;
            RxDecodingParameters p = he_eht_road::roadOptions(20);
            p.returnAfterDetection = 1;
            // A length limit of 0 ends the next step after the signalling,
            // before the data field is decoded.
            p.skipLongPPDUs = 1;
            p.maxPPDUDuration = 0.0F;
            engine.PPDUSignal2Frame(onTheAir(wave, 20, rng), &p, &results);
            const RxStateHolder& h = rxStreamState(&engine).holder;
            const bool ok = h.packetFormat == k.format && h.isHEExtSU == k.extended && h.lsigLength == length;
            good += ok ? 1 : 0;
            if (!ok) {
                std::cout << c.name << " trial " << trial << ": format " << int(h.packetFormat) << " LENGTH "
                          << h.lsigLength << "\n";
                continue;
            }
            // The next step goes on to the HE-SIG-A, HE-SIG-B or EHT-SIG and
            // ends with the PPDU's length.
            coder::array<creal32_T, 2> none;
            none.set_size(0, 1);
            engine.PPDUSignal2Frame(none, &p, &results);
            const bool signalled = k.format == 3   ? h.isHESIGADecoded
                                   : k.format == 4 ? h.isHESIGBDecoded
                                                   : h.isEHTSIGDecoded;
            signalling += signalled && h.packetLength == static_cast<std::int64_t>(wave.size()) ? 1 : 0;
        }
    }
    EXPECT_GE(good, 49);
    EXPECT_GE(signalling, 49);
}

}  // namespace
