// HE MU PPDUs of the transmit road decoded by the receive road: one result
// with every user in its HE-SIG-B order, each user's MPDU the one sent with
// its FCS passing, its MCS and streams the transmitter's and its CSI on the
// tones of its RU. The outside anchors are the standard's, written out here:
// - RU tone counts: 26, 52, 106, 242, 484 and 996 tones; the 8-bit RU
//   allocation codes used below lay out a 20 MHz subchannel as
//   0 = nine 26-tone RUs, 15 = 52 52 26 52 52, 96 + 4y + z = two 106-tone
//   RUs with y + 1 and z + 1 users, 192 + y = one 242-tone RU with y + 1
//   users, 200 + y = one 484-tone RU with y + 1 users.
// - HE-SIG-B at MCS 0 carries 26 bits per symbol in each content channel: a
//   common field of 8 bits per allocation subfield (one per content channel
//   at 20 and 40 MHz, two and the centre 26-tone bit at 80 MHz), 4 CRC and 6
//   tail bits, absent when compressed; users in blocks of two 21-bit user
//   fields with 4 CRC and 6 tail bits (52), a last odd user alone (31).
// - HE MU timing: TXTIME = 20 (legacy) + 4 (RL-SIG) + 8 (HE-SIG-A) +
//   4 N_SIGB + 4 (HE-STF) + N_LTF (12.8 + GI) + N_SYM (12.8 + GI) + T_PE,
//   N_LTF = 1, 2, 4 for at most 1, 2, 3-4 streams in an RU; the L-SIG sends
//   LENGTH = ceil((TXTIME - 20) / 4) * 3 - 3 - m with m = 1 for HE MU, and a
//   receiver finds N_SYM = floor(((LENGTH + 3 + m) / 3 * 4 + 20 - T_pre) /
//   T_SYM) - b, b = 1 when T_PE + 4 ceil((TXTIME - 20) / 4) - (TXTIME - 20)
//   >= T_SYM (the PE-disambiguity bit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "receive_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using rx_api_test::cf;
using rx_api_test::withFCS;

struct MUCase {
    const char* name;
    std::uint16_t cbw;
    std::vector<std::uint8_t> allocation;
    std::vector<int> ruSizes;  // per user, in user order
    std::vector<std::uint8_t> mcs, coding, sts;
    int antennas;
    int sigbSymbols;  // the count the bit budget above gives
    int ltfSymbols;
    // The transmitter's user of each reported user: content channel 1's user
    // fields come first (at 80 MHz it carries the first and third 20 MHz
    // subchannels, channel 2 the second and fourth); empty: the same order.
    std::vector<std::size_t> sigbOrder = {};

    std::size_t sentUser(std::size_t u) const { return sigbOrder.empty() ? u : sigbOrder[u]; }
};

constexpr int kOctets = 60;
constexpr double kSymbol = 12.8 + 0.8;  // us, 0.8 us GI and 4x HE-LTF

std::vector<std::vector<std::vector<std::uint8_t>>> payloads(std::size_t users, std::uint8_t salt = 0)
{
    std::vector<std::vector<std::vector<std::uint8_t>>> out;
    for (std::size_t u = 0; u < users; ++u) {
        out.push_back({tx_test::mpdu(kOctets, static_cast<std::uint8_t>(11 * u + 3 + salt))});
    }
    return out;
}

std::vector<cf> transmit(const MUCase& c, const std::vector<std::vector<std::vector<std::uint8_t>>>& mpdus)
{
    BasebandWrapper wrapper;
    auto p = tx_test::params(4, 0);
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.allocationIndex = c.allocation;
    p.mcs = c.mcs;
    p.coding = c.coding;
    p.numSTS = c.sts;
    p.numTxAntennas = static_cast<std::uint8_t>(c.antennas);
    std::vector<cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(mpdus, p, &wave, nullptr, &refusal);
    EXPECT_TRUE(refusal.empty()) << refusal;
    return wave;
}

