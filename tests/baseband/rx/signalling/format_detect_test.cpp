// Format detection, HT-SIG and VHT-SIG-A recovery on the transmit road's
// preambles, noise-free: the format, the L-SIG rate and LENGTH, and the
// configuration the SIG fields describe.
#include "baseband/rx/signalling/format_detect.h"
#include "baseband/rx/signalling/ht_sig_recover.h"
#include "baseband/rx/signalling/vht_sig_a_recover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "tests/baseband/rx/signalling/signalling_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using namespace sig_test;
using zdtest::row;
using zdtest::str;
using zdtest::text;
using zdtest::texts;

struct Detected {
    std::string format;
    double rate = -1.0;
    double length = -1.0;
    bool failed = true;
    float evm = 0.0f;
    coder::array<signed char, 1> lsigBits;
};

Detected detect(ZuvevuriruZedudored& engine, const Samples& x, const char* bandwidth, int subchannels,
                LegacyEstimate& est)
{
    auto cbw = text(bandwidth);
    est = estimateLLTF(engine, x, subchannels, cbw);
    Detected d;
    coder::array<char, 2> format;
    coder::array<creal32_T, 3> preHE;
    coder::array<signed char, 1> sigBits;
    ZD::wlanEHTRecoveryConfig eht;
    bool sigFailed = true;
    float evm = 0.0f;
    d.failed = wlanFormatDetect_mod(&engine, window(x, 320u * subchannels, 320u * subchannels), est.channel,
                                    est.noiseVar, cbw, options(), format, d.lsigBits, preHE, sigBits, eht, d.rate,
                                    d.length, sigFailed, evm);
    d.format = str(format);
    d.evm = evm;
    return d;
}

// White noise at `snrDb` below the mean sample power and a common phase.
Samples impaired(const Samples& x, double snrDb, std::mt19937& rng)
{
    double power = 0.0;
    for (const creal32_T& v : x) power += static_cast<double>(v.re) * v.re + static_cast<double>(v.im) * v.im;
    power /= static_cast<double>(x.size());
    std::normal_distribution<double> g(0.0, std::sqrt(power * std::pow(10.0, -snrDb / 10.0) / 2.0));
    const std::complex<double> rotation = std::polar(1.0, std::uniform_real_distribution<double>(-M_PI, M_PI)(rng));
    Samples out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::complex<double> v = std::complex<double>(x[i].re, x[i].im) * rotation + drawn::complexOf<double>(g, rng);
        out[i] = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
    }
    return out;
}

TEST(FormatDetect, NonHTRates)
{
    ZuvevuriruZedudored engine;
    for (const double mcs : {0.0, 7.0}) {  // 6 and 54 Mbit/s
        ZD::wlanNonHTConfig cfg;
        cfg.init(mcs, 321.0, text("CBW20"));
        Samples x = legacyPart(engine, cfg);
        // Two more BPSK symbols stand for the data field.
        const Samples sig(x.end() - 80, x.end());
        x.insert(x.end(), sig.begin(), sig.end());
        x.insert(x.end(), sig.begin(), sig.end());
        LegacyEstimate est;
        const Detected d = detect(engine, x, "CBW20", 1, est);
        EXPECT_EQ(d.format, "Non-HT");
        EXPECT_LT(d.evm, -30.0f);
        EXPECT_EQ(d.rate, mcs);
        EXPECT_EQ(d.length, 321.0);
        EXPECT_FALSE(d.failed);
    }
}

TEST(FormatDetect, OnlyTheTwentyMegahertzMultiplesAreDetected)
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init(0.0, 100.0, text("CBW20"));
    Samples x = legacyPart(engine, cfg);
    x.resize(x.size() + 160, creal32_T{});
    LegacyEstimate est;
    est = estimateLLTF(engine, x, 1, text("CBW20"));
    for (const char* width : {"CBW10", "CBW5", "CBW25"}) {
        coder::array<char, 2> cbw = text(width), format;
        coder::array<signed char, 1> lsigBits, sigBits;
        coder::array<creal32_T, 3> preHE;
        ZD::wlanEHTRecoveryConfig eht;
        double rate = -1.0, length = -1.0;
        bool sigFailed = true;
        float evm = 1.0f;
        EXPECT_FALSE(wlanFormatDetect_mod(&engine, window(x, 320, 240), est.channel, est.noiseVar, cbw, options(),
                                          format, lsigBits, preHE, sigBits, eht, rate, length, sigFailed, evm));
        EXPECT_EQ(str(format), "Unknown") << width;
        EXPECT_EQ(lsigBits.numel(), 0);
        EXPECT_EQ(rate, 0.0);
        EXPECT_EQ(length, 0.0);
        EXPECT_FALSE(sigFailed);
        EXPECT_EQ(evm, 0.0f);
    }
}

