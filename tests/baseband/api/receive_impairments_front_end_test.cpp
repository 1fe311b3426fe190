// What a real front end adds to the stream before the receiver sees it: a DC
// offset, a continuous tone, a loud noise floor, a level far from the usual
// one (float samples, so nothing clips). Each case builds a seeded 20 MHz stream of a few PPDUs of one format
// from the transmit road, puts the impairment on it and decodes it with the
// default receive parameters (the fast packet detector where a case selects
// it): every PPDU must come back with a passing FCS
// (the FCS checked here bit by bit with the standard's CRC-32) and nothing
// else may be reported. Levels are powers on the int16 scale.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "receive_test_support.h"
#include "tests/baseband/support/channel_impairments.h"

namespace {

using rx_api_test::cf;

enum class Impairment { DC, Tone, Level, Floor };

struct Case {
    std::string name;
    std::uint8_t format;  // 0 Non-HT, 1 HT, 3 HE SU, 5 EHT SU
    double snrDb;         // PPDU mean power over the noise
    Impairment kind;
    double belowDb;       // DC or tone power under the PPDU's mean power; Floor: noise power in dBFS
    float peak;           // Level: the largest part of the stream
    bool silent = false;  // the PPDUs only set the levels and are not sent
    bool fastDetector = false;  // the caller selects the fast packet detector
    std::uint8_t mcs = 0;
    std::uint8_t coding = 0;  // 0 BCC, 1 LDPC
};

constexpr int kPPDUs = 3;

constexpr std::size_t kGap = 1200;
constexpr int kOctets = 100;

struct Outcome {
    int decoded = 0;
    int other = 0;
    float noiseFloor = 0;
};

Outcome run(const Case& c, std::uint32_t seed)
{
    BasebandWrapper wrapper;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<cf> x(2 * kGap);
    double power = 0;
    std::size_t active = 0;
    for (int k = 0; k < kPPDUs; ++k) {
        BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs);
        p.coding = {c.coding};
        p.scramblerSeed = static_cast<std::uint8_t>(1 + (seed + k) % 127);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(kOctets, static_cast<std::uint8_t>(seed + k));
        std::vector<cf> wave = rx_api_test::transmitted(wrapper, p, mpdu);
        for (cf& v : wave) v *= rx_api_test::kPeak;
        power += impairments::meanPower(wave, 0, wave.size()) * static_cast<double>(wave.size());
        active += wave.size();
        if (!c.silent) x.insert(x.end(), wave.begin(), wave.end());
        x.resize(x.size() + kGap);
        if (!c.silent) sent.push_back(rx_api_test::withFCS(mpdu));
    }
    power /= static_cast<double>(active);
    std::mt19937 rng(seed);
    impairments::addNoise(x, power, c.snrDb, rng);
    const double interference = power / std::pow(10.0, c.belowDb / 10);
    if (c.kind == Impairment::DC) {
        impairments::addDC(x, cf(static_cast<float>(std::sqrt(interference * 0.8)),
                                 static_cast<float>(std::sqrt(interference * 0.2))));
    } else if (c.kind == Impairment::Tone) {
        impairments::addTone(x, interference, 3e6, 20e6);
    } else if (c.kind == Impairment::Level) {
        impairments::scaleToPeak(x, c.peak);
    } else {
        // The noise power brought to belowDb under the int16 full scale.
        const double noise = power / std::pow(10.0, c.snrDb / 10);
        const double wanted = 32768.0 * 32768.0 * std::pow(10.0, c.belowDb / 10);
        for (cf& v : x) v *= static_cast<float>(std::sqrt(wanted / noise));
    }
    Outcome o;
    BasebandRxDecodingParameters rx = rx_api_test::rxParams(20, 0);
    if (c.fastDetector) rx.useStandardPacketDetector = 0;
    const auto results = wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, rx);
    for (const auto& r : rx_api_test::reported(results)) {
        const bool good = r->packetFormat == static_cast<std::int8_t>(c.format) && r->mpdus.size() == 1 &&
                          r->mpdus[0].size() == 1 && rx_api_test::fcsMatches(r->mpdus[0][0]) &&
                          std::find(sent.begin(), sent.end(), r->mpdus[0][0]) != sent.end();
        (good ? o.decoded : o.other) += 1;
    }
    if (!results.empty()) o.noiseFloor = results.back()->noiseFloor;
    return o;
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    const std::pair<std::uint8_t, const char*> formats[] = {{0, "Non-HT"}, {1, "HT"}, {3, "HE SU"}, {5, "EHT SU"}};
    for (const auto& [format, name] : formats) {
        const std::string n = name;
        // 100+50j on the int16 scale, 28 dB under the PPDU, 20 dB over the noise.
        out.push_back({n + " DC 28 dB under, 48 dB SNR", format, 48, Impairment::DC, 28, 0});
        out.push_back({n + " DC alone", format, 48, Impairment::DC, 28, 0, true});
        out.push_back({n + " DC 10 dB under, 20 dB SNR", format, 20, Impairment::DC, 10, 0});
        out.push_back({n + " tone 30 dB under, 48 dB SNR", format, 48, Impairment::Tone, 30, 0});
        out.push_back({n + " tone 10 dB under, 20 dB SNR", format, 20, Impairment::Tone, 10, 0});
    }
    // A weak tone under 64-QAM, where EHT once failed 40 dB under it: the tones
    // it leaks into are wrong while the field's noise calls them sure.
    for (const auto& [format, name] : {formats[2], formats[3]}) {
        for (const std::uint8_t coding : {0, 1}) {
            for (const double below : {40.0, 30.0}) {
                out.push_back({std::string(name) + " MCS 5 " + (coding == 1 ? "LDPC" : "BCC") + ", tone " +
                                   std::to_string(static_cast<int>(below)) + " dB under, 48 dB SNR",
                               format, 48, Impairment::Tone, below, 0, false, false, 5, coding});
            }
        }
    }
    // The fast detector takes off the same half-period metric.
    for (const auto& [format, name] : {formats[0], formats[2]}) {
        const std::string n = std::string(name) + ", fast detector,";
        out.push_back({n + " DC 28 dB under, 48 dB SNR", format, 48, Impairment::DC, 28, 0, false, true});
        out.push_back({n + " DC alone", format, 48, Impairment::DC, 28, 0, true, true});
        out.push_back({n + " tone 30 dB under, 48 dB SNR", format, 48, Impairment::Tone, 30, 0, false, true});
    }
    for (const double floor : {-49.0, -20.0}) {
        out.push_back({"Non-HT noise floor " + std::to_string(static_cast<int>(floor)) + " dBFS, 20 dB SNR", 0, 20,
                       Impairment::Floor, floor, 0});
    }
    for (const float peak : {10.0F, 30.0F, 100.0F, 300.0F, 32767.0F}) {
        out.push_back({"Non-HT peak " + std::to_string(static_cast<int>(peak)) + ", 30 dB SNR", 0, 30,
                       Impairment::Level, 0, peak});
    }
    return out;
}