// The waveform on the int16 scale between stretches of idle noise, each
// receive antenna wired to one transmit antenna, rotated by `cfo` Hz, with
// noise of standard deviation `sigma` added over the PPDU.
std::vector<cf> onAir(const std::vector<cf>& wave, int antennas, std::uint16_t cbw, double cfo, float sigma,
                      std::uint32_t& rows)
{
    const std::size_t n = wave.size() / static_cast<std::size_t>(antennas);
    const std::size_t lead = 400 * cbw / 20, total = n + 2 * lead;
    std::vector<cf> air(total * static_cast<std::size_t>(antennas));
    std::mt19937 rng(5);
    std::normal_distribution<float> idle(0.0F, rx_api_test::kNoiseSigma), extra(0.0F, std::max(sigma, 1e-6F));
    for (int a = 0; a < antennas; ++a) {
        for (std::size_t k = 0; k < total; ++k) {
            cf v = drawn::complexOf<float>(idle, rng);
            if (k >= lead && k < lead + n) {
                v += wave[k - lead + n * static_cast<std::size_t>(a)] * rx_api_test::kPeak;
                if (sigma > 0) v += drawn::complexOf<float>(extra, rng);
            }
            air[k + total * static_cast<std::size_t>(a)] =
                cf(std::complex<double>(v) * std::polar(1.0, 2 * M_PI * cfo * double(k) / (cbw * 1e6)));
        }
    }
    rows = static_cast<std::uint32_t>(total);
    return air;
}

std::vector<std::shared_ptr<BasebandRxDecodingResult>> receive(const std::vector<cf>& wave, const MUCase& c,
                                                               double cfo = 0, float sigma = 0)
{
    std::uint32_t rows = 0;
    const std::vector<cf> air = onAir(wave, c.antennas, c.cbw, cfo, sigma, rows);
    BasebandWrapper wrapper;
    return rx_api_test::reported(wrapper.basebandSignal2Frame(air.data(), rows, static_cast<std::uint8_t>(c.antennas),
                                                              rx_api_test::rxParams(c.cbw, 0)));
}

// The PPDU's reported length (to the end of its data field) and its
// transmitted duration against the standard's HE MU timing and L-SIG rule.
void expectStandardTiming(const BasebandRxDecodingResult& r, const MUCase& c, std::size_t waveRows)
{
    const double preamble = 20 + 4 + 8 + 4.0 * c.sigbSymbols + 4 + c.ltfSymbols * kSymbol;
    const double dataEnd = static_cast<double>(r.ppduLength) / c.cbw;
    const double nsym = (dataEnd - preamble) / kSymbol;
    ASSERT_NEAR(nsym, std::round(nsym), 1e-6) << "HE-SIG-B symbols or HE-LTF count differ";
    ASSERT_GE(std::round(nsym), 1.0);
    const double txTime = static_cast<double>(waveRows) / c.cbw;
    const double pe = txTime - dataEnd;
    EXPECT_TRUE(std::abs(pe) < 1e-6 || std::abs(pe - 4) < 1e-6 || std::abs(pe - 8) < 1e-6 ||
                std::abs(pe - 12) < 1e-6 || std::abs(pe - 16) < 1e-6)
        << pe;
    const double length = std::ceil((txTime - 20) / 4) * 3 - 3 - 1;
    EXPECT_EQ(std::fmod(length, 3.0), 2.0);
    const double b = pe + 4 * std::ceil((txTime - 20) / 4) - (txTime - 20) >= kSymbol ? 1 : 0;
    const double rxTime = (length + 3 + 1) / 3 * 4 + 20;
    EXPECT_EQ(std::floor((rxTime - preamble) / kSymbol + 1e-9) - b, std::round(nsym));
}