TEST(FormatDetect, HTMixedAndItsSIG)
{
    ZuvevuriruZedudored engine;
    const struct {
        const char* cbw;
        int subchannels;
        double mcs, length;
        const char* gi;
    } cases[] = {{"CBW20", 1, 5, 1000, "Long"}, {"CBW40", 2, 3, 77, "Short"}};
    for (const auto& c : cases) {
        ZD::wlanHTConfig cfg;
        cfg.init();
        auto bw = text(c.cbw);
        cfg.set_ChannelBandwidth(bw);
        cfg.set_MCS(c.mcs);
        cfg.set_PSDULength(c.length);
        cfg.set_GuardInterval(text(c.gi));
        Samples x = legacyPart(engine, cfg);
        coder::array<creal_T, 2> y;
        ZD::wlanHTSIG(&engine, cfg, y);
        append(x, y);
        LegacyEstimate est;
        const Detected d = detect(engine, x, c.cbw, c.subchannels, est);
        EXPECT_EQ(d.format, "HT-MF") << c.cbw;
        EXPECT_LT(d.evm, -30.0f);
        EXPECT_EQ(d.rate, 0.0);
        double padBits, samples, txTime, psdu;
        cfg.validateMCSLengthTxTime(padBits, samples, txTime, psdu);
        EXPECT_EQ(d.length, std::ceil((txTime - 20.0) / 4.0) * 3.0 - 3.0) << c.cbw;

        for (const char* mode : {"soft", "hard"}) {
            signed char bits[48];
            const std::size_t start = 400u * c.subchannels;
            ASSERT_FALSE(htsigRecover(&engine, window(x, start, 160u * c.subchannels), est.channel, est.noiseVar, bw,
                                      mode, bits))
                << c.cbw << " " << mode;
            ZD::b_wlanHTConfig rx;
            ASSERT_FALSE(helperHTConfigRecovery(bits, rx));
            EXPECT_EQ(rx.MCS, c.mcs);
            EXPECT_EQ(rx.PSDULength, c.length);
            EXPECT_EQ(std::string(rx.ChannelBandwidth.data(), 5), c.cbw);
            EXPECT_EQ(str(rx.GuardInterval), c.gi);
        }
    }
}

TEST(FormatDetect, VHTAtEveryWidthAndItsSIGA)
{
    ZuvevuriruZedudored engine;
    const struct {
        const char* cbw;
        int subchannels;
        double mcs, apep, streams;
    } cases[] = {{"CBW20", 1, 8, 500, 1}, {"CBW40", 2, 2, 1234, 2}, {"CBW80", 4, 4, 1050, 1}, {"CBW160", 8, 7, 4000, 3}};
    for (const auto& c : cases) {
        ZD::wlanVHTConfig cfg;
        cfg.init();
        cfg.ChannelBandwidth = text(c.cbw);
        cfg.ChannelCoding = texts({"BCC"});
        cfg.MCS = row({c.mcs});
        cfg.APEPLength = row({c.apep});
        cfg.NumSpaceTimeStreams = row({c.streams});
        cfg.NumTransmitAntennas = c.streams;
        cfg.GroupID = 0.0;
        cfg.PartialAID = 17.0;
        cfg.Beamforming = false;
        Samples full = legacyPart(engine, cfg);
        coder::array<creal_T, 2> y;
        ZD::wlanVHTSIGA(&engine, cfg, y);
        append(full, y);
        // First transmit chain only: the legacy fields carry the same
        // content on every chain, a cyclic shift apart.
        LegacyEstimate est;
        const Detected d = detect(engine, full, c.cbw, c.subchannels, est);
        EXPECT_EQ(d.format, "VHT") << c.cbw;
        EXPECT_LT(d.evm, -30.0f);
        EXPECT_EQ(d.rate, 0.0);
        coder::array<double, 2> padBits, psdu;
        double txTime = 0.0, extra = 0.0;
        cfg.validateMCSLengthTxTime(padBits, psdu, txTime, extra);
        EXPECT_EQ(d.length, std::ceil((txTime - 20.0) / 4.0) * 3.0 - 3.0) << c.cbw;

        signed char bits[48];
        const std::size_t start = 400u * c.subchannels;
        ASSERT_FALSE(vhtsigaRecover(&engine, window(full, start, 160u * c.subchannels), est.channel, est.noiseVar,
                                    text(c.cbw), "soft", bits))
            << c.cbw;
        coder::array<signed char, 1> siga;
        siga.set_size(48);
        for (int i = 0; i < 48; ++i) siga[i] = bits[i];
        ZD::b_wlanVHTConfig rx;
        double rxTime = 0.0;
        EXPECT_GT(helperVHTConfigRecover(d.lsigBits, siga, rx, rxTime), 0.0) << c.cbw;
        EXPECT_EQ(rxTime, txTime);
        EXPECT_EQ(str(rx.ChannelBandwidth), c.cbw);
        EXPECT_EQ(rx.MCS[0], c.mcs);
        EXPECT_EQ(rx.NumSpaceTimeStreams[0], c.streams);
        EXPECT_EQ(rx.APEPLength[0], psdu[0]) << c.cbw;
        EXPECT_EQ(rx.PartialAID, 17.0);
    }
}