TEST(ReceiveImpairmentsFrontEnd, EveryPPDUDecodesAndNothingElseIsReported)
{
    std::uint32_t seed = 11;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c, seed++);
        EXPECT_EQ(o.decoded, c.silent ? 0 : kPPDUs);
        EXPECT_EQ(o.other, 0);
    }
}

}  // namespace

namespace {

// The minimum input sensitivity of IEEE 802.11 for 6 Mbit/s in 20 MHz,
// -82 dBm, over the noise of a 10 dB noise figure, -174 + 10 log10(20e6) + 10
// = -91 dBm: 9 dB of SNR, where at most 10 % of 1000-octet PSDUs may be lost.
// The defaults meet it with 2 dB to spare.
TEST(ReceiveImpairmentsFrontEnd, SixMbitPerSecondMeetsTheMinimumSensitivityWithTwoDecibelsToSpare)
{
    BasebandWrapper wrapper;
    const double implied = -82.0 - (-174.0 + 10 * std::log10(20e6) + 10.0);
    ASSERT_NEAR(implied, 9.0, 0.02);
    const double snrDb = implied - 2.0;
    constexpr int kTrials = 30;
    int lost = 0;
    for (int k = 0; k < kTrials; ++k) {
        BasebandTxModulationParameters p = tx_test::params(0, 0);
        p.scramblerSeed = static_cast<std::uint8_t>(1 + k);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(996, static_cast<std::uint8_t>(k));
        std::vector<cf> wave = rx_api_test::transmitted(wrapper, p, mpdu);
        for (cf& v : wave) v *= rx_api_test::kPeak;
        const double power = impairments::meanPower(wave, 0, wave.size());
        std::vector<cf> x(3000 + static_cast<std::size_t>(k) % 80);
        x.insert(x.end(), wave.begin(), wave.end());
        x.resize(x.size() + 600);
        std::mt19937 rng(500 + k);
        impairments::addNoise(x, power, snrDb, rng);
        BasebandRxDecodingParameters rx = rx_api_test::rxParams(20, 0);
        rx.resetDecoderState = 1;  // each trial is a stream of its own
        bool delivered = false;
        for (const auto& r : rx_api_test::reported(
                 wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, rx))) {
            delivered = delivered || (r->mpdus.size() == 1 && r->mpdus[0].size() == 1 &&
                                      r->mpdus[0][0] == rx_api_test::withFCS(mpdu));
        }
        lost += delivered ? 0 : 1;
    }
    EXPECT_LE(lost, kTrials / 10);
}

}  // namespace
