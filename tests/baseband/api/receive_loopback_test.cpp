// Transmit road to receive road through a channel, as one table of seeded
// cases: the receiver must give back the PSDU, format, MCS, bandwidth,
// streams, guard interval and scrambler seed of the transmitter. The outside
// anchor is the standard's worked example (its own test decodes table G.24);
// here the MPDU's FCS is the standard's CRC-32, computed bit by bit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

#include "baseband/api/baseband_wrapper.h"
#include "receive_test_support.h"

namespace {

using rx_api_test::withFCS;
using cf = std::complex<float>;
constexpr double kNoiseFree = std::numeric_limits<double>::infinity();

struct LoopCase {
    const char* name;
    std::uint8_t format, mcs, numSTS, txAntennas, rxAntennas, coding;
    std::uint16_t cbw, gi;
    int octets;
    double snrDb, cfoHz;
    int delay;
    std::uint8_t reportedMCS, reportedSTS;
};

// The PPDU through the fixed channel of the receive tests.
std::vector<cf> channel(const LoopCase& c, const std::vector<cf>& wave, std::mt19937& rng)
{
    rx_api_test::ChannelSpec spec;
    spec.txAntennas = c.txAntennas;
    spec.rxAntennas = c.rxAntennas;
    spec.cbw = c.cbw;
    spec.snrDb = c.snrDb;
    spec.cfoHz = c.cfoHz;
    spec.delay = c.delay;
    return rx_api_test::channel(spec, wave, rng);
}

// Whether one seeded run of the case comes back whole.
bool loopsBack(const LoopCase& c, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    BasebandWrapper wrapper;
    const auto p = rx_api_test::loopParams(c.format, c.mcs, c.numSTS, c.txAntennas, c.coding, c.cbw, c.gi, seed);
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(c.octets, static_cast<std::uint8_t>(seed));
    const std::vector<cf> wave = rx_api_test::transmitted(wrapper, p, mpdu);
    if (wave.empty()) return false;
    const std::vector<cf> x = channel(c, wave, rng);
    BasebandRxDecodingParameters b;
    b.cbw = c.cbw;
    b.samplingRate = c.cbw * 1e6;
    b.firstSampleHardwareIndex = 0;
    const auto results = wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size() / c.rxAntennas),
                                                      c.rxAntennas, b);
    int decoded = 0;
    bool whole = false;
    for (const auto& r : results) {
        if (!r->decodingFinished) continue;
        ++decoded;
        whole = r->packetFormat == c.format && r->cbw == c.cbw && r->mcs == std::vector<std::uint8_t>{c.reportedMCS} &&
                r->numSTS == std::vector<std::uint8_t>{c.reportedSTS} && r->mpdus.size() == 1 &&
                r->mpdus[0] == std::vector<std::vector<std::uint8_t>>{withFCS(mpdu)} &&
                r->mpduFailed[0] == std::vector<bool>{false} && r->scramblerInitialState.size() == 1 &&
                r->scramblerInitialState[0] == static_cast<std::int8_t>(p.scramblerSeed) &&
                (r->rxSummary[29] | r->rxSummary[30] << 8) == c.gi;
    }
    return decoded == 1 && whole;
}

