// EHT SU PPDUs of the transmit road decoded by the receive road: one result
// whose MPDU is the one sent with its FCS passing, whose format, MCS and
// streams are the transmitter's and whose CSI covers the RU's tones. The
// outside anchor is the standard's EHT timing written out here: the L-SIG of
// an EHT PPDU signals 6 Mbit/s with LENGTH = ceil((TXTIME - 20) / 4) * 3 - 3
// (LENGTH mod 3 = 0), the PPDU is 20 us of legacy preamble, RL-SIG 4, U-SIG
// 8, whole 4 us EHT-SIG symbols, EHT-STF 4, one 4x EHT-LTF of 12.8 + 0.8 us
// and N_SYM data symbols of 12.8 + 0.8 us, N_SYM the fewest symbols that
// carry SERVICE, PSDU and (BCC) tail bits at the rate's N_DBPS of the RU
// (LDPC may add one).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "receive_test_support.h"

namespace {

using rx_api_test::withFCS;

// Data bits per data tone of one stream, MCS 0..13.
constexpr double kBitsPerTone[14] = {0.5, 1, 1.5, 2, 3, 4, 4.5, 5, 6, 20.0 / 3, 7.5, 25.0 / 3, 9, 10};

// The RU of the whole channel: its tones and data tones.
int ruTones(std::uint16_t cbw) { return cbw == 20 ? 242 : cbw == 40 ? 484 : cbw == 80 ? 996 : 2 * 996; }
int dataTones(std::uint16_t cbw) { return cbw == 20 ? 234 : cbw == 40 ? 468 : cbw == 80 ? 980 : 1960; }

struct EHTCase {
    std::uint16_t cbw;
    std::uint8_t mcs, coding;
};

constexpr int kOctets = 100;  // with delimiter and FCS: an A-MPDU of 108 octets

void expectDecoded(const EHTCase& c)
{
    SCOPED_TRACE(std::to_string(c.cbw) + " MHz " + (c.coding == 0 ? "BCC " : "LDPC ") + std::to_string(c.mcs));
    BasebandWrapper wrapper;
    auto p = tx_test::params(5, c.mcs);
    p.coding = {c.coding};
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.ehtLTFType = 4;      // 4x EHT-LTF with 0.8 us GI: a pair EHT-SIG signals
    p.guardInterval = 800;
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(kOctets, c.mcs);
    std::vector<rx_api_test::cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(mpdu, p, &wave, nullptr, &refusal);
    ASSERT_TRUE(refusal.empty()) << refusal;
    ASSERT_FALSE(wave.empty());
    const auto results = rx_api_test::decodeAlone(wrapper, wave, c.cbw);
    ASSERT_EQ(results.size(), 1U);
    const auto& r = *results[0];
    EXPECT_TRUE(r.decodingFinished);
    EXPECT_EQ(r.packetFormat, 5);
    EXPECT_EQ(r.mcs, std::vector<std::uint8_t>{c.mcs});
    EXPECT_EQ(r.scramblerInitialState, std::vector<std::int16_t>{p.scramblerSeed});  // the whole state
    EXPECT_EQ(r.numSTS, std::vector<std::uint8_t>{1});
    ASSERT_EQ(r.mpdus.size(), 1U);
    EXPECT_EQ(r.mpdus[0], std::vector<std::vector<std::uint8_t>>{withFCS(mpdu)});
    ASSERT_EQ(r.mpduFailed.size(), 1U);
    EXPECT_EQ(r.mpduFailed[0], std::vector<bool>{false});
    ASSERT_FALSE(r.mpdus[0].empty());
    EXPECT_TRUE(rx_api_test::fcsMatches(r.mpdus[0][0]));
    EXPECT_EQ(r.rxSummary[29] | r.rxSummary[30] << 8, 800);
    ASSERT_EQ(r.csiDims.size(), 1U);
    EXPECT_EQ(r.csiDims[0][0], ruTones(c.cbw));
    ASSERT_EQ(r.csi.size(), 1U);
    for (const auto& v : r.csi[0]) ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));

    // The length against the standard's timing.
    const double txTime = static_cast<double>(r.ppduLength) / c.cbw;  // us
    const double symbol = 12.8 + 0.8;
    const double bits = 16 + 8 * (kOctets + 8) + (c.coding == 0 ? 6 : 0);
    const double fewest = std::ceil(bits / (dataTones(c.cbw) * kBitsPerTone[c.mcs]));
    // The EHT-SIG symbols left over by N_SYM: a whole, small count for one
    // of the symbol counts the coding allows.
    bool fits = false;
    for (double nsym = fewest; nsym <= fewest + (c.coding == 0 ? 0 : 1); ++nsym) {
        const double sig = (txTime - 20 - 4 - 8 - 4 - symbol - nsym * symbol) / 4;
        if (std::abs(sig - std::round(sig)) < 1e-9 && sig >= 1 && sig <= 16) fits = true;
    }
    EXPECT_TRUE(fits) << txTime;
    const double length = std::ceil((txTime - 20) / 4) * 3 - 3;
    EXPECT_EQ(std::fmod(length, 3.0), 0.0);
    // The receiver's inverse of the rule covers the PPDU to within 4 us.
    const double rxTime = (length + 3) / 3 * 4 + 20;
    EXPECT_GE(rxTime, txTime);
    EXPECT_LT(rxTime, txTime + 4);
}

TEST(ReceiveEHTSU, TransmitRoadPPDUsDecodeWithTheirMPDU)
{
    std::vector<EHTCase> cases;
    for (std::uint8_t mcs = 0; mcs < 14; ++mcs) cases.push_back({20, mcs, 1});
    // BCC: MCS 0 to 9 on RUs of up to 242 tones.
    for (std::uint8_t mcs = 0; mcs < 10; ++mcs) cases.push_back({20, mcs, 0});
    cases.push_back({80, 7, 1});
    cases.push_back({160, 11, 1});
    for (const EHTCase& c : cases) expectDecoded(c);
}

// The field indices of an EHT SU result: the first sample of every EHT-LTF
// symbol, the extra EHT-LTF symbols included. EHT-SIG at MCS 0 takes two
// symbols for a single user, so the EHT-LTF starts 20 + 4 + 8 + 8 + 4 = 44 us
// after the L-STF; a 4x EHT-LTF symbol with a 0.8 us GI lasts 13.6 us.
TEST(ReceiveEHTSU, FieldIndicesStartEveryEHTLTFSymbol)
{
    for (const std::uint8_t extra : {0, 1, 3}) {
        SCOPED_TRACE(static_cast<int>(extra));
        BasebandWrapper wrapper;
        auto p = tx_test::params(5, 3);
        p.coding = {1};
        p.ehtLTFType = 4;
        p.numESS = extra;
        std::vector<rx_api_test::cf> wave;
        std::string refusal;
        wrapper.frame2BasebandSignal(tx_test::mpdu(kOctets), p, &wave, nullptr, &refusal);
        ASSERT_TRUE(refusal.empty()) << refusal;
        const auto results = rx_api_test::decodeAlone(wrapper, wave, 20);
        ASSERT_EQ(results.size(), 1U);
        const auto& r = *results[0];
        ASSERT_TRUE(r.decodingFinished);
        EXPECT_EQ(r.numMPDUs, std::vector<std::int16_t>{1});
        std::vector<std::uint32_t> want;
        for (int k = 0; k < 1 + extra; ++k) want.push_back(20 * 44 + 272 * k);
        EXPECT_EQ(r.fieldIndices, want);
    }
}

}  // namespace
