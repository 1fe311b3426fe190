// HE SU and extended-range SU PPDUs of the transmit road decoded by the
// receive road: one result whose MPDU is the one sent with its FCS passing,
// and whose format, MCS and streams are the transmitter's. The outside anchor
// is the standard's HE SU timing written out here: the L-SIG of an HE PPDU
// signals 6 Mbit/s with LENGTH = ceil((TXTIME - 20) / 4) * 3 - 3 - m (m = 2
// for HE SU), the PPDU is 20 us of legacy preamble, RL-SIG 4, HE-SIG-A 8
// (16 extended range), HE-STF 4, one HE-LTF and N_SYM data symbols of
// 12.8 us + GI, and N_SYM is the fewest symbols that carry SERVICE, PSDU and
// (BCC) tail bits at the rate's N_DBPS of the RU.
#include <gtest/gtest.h>

#include <cmath>

#include "receive_test_support.h"

namespace {

using rx_api_test::withFCS;

// Data bits per symbol of one stream, MCS 0..11: 242-tone RU (234 data
// tones) and 996-tone RU (980 data tones).
constexpr double kBitsPerTone[12] = {0.5, 1, 1.5, 2, 3, 4, 4.5, 5, 6, 20.0 / 3, 7.5, 25.0 / 3};

double dataBitsPerSymbol(std::uint16_t cbw, int mcs) { return (cbw == 80 ? 980 : 234) * kBitsPerTone[mcs]; }

struct HECase {
    const char* name;
    std::uint16_t cbw;
    std::uint8_t mcs, coding;
    bool extendedRange;
};

constexpr int kOctets = 100;  // with delimiter and FCS: an A-MPDU of 108 octets

void expectDecoded(const HECase& c)
{
    SCOPED_TRACE(c.name);
    BasebandWrapper wrapper;
    auto p = tx_test::params(3, c.mcs);
    p.coding = {c.coding};
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.txHEExtendedRange = c.extendedRange ? 1 : 0;
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(kOctets, c.mcs);
    std::vector<rx_api_test::cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(mpdu, p, &wave, nullptr, &refusal);
    if (c.coding == 0 && c.mcs >= 10) {
        // BCC carries MCS 0 to 9 only: the transmit road refuses more.
        EXPECT_NE(refusal.find("BCC coding of MCS"), std::string::npos) << refusal;
        EXPECT_TRUE(wave.empty());
        return;
    }
    ASSERT_TRUE(refusal.empty()) << refusal;
    ASSERT_FALSE(wave.empty());
    const auto results = rx_api_test::decodeAlone(wrapper, wave, c.cbw);
    ASSERT_EQ(results.size(), 1U);
    const auto& r = *results[0];
    EXPECT_TRUE(r.decodingFinished);
    EXPECT_EQ(r.packetFormat, 3);
    EXPECT_EQ(r.mcs, std::vector<std::uint8_t>{c.mcs});
    EXPECT_EQ(r.numSTS, std::vector<std::uint8_t>{1});
    ASSERT_EQ(r.mpdus.size(), 1U);
    EXPECT_EQ(r.mpdus[0], std::vector<std::vector<std::uint8_t>>{withFCS(mpdu)});
    EXPECT_EQ(r.mpduFailed[0], std::vector<bool>{false});
    EXPECT_TRUE(rx_api_test::fcsMatches(r.mpdus[0].at(0)));
    EXPECT_EQ(r.rxSummary[29] | r.rxSummary[30] << 8, 800);
    ASSERT_EQ(r.csiDims.size(), 1U);
    EXPECT_EQ(r.csiDims[0][0], c.cbw == 80 ? 996 : 242);

    // The length against the standard's timing.
    const double txTime = static_cast<double>(r.ppduLength) / c.cbw;  // us
    const double symbol = 12.8 + 0.8;
    const double preamble = 20 + 4 + (c.extendedRange ? 16 : 8) + 4 + symbol;
    const double nsym = (txTime - preamble) / symbol;
    ASSERT_NEAR(nsym, std::round(nsym), 1e-9);
    const double bits = 16 + 8 * (kOctets + 8) + (c.coding == 0 ? 6 : 0);
    const double fewest = std::ceil(bits / dataBitsPerSymbol(c.cbw, c.mcs));
    if (c.coding == 0) {
        EXPECT_EQ(std::round(nsym), fewest);
    } else {
        // LDPC may add one symbol.
        EXPECT_GE(std::round(nsym), fewest);
        EXPECT_LE(std::round(nsym), fewest + 1);
    }
    const double length = std::ceil((txTime - 20) / 4) * 3 - 3 - 2;
    EXPECT_EQ(std::fmod(length, 3.0), 1.0);
    // The receiver's inverse of the rule gives back the symbol count.
    const double rxTime = (length + 3 + 2) / 3 * 4 + 20;
    EXPECT_EQ(std::floor((rxTime - preamble) / symbol + 1e-9), std::round(nsym));
}

TEST(ReceiveHESU, TransmitRoadPPDUsDecodeWithTheirMPDU)
{
    std::vector<HECase> cases;
    static const char* const kNames[2][12] = {
        {"BCC 0", "BCC 1", "BCC 2", "BCC 3", "BCC 4", "BCC 5", "BCC 6", "BCC 7", "BCC 8", "BCC 9", "BCC 10", "BCC 11"},
        {"LDPC 0", "LDPC 1", "LDPC 2", "LDPC 3", "LDPC 4", "LDPC 5", "LDPC 6", "LDPC 7", "LDPC 8", "LDPC 9",
         "LDPC 10", "LDPC 11"}};
    for (std::uint8_t coding = 0; coding < 2; ++coding) {
        for (std::uint8_t mcs = 0; mcs < 12; ++mcs) cases.push_back({kNames[coding][mcs], 20, mcs, coding, false});
    }
    cases.push_back({"80 MHz LDPC 7", 80, 7, 1, false});
    cases.push_back({"extended range BCC 0", 20, 0, 0, true});
    cases.push_back({"extended range LDPC 2", 20, 2, 1, true});
    for (const HECase& c : cases) expectDecoded(c);
}

}  // namespace