TEST(ReceiveLoopback, TransmitRoadPPDUsComeBackThroughAChannel)
{
    const std::vector<LoopCase> cases = {
        // Non-HT, noise-free, delays across a symbol.
        {"NonHT MCS0 100", 0, 0, 1, 1, 1, 0, 20, 800, 100, kNoiseFree, 0, 0, 0, 1},
        {"NonHT MCS3 1500 delay 17", 0, 3, 1, 1, 1, 0, 20, 800, 1500, kNoiseFree, 0, 17, 3, 1},
        {"NonHT MCS5 100 delay 41", 0, 5, 1, 1, 1, 0, 20, 800, 100, kNoiseFree, 0, 41, 5, 1},
        {"NonHT MCS7 1500 delay 79", 0, 7, 1, 1, 1, 0, 20, 800, 1500, kNoiseFree, 0, 79, 7, 1},
        // Non-HT at SNR with CFO, one and two antennas; a 40 MHz duplicate.
        {"NonHT MCS0 20dB -200k", 0, 0, 1, 1, 1, 0, 20, 800, 100, 20, -200e3, 5, 0, 1},
        {"NonHT MCS4 25dB 50k 2 rx", 0, 4, 1, 1, 2, 0, 20, 800, 1500, 25, 50e3, 33, 4, 1},
        {"NonHT MCS7 30dB 200k", 0, 7, 1, 1, 1, 0, 20, 800, 1500, 30, 200e3, 60, 7, 1},
        {"NonHT MCS2 40 MHz duplicate", 0, 2, 1, 1, 1, 0, 40, 800, 300, 30, 10e3, 9, 2, 1},
        // HT: 20 and 40 MHz, BCC and LDPC, several streams, STBC (the transmit
        // MCS is the per-stream index with the stream count beside it: MCS 15
        // is 7 on two streams).
        {"HT20 MCS0 BCC", 1, 0, 1, 1, 1, 0, 20, 800, 100, 30, 20e3, 3, 0, 1},
        {"HT20 MCS7 LDPC short GI", 1, 7, 1, 1, 1, 1, 20, 400, 1000, 35, -50e3, 11, 7, 1},
        {"HT40 MCS7 BCC", 1, 7, 1, 1, 1, 0, 40, 800, 1000, 35, 0, 0, 7, 1},
        {"HT20 MCS15 LDPC 2x2", 1, 7, 2, 2, 2, 1, 20, 800, 800, kNoiseFree, 0, 7, 7, 2},
        {"HT40 MCS31 BCC 4x4", 1, 7, 4, 4, 4, 0, 40, 800, 800, kNoiseFree, 0, 0, 7, 4},
        {"HT20 MCS0 STBC 2x1", 1, 0, 2, 2, 1, 0, 20, 800, 200, kNoiseFree, 0, 0, 0, 2},
        // VHT single user: 20 to 160 MHz, BCC and LDPC, one to four streams.
        {"VHT20 MCS0 BCC", 2, 0, 1, 1, 1, 0, 20, 800, 200, 30, 30e3, 4, 0, 1},
        {"VHT40 MCS4 LDPC short GI", 2, 4, 1, 1, 1, 1, 40, 400, 700, 35, 0, 0, 4, 1},
        {"VHT80 MCS9 LDPC", 2, 9, 1, 1, 1, 1, 80, 800, 1500, kNoiseFree, 0, 13, 9, 1},
        {"VHT160 MCS4 BCC", 2, 4, 1, 1, 1, 0, 160, 800, 600, kNoiseFree, 0, 0, 4, 1},
        {"VHT80 MCS8 BCC 2x2", 2, 8, 2, 2, 2, 0, 80, 800, 900, kNoiseFree, 0, 0, 8, 2},
        {"VHT20 MCS4 LDPC 4x4", 2, 4, 4, 4, 4, 1, 20, 800, 500, kNoiseFree, 0, 0, 4, 4},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int seeds = std::isinf(c.snrDb) ? 1 : 5;
        int good = 0;
        for (int s = 0; s < seeds; ++s) good += loopsBack(c, 100 + static_cast<std::uint32_t>(s)) ? 1 : 0;
        EXPECT_EQ(good, seeds) << c.name;
    }
}

}  // namespace

namespace {

// Two VHT users on two transmit antennas, received on two: each user's MPDU
// comes back with its own MCS and streams, and neither is flagged, so each
// user's SERVICE field carried that user's VHT-SIG-B CRC.
TEST(ReceiveLoopback, VHTMultiUserDecodesEveryUser)
{
    BasebandWrapper wrapper;
    auto p = tx_test::params(2, 4);
    p.mcs = {4, 2};
    p.numSTS = {1, 1};
    p.coding = {0, 1};
    p.numTxAntennas = 2;
    p.vhtGroupId = 5;
    const std::vector<std::uint8_t> a = tx_test::mpdu(300, 1), b = tx_test::mpdu(120, 9);
    std::vector<cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(std::vector<std::vector<std::vector<std::uint8_t>>>{{a}, {b}}, p, &wave, nullptr,
                                 &refusal);
    ASSERT_EQ(refusal, "");
    const LoopCase c{"VHT MU", 2, 4, 1, 2, 2, 0, 20, 800, 0, kNoiseFree, 0, 0, 0, 0};
    std::mt19937 rng(3);
    const std::vector<cf> x = channel(c, wave, rng);
    BasebandRxDecodingParameters rx;
    rx.cbw = 20;
    rx.samplingRate = 20e6;
    rx.firstSampleHardwareIndex = 0;
    int decoded = 0;
    for (const auto& r : wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size() / 2), 2, rx)) {
        if (!r->decodingFinished) continue;
        ++decoded;
        EXPECT_EQ(r->packetFormat, 2);
        ASSERT_EQ(r->numUsers, 2);
        EXPECT_EQ(r->mcs, (std::vector<std::uint8_t>{4, 2}));
        EXPECT_EQ(r->numSTS, (std::vector<std::uint8_t>{1, 1}));
        ASSERT_EQ(r->mpdus.size(), 2u);
        EXPECT_EQ(r->mpdus[0], std::vector<std::vector<std::uint8_t>>{withFCS(a)});
        EXPECT_EQ(r->mpdus[1], std::vector<std::vector<std::uint8_t>>{withFCS(b)});
        EXPECT_EQ(r->mpduFailed[0], std::vector<bool>{false});
        EXPECT_EQ(r->mpduFailed[1], std::vector<bool>{false});
    }
    EXPECT_EQ(decoded, 1);
}

}  // namespace