TEST(FormatDetect, SeededTrialsAtTwentyDecibels)
{
    // Non-HT 54 Mbit/s, HT-MF 40 MHz and VHT 80 MHz two streams: at least 49 of
    // 50 trials give the format, rate, LENGTH and the SIG configuration.
    ZuvevuriruZedudored engine;
    std::mt19937 rng(2026);
    ZD::wlanNonHTConfig nonHT;
    nonHT.init(7.0, 1500.0, text("CBW20"));
    Samples nonHTx = legacyPart(engine, nonHT);
    const Samples sig(nonHTx.end() - 80, nonHTx.end());
    nonHTx.insert(nonHTx.end(), sig.begin(), sig.end());
    nonHTx.insert(nonHTx.end(), sig.begin(), sig.end());

    ZD::wlanHTConfig ht;
    ht.init();
    auto bw40 = text("CBW40");
    ht.set_ChannelBandwidth(bw40);
    ht.set_MCS(4.0);
    ht.set_PSDULength(2000.0);
    Samples htx = legacyPart(engine, ht);
    coder::array<creal_T, 2> y;
    ZD::wlanHTSIG(&engine, ht, y);
    append(htx, y);

    ZD::wlanVHTConfig vht;
    vht.init();
    vht.ChannelBandwidth = text("CBW80");
    vht.ChannelCoding = texts({"BCC"});
    vht.MCS = row({5.0});
    vht.APEPLength = row({3000.0});
    vht.NumSpaceTimeStreams = row({2.0});
    vht.NumTransmitAntennas = 2.0;
    vht.GroupID = 0.0;
    vht.PartialAID = 0.0;
    vht.Beamforming = false;
    Samples vhtx = legacyPart(engine, vht);
    ZD::wlanVHTSIGA(&engine, vht, y);
    append(vhtx, y);

    int good[3] = {0, 0, 0};
    for (int trial = 0; trial < 50; ++trial) {
        LegacyEstimate est;
        Detected d = detect(engine, impaired(nonHTx, 20.0, rng), "CBW20", 1, est);
        good[0] += d.format == "Non-HT" && d.rate == 7.0 && d.length == 1500.0 && !d.failed;

        const Samples h = impaired(htx, 20.0, rng);
        d = detect(engine, h, "CBW40", 2, est);
        signed char bits[48];
        ZD::b_wlanHTConfig rxHT;
        good[1] += d.format == "HT-MF" && !d.failed &&
                   !htsigRecover(&engine, window(h, 800, 320), est.channel, est.noiseVar, bw40, "soft", bits) &&
                   !helperHTConfigRecovery(bits, rxHT) && rxHT.MCS == 4.0 && rxHT.PSDULength == 2000.0;

        const Samples v = impaired(vhtx, 20.0, rng);
        d = detect(engine, v, "CBW80", 4, est);
        bool ok = d.format == "VHT" && !d.failed &&
                  !vhtsigaRecover(&engine, window(v, 1600, 640), est.channel, est.noiseVar, text("CBW80"), "soft", bits);
        if (ok) {
            coder::array<signed char, 1> siga;
            siga.set_size(48);
            for (int i = 0; i < 48; ++i) siga[i] = bits[i];
            ZD::b_wlanVHTConfig rxVHT;
            double txTime = 0.0;
            ok = helperVHTConfigRecover(d.lsigBits, siga, rxVHT, txTime) > 0.0 && rxVHT.MCS[0] == 5.0 &&
                 rxVHT.NumSpaceTimeStreams[0] == 2.0;
        }
        good[2] += ok;
    }
    EXPECT_GE(good[0], 49);
    EXPECT_GE(good[1], 49);
    EXPECT_GE(good[2], 49);
}

}  // namespace
