// EHT MU PPDUs of the transmit road decoded by the receive road: one result
// with every user of the PPDU, each with the MPDU sent to it and its FCS
// passing, the user's MCS and streams and the CSI of its RU or MRU. Outside
// anchors, from the standard:
// - RU and MRU sizes in tones (data and pilot tones together): 26, 52, 106,
//   242, 484, 996; the multiple RUs 52+26 = 78, 106+26 = 132, 484+242 = 726.
// - Timing: the L-SIG signals 6 Mbit/s with LENGTH = ceil((TXTIME - 20) / 4)
//   * 3 - 3, so LENGTH mod 3 = 0; TXTIME = 20 (legacy preamble) + 4 (RL-SIG)
//   + 8 (U-SIG) + 4 N_EHT-SIG + 4 (EHT-STF) + N_LTF (12.8 + 0.8) (4x EHT-LTF)
//   + N_SYM (12.8 + 0.8) + T_PE us, with N_LTF = 1, 2, 4 for 1, 2, 3..4
//   space-time streams in the RU that has the most.
// - The EHT scrambler state is 11 bits: the transmitter's seed comes back
//   whole for every user.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>

#include "receive_test_support.h"

namespace {

using rx_api_test::cf;

struct MUUser {
    std::uint8_t mcs, numSTS, coding;
    int tones;  // of the user's RU or MRU
};

struct MUCase {
    const char* name;
    std::uint16_t cbw;
    std::vector<std::uint8_t> allocation;
    std::vector<MUUser> users;
    std::uint8_t antennas;  // transmit and receive
    int ltfSymbols;         // N_LTF of the standard for the RU with the most streams
    // The transmit index of each reported user (none: the same order). The
    // EHT-SIG carries the users of 20 MHz subchannels 1 and 3 of every 80 MHz
    // in content channel 1, those of 2 and 4 in content channel 2, and the
    // receiver reports them in that order.
    std::vector<int> order = {};
};

constexpr double kNoiseFree = std::numeric_limits<double>::infinity();

// Octets of user u's MPDU before its FCS.
int octetsOf(std::size_t u) { return 60 + 13 * static_cast<int>(u); }

BasebandTxModulationParameters muParams(const MUCase& c)
{
    BasebandTxModulationParameters p = tx_test::params(6, 0);
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.numTxAntennas = c.antennas;
    p.allocationIndex = c.allocation;
    p.ehtLTFType = 4;
    p.guardInterval = 800;
    p.scramblerSeed = 201;  // above 7 bits: the EHT state has 11
    p.mcs.clear();
    p.numSTS.clear();
    p.coding.clear();
    for (const MUUser& u : c.users) {
        p.mcs.push_back(u.mcs);
        p.numSTS.push_back(u.numSTS);
        p.coding.push_back(u.coding);
    }
    return p;
}

std::vector<std::vector<std::vector<std::uint8_t>>> userMPDUs(const MUCase& c)
{
    std::vector<std::vector<std::vector<std::uint8_t>>> m;
    for (std::size_t u = 0; u < c.users.size(); ++u) {
        m.push_back({tx_test::mpdu(octetsOf(u), static_cast<std::uint8_t>(11 * u + 1))});
    }
    return m;
}

// The transmitted waveform (samples x antennas, column-major), unit scale.
std::vector<cf> transmit(const MUCase& c, const BasebandTxModulationParameters& p)
{
    BasebandWrapper wrapper;
    std::vector<cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(userMPDUs(c), p, &wave, nullptr, &refusal);
    EXPECT_TRUE(refusal.empty()) << c.name << ": " << refusal;
    return wave;
}

// The PPDU through the shared test channel (each receive antenna wired to
// one transmit antenna, the others leaking in), decoded at its bandwidth.
std::vector<std::shared_ptr<BasebandRxDecodingResult>> receive(const MUCase& c, const std::vector<cf>& wave,
                                                               double snrDb, double cfoHz)
{
    rx_api_test::ChannelSpec spec;
    spec.txAntennas = c.antennas;
    spec.rxAntennas = c.antennas;
    spec.cbw = c.cbw;
    spec.snrDb = snrDb;
    spec.cfoHz = cfoHz;
    std::mt19937 rng(11);
    const std::vector<cf> air = rx_api_test::channel(spec, wave, rng);
    BasebandWrapper wrapper;
    const std::uint32_t n = static_cast<std::uint32_t>(air.size() / c.antennas);
    return rx_api_test::reported(
        wrapper.basebandSignal2Frame(air.data(), n, c.antennas, rx_api_test::rxParams(c.cbw, 0)));
}

// The standard's timing: the PPDU's duration is the fields' sum for some
// whole count of EHT-SIG symbols and data symbols, and the L-SIG LENGTH rule
// covers it to within one 4 us symbol.
void expectStandardTiming(const BasebandRxDecodingResult& r, const MUCase& c)
{
    const double txTime = static_cast<double>(r.ppduLength) / c.cbw;  // us
    const double symbol = 12.8 + 0.8;
    bool fits = false;
    for (int sig = 1; sig <= 16 && !fits; ++sig) {
        for (double pe : {0.0, 4.0, 8.0, 12.0, 16.0, 20.0}) {
            const double nsym = (txTime - 20 - 4 - 8 - 4.0 * sig - 4 - c.ltfSymbols * symbol - pe) / symbol;
            if (nsym >= 1 && std::abs(nsym - std::round(nsym)) < 1e-9) fits = true;
        }
    }
    EXPECT_TRUE(fits) << txTime;
    const double length = std::ceil((txTime - 20) / 4) * 3 - 3;
    EXPECT_EQ(std::fmod(length, 3.0), 0.0);
    const double rxTime = (length + 3) / 3 * 4 + 20;
    EXPECT_GE(rxTime, txTime);
    EXPECT_LT(rxTime, txTime + 4);
}

// Every user decoded with its own MPDU; `failing` (or -1) names the one user
// whose MPDU is expected to fail, whose entry still carries its CSI.
void expectUsers(const BasebandRxDecodingResult& r, const MUCase& c, std::uint8_t seed, int failing)
{
    const std::size_t users = c.users.size();
    auto sentIndex = [&c](std::size_t u) { return c.order.empty() ? u : static_cast<std::size_t>(c.order[u]); };
    EXPECT_TRUE(r.decodingFinished);
    EXPECT_EQ(r.packetFormat, 6);
    EXPECT_EQ(r.numUsers, users);
    EXPECT_EQ(r.subcarrierSpacing, 78125.0F);             // EHT: 20 MHz / 256
    EXPECT_EQ(r.rxSummary[29] | r.rxSummary[30] << 8, 800);  // the guard interval sent, ns
    ASSERT_EQ(r.mcs.size(), users);
    ASSERT_EQ(r.mpdus.size(), users);
    ASSERT_EQ(r.csiDims.size(), users);
    const auto sent = userMPDUs(c);
    for (std::size_t u = 0; u < users; ++u) {
        SCOPED_TRACE("user " + std::to_string(u));
        const MUUser& x = c.users[sentIndex(u)];
        EXPECT_EQ(r.mcs[u], x.mcs);
        EXPECT_EQ(r.numSTS[u], x.numSTS);
        EXPECT_EQ(r.csiDims[u][0], x.tones);
        EXPECT_EQ(r.csiSubcarrierIndices[u].size(), static_cast<std::size_t>(x.tones));
        for (const auto& v : r.csi[u]) ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
        ASSERT_EQ(r.mpduFailed[u].size(), r.mpdus[u].size());
        if (static_cast<int>(u) == failing) {
            // Whatever the damaged PSDU splits into is reported, all flagged.
            EXPECT_FALSE(r.mpdus[u].empty());
            for (const bool failed : r.mpduFailed[u]) EXPECT_TRUE(failed);
            continue;
        }
        ASSERT_EQ(r.mpdus[u].size(), 1U);
        EXPECT_EQ(r.scramblerInitialState[u], seed);
        EXPECT_FALSE(r.mpduFailed[u][0]);
        EXPECT_EQ(r.mpdus[u][0], rx_api_test::withFCS(sent[sentIndex(u)][0]));
        EXPECT_TRUE(rx_api_test::fcsMatches(r.mpdus[u][0]));
    }
}

TEST(ReceiveEHTMU, EveryUserDecodedOnItsRU)
{
    const MUCase cases[] = {
        {"20 MHz, nine 26-tone RUs, BCC",
         20,
         {0},
         {{0, 1, 0, 26}, {1, 1, 0, 26}, {2, 1, 0, 26}, {3, 1, 0, 26}, {4, 1, 0, 26}, {5, 1, 0, 26},
          {6, 1, 0, 26}, {7, 1, 0, 26}, {0, 1, 0, 26}},
         1,
         1},
        {"20 MHz, 52-tone and 26-tone RUs, LDPC",
         20,
         {15},
         {{3, 1, 1, 52}, {5, 1, 1, 52}, {1, 1, 1, 26}, {7, 1, 1, 52}, {9, 1, 1, 52}},
         1,
         1},
        {"20 MHz, a 52+26-tone MRU",
         20,
         {35},
         {{2, 1, 1, 52}, {4, 1, 0, 52}, {1, 1, 1, 26}, {6, 1, 1, 78}, {0, 1, 0, 26}},
         1,
         1},
        {"20 MHz, a 106+26-tone MRU and a 106-tone RU",
         20,
         {48},
         {{4, 1, 1, 132}, {6, 1, 0, 106}},
         1,
         1},
        {"40 MHz, one 484-tone RU", 40, {72, 29}, {{9, 1, 1, 484}}, 1, 1},
        {"80 MHz, four 242-tone RUs",
         80,
         {64, 64, 64, 64},
         {{7, 1, 1, 242}, {9, 1, 1, 242}, {4, 1, 0, 242}, {11, 1, 1, 242}},
         1,
         1,
         {0, 2, 1, 3}},
        {"20 MHz, two users sharing the 242-tone RU",
         20,
         {65},
         {{4, 1, 1, 242}, {2, 1, 1, 242}},
         2,
         2},
        {"80 MHz, a 242-tone RU and a 484+242-tone MRU",
         80,
         {64, 28, 96, 29},
         {{5, 1, 1, 242}, {8, 1, 1, 726}},
         1,
         1},
        {"20 MHz, users of 2 and 1 streams sharing the 242-tone RU",
         20,
         {65},
         {{3, 2, 1, 242}, {1, 1, 1, 242}},
         3,
         4},
        {"20 MHz, four users sharing the 242-tone RU",
         20,
         {67},
         {{1, 1, 1, 242}, {3, 1, 1, 242}, {0, 1, 1, 242}, {2, 1, 1, 242}},
         4,
         4},
        {"160 MHz, eight 242-tone RUs",
         160,
         {64, 64, 64, 64, 64, 64, 64, 64},
         {{0, 1, 1, 242}, {1, 1, 1, 242}, {2, 1, 1, 242}, {3, 1, 1, 242}, {4, 1, 1, 242}, {5, 1, 1, 242},
          {6, 1, 1, 242}, {7, 1, 1, 242}},
         1,
         1,
         {0, 2, 1, 3, 4, 6, 5, 7}},
    };
    for (const MUCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BasebandTxModulationParameters p = muParams(c);
        const std::vector<cf> wave = transmit(c, p);
        ASSERT_FALSE(wave.empty());
        const auto results = receive(c, wave, kNoiseFree, 0.0);
        ASSERT_EQ(results.size(), 1U);
        expectUsers(*results[0], c, p.scramblerSeed, -1);
        expectStandardTiming(*results[0], c);
    }
}

TEST(ReceiveEHTMU, NoiseAndCarrierOffset)
{
    // An SNR of 17 dB and a carrier offset of +-100 kHz: every user still
    // decodes, 16-QAM included.
    const MUCase c{"20 MHz, 52-tone and 26-tone RUs",
                   20,
                   {15},
                   {{3, 1, 1, 52}, {1, 1, 0, 52}, {0, 1, 1, 26}, {2, 1, 1, 52}, {3, 1, 0, 52}},
                   1,
                   1};
    const BasebandTxModulationParameters p = muParams(c);
    const std::vector<cf> wave = transmit(c, p);
    for (const double cfo : {100e3, -100e3}) {
        SCOPED_TRACE(cfo);
        const auto results = receive(c, wave, 17.0, cfo);
        ASSERT_EQ(results.size(), 1U);
        expectUsers(*results[0], c, p.scramblerSeed, -1);
        EXPECT_NEAR(results[0]->cfo, cfo, 2e3);
        EXPECT_NEAR(results[0]->cfo + results[0]->residualCFO, cfo, 500.0);
    }
}

TEST(ReceiveEHTMU, OneFailedUserKeepsTheOthers)
{
    // At an SNR of 21 dB the 1024-QAM user of RU 1 fails its FCS; the BPSK
    // and QPSK users of the other RUs pass, and the failed user still has
    // its MPDU (flagged) and its CSI.
    const MUCase c{"20 MHz, one 1024-QAM user among BPSK and QPSK users",
                   20,
                   {15},
                   {{11, 1, 1, 52}, {0, 1, 1, 52}, {0, 1, 0, 26}, {1, 1, 1, 52}, {0, 1, 1, 52}},
                   1,
                   1};
    const BasebandTxModulationParameters p = muParams(c);
    const auto results = receive(c, transmit(c, p), 21.0, 0.0);
    ASSERT_EQ(results.size(), 1U);
    expectUsers(*results[0], c, p.scramblerSeed, 0);
}

TEST(ReceiveEHTMU, AUserWhoseFieldFailedKeepsAnEmptyEntry)
{
    // Nine 26-tone RUs at 20 MHz: EHT-SIG carries a common field of 36 bits
    // (17 bits, one 9-bit RU allocation, CRC 4, tail 6), four user blocks of
    // two users (2 x 22 + 4 + 6 = 54 bits) and the ninth user's block (22 + 4
    // + 6 = 32 bits): 284 bits, 11 symbols of 26 bits at EHT-SIG MCS 0. The
    // 11th symbol (32 + 40 us on) holds bits 260 .. 285, inside the ninth
    // user's block (bits 252 .. 283); it is replaced by noise of the
    // signal's level.
    const MUCase c{"20 MHz, nine 26-tone RUs",
                   20,
                   {0},
                   {{0, 1, 0, 26}, {1, 1, 0, 26}, {2, 1, 0, 26}, {3, 1, 0, 26}, {4, 1, 0, 26}, {5, 1, 0, 26},
                    {6, 1, 0, 26}, {7, 1, 0, 26}, {1, 1, 0, 26}},
                   1,
                   1};
    const BasebandTxModulationParameters p = muParams(c);
    std::vector<cf> wave = transmit(c, p);
    ASSERT_FALSE(wave.empty());
    rx_api_test::replaceByNoise(wave, (32 + 40) * 20, (32 + 44) * 20, 3);
    const auto results = receive(c, wave, kNoiseFree, 0.0);
    ASSERT_EQ(results.size(), 1U);
    const BasebandRxDecodingResult& r = *results[0];
    ASSERT_EQ(r.numUsers, 9);
    ASSERT_EQ(r.mpdus.size(), 9U);
    const auto sent = userMPDUs(c);
    for (std::size_t u = 0; u < 8; ++u) {
        SCOPED_TRACE("user " + std::to_string(u));
        EXPECT_EQ(r.mcs[u], c.users[u].mcs);
        EXPECT_EQ(r.scramblerInitialState[u], p.scramblerSeed);
        EXPECT_EQ(r.mpdus[u], std::vector<std::vector<std::uint8_t>>{rx_api_test::withFCS(sent[u][0])});
        EXPECT_EQ(r.csiDims[u][0], 26);
    }
    EXPECT_EQ(r.numMPDUs[8], 0);
    EXPECT_TRUE(r.mpdus[8].empty());
    EXPECT_EQ(r.scramblerInitialState[8], 0);
    EXPECT_EQ(r.csiDims[8][0], 0);
    EXPECT_TRUE(r.csiSubcarrierIndices[8].empty());
}

TEST(ReceiveEHTMU, InputAtTwiceTheNominalRate)
{
    // Sent at 40 Msample/s for a 20 MHz PPDU and received at that rate: the
    // windows the stages read are placed and sized at the input rate, the
    // stages work on the nominal rate.
    const MUCase c{"20 MHz, 52-tone and 26-tone RUs",
                   20,
                   {15},
                   {{3, 1, 1, 52}, {5, 1, 1, 52}, {1, 1, 0, 26}, {7, 1, 1, 52}, {2, 1, 1, 52}},
                   1,
                   1};
    BasebandTxModulationParameters p = muParams(c);
    p.samplingRate = 40e6;
    p.resampleRatio = 2.0;
    std::vector<cf> wave = transmit(c, p);
    ASSERT_FALSE(wave.empty());
    for (cf& v : wave) v *= rx_api_test::kPeak;
    rx_api_test::Stream s;
    s.idle(1400);
    s.ppdu(wave);
    s.idle(3000);
    BasebandRxDecodingParameters rx = rx_api_test::rxParams(20, 0);
    rx.samplingRate = 40e6;
    rx.resampleRatio = 0.5;
    BasebandWrapper wrapper;
    const auto results = rx_api_test::reported(
        wrapper.basebandSignal2Frame(s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, rx));
    ASSERT_EQ(results.size(), 1U);
    expectUsers(*results[0], c, p.scramblerSeed, -1);
}

}  // namespace