void expectUsersDecoded(const BasebandRxDecodingResult& r, const MUCase& c,
                        const std::vector<std::vector<std::vector<std::uint8_t>>>& sent, int corruptedUser = -1,
                        float evmBelow = -30.0F)
{
    const std::size_t users = c.ruSizes.size();
    EXPECT_TRUE(r.decodingFinished);
    EXPECT_EQ(r.packetFormat, 4);
    ASSERT_EQ(r.numUsers, users);
    ASSERT_EQ(r.mpdus.size(), users);
    ASSERT_EQ(r.csiDims.size(), users);
    ASSERT_EQ(r.mcs.size(), users);
    ASSERT_EQ(r.numSTS.size(), users);
    EXPECT_EQ(r.rxSummary[29] | r.rxSummary[30] << 8, 800);
    EXPECT_EQ(r.subcarrierSpacing, 78125.0F);  // 20 MHz / 256
    for (std::size_t u = 0; u < users; ++u) {
        SCOPED_TRACE("user " + std::to_string(u));
        const std::size_t t = c.sentUser(u);
        EXPECT_EQ(r.mcs[u], c.mcs[t]);
        EXPECT_EQ(r.numSTS[u], c.sts[t]);
        EXPECT_EQ(r.csiDims[u][0], c.ruSizes[u]);
        EXPECT_EQ(r.csiSubcarrierIndices[u].size(), static_cast<std::size_t>(c.ruSizes[u]));
        EXPECT_EQ(r.csiDims[u][2], c.antennas);
        if (static_cast<int>(u) == corruptedUser) {
            ASSERT_FALSE(r.mpduFailed[u].empty());
            for (bool f : r.mpduFailed[u]) EXPECT_TRUE(f);
            continue;
        }
        EXPECT_EQ(r.mpdus[u], std::vector<std::vector<std::uint8_t>>{withFCS(sent[t][0])});
        EXPECT_EQ(r.mpduFailed[u], std::vector<bool>{false});
        EXPECT_LT(r.evm[u], evmBelow);
    }
}

const std::vector<MUCase>& cases()
{
    static const std::vector<MUCase> all = {
        // 18 + 4 x 52 + 31 = 257 bits: 10 symbols.
        {"20 MHz nine 26-tone RUs, BCC", 20, {0}, {26, 26, 26, 26, 26, 26, 26, 26, 26},
         {0, 1, 2, 3, 4, 5, 6, 7, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 10, 1},
        // 18 + 2 x 52 + 31 = 153 bits: 6 symbols.
        {"20 MHz 52 52 26 52 52, LDPC", 20, {15}, {52, 52, 26, 52, 52}, {1, 3, 5, 7, 9}, {1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1}, 1, 6, 1},
        // 18 + 52 = 70 bits: 3 symbols.
        {"20 MHz two 106-tone RUs, BCC and LDPC", 20, {96}, {106, 106}, {4, 7}, {0, 1}, {1, 1}, 1, 3, 1},
        // One user, then two sharing the upper 106-tone RU: 18 + 52 + 31 = 101 bits, 4 symbols.
        {"20 MHz MU-MIMO on the upper 106-tone RU", 20, {97}, {106, 106, 106}, {3, 2, 5}, {0, 1, 0}, {1, 1, 1}, 2,
         4, 2},
        // Compressed: 52 + 31 = 83 bits, 4 symbols.
        {"20 MHz full-band MU-MIMO, three users", 20, {194}, {242, 242, 242}, {2, 4, 1}, {1, 0, 1}, {1, 1, 1}, 3, 4,
         4},
        // Channel 1: 18 + 31 = 49 bits; channel 2: 18 + 52 = 70 bits: 3 symbols.
        {"40 MHz 242 + 106 + 106", 40, {192, 96}, {242, 106, 106}, {5, 2, 8}, {0, 1, 0}, {1, 1, 1}, 1, 3, 1},
        // Compressed, one user per content channel: 31 bits, 2 symbols.
        {"40 MHz full-band MU-MIMO, two users", 40, {201}, {484, 484}, {3, 6}, {1, 1}, {1, 1}, 2, 2, 2},
        // Each channel: 16 + 1 + 4 + 6 = 27 common bits + 52 = 79 bits: 4 symbols.
        {"80 MHz four 242-tone RUs", 80, {192, 192, 192, 192}, {242, 242, 242, 242}, {1, 4, 7, 9}, {0, 1, 1, 0},
         {1, 1, 1, 1}, 1, 4, 1, {0, 2, 1, 3}},
    };
    return all;
}

TEST(ReceiveHEMU, EveryUserDecodesWithItsMPDUOnItsRU)
{
    for (const MUCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto sent = payloads(c.ruSizes.size());
        const std::vector<cf> wave = transmit(c, sent);
        ASSERT_FALSE(wave.empty());
        const auto results = receive(wave, c);
        ASSERT_EQ(results.size(), 1U);
        expectUsersDecoded(*results[0], c, sent);
        expectStandardTiming(*results[0], c, wave.size() / static_cast<std::size_t>(c.antennas));
    }
}

TEST(ReceiveHEMU, OneUsersFailedFCSIsFlaggedWhileTheOthersPass)
{
    // User 1's data tones carry the mean of two different payloads' symbols;
    // the other users' tones, the preamble and pilots are unchanged.
    for (std::size_t k : {0, 1}) {
        const MUCase& c = cases()[k == 0 ? 2 : 3];
        SCOPED_TRACE(c.name);
        const auto sent = payloads(c.ruSizes.size());
        auto other = sent;
        other[1] = payloads(c.ruSizes.size(), 100)[1];
        const std::vector<cf> a = transmit(c, sent), b = transmit(c, other);
        ASSERT_EQ(a.size(), b.size());
        std::vector<cf> mixed(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) mixed[i] = (a[i] + b[i]) * 0.5F;
        const auto results = receive(mixed, c);
        ASSERT_EQ(results.size(), 1U);
        expectUsersDecoded(*results[0], c, sent, 1);
    }
}

TEST(ReceiveHEMU, AUserWhoseFieldFailedKeepsItsPlaceUndecoded)
{
    // Nine 26-tone RUs: the tenth and last HE-SIG-B symbol (32 + 36 us on)
    // carries bits 234 .. 259, inside the ninth user's block (bits 226 ..
    // 256; the blocks before it end with their own tail bits). It is replaced
    // by noise of the signal's level.
    const MUCase& c = cases()[0];
    const auto sent = payloads(c.ruSizes.size());
    std::vector<cf> wave = transmit(c, sent);
    ASSERT_FALSE(wave.empty());
    rx_api_test::replaceByNoise(wave, (32 + 36) * 20, (32 + 40) * 20, 3);
    const auto results = receive(wave, c);
    ASSERT_EQ(results.size(), 1U);
    const auto& r = *results[0];
    ASSERT_EQ(r.numUsers, 9);
    ASSERT_EQ(r.mpdus.size(), 9U);
    for (std::size_t u = 0; u < 8; ++u) {
        SCOPED_TRACE("user " + std::to_string(u));
        EXPECT_EQ(r.mcs[u], c.mcs[u]);
        EXPECT_EQ(r.mpdus[u], std::vector<std::vector<std::uint8_t>>{withFCS(sent[u][0])});
        EXPECT_EQ(r.csiDims[u][0], 26);
    }
    EXPECT_EQ(r.numMPDUs[8], 0);
    EXPECT_TRUE(r.mpdus[8].empty());
    EXPECT_EQ(r.csiDims[8][0], 0);
    EXPECT_TRUE(r.csiSubcarrierIndices[8].empty());
}

TEST(ReceiveHEMU, NoiseAndCarrierOffsetAboveTheWaterfall)
{
    // About 22 dB below the PPDU's mean power; offsets within +-100 kHz.
    MUCase c = cases()[2];
    c.mcs = {0, 2};
    const auto sent = payloads(c.ruSizes.size());
    const std::vector<cf> wave = transmit(c, sent);
    for (double cfo : {100e3, -100e3, 37.5e3}) {
        SCOPED_TRACE(cfo);
        const auto results = receive(wave, c, cfo, 100.0F);
        ASSERT_EQ(results.size(), 1U);
        expectUsersDecoded(*results[0], c, sent, -1, -15.0F);
        EXPECT_NEAR(results[0]->cfo + results[0]->residualCFO, cfo, 500.0);
    }
}

}  // namespace
