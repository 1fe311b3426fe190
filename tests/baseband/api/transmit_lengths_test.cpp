// Waveform lengths of HT and VHT PPDUs over bandwidths and stream counts,
// against the standard's TXTIME: HT-mixed 32 us of L-STF, L-LTF, L-SIG,
// HT-SIG and HT-STF plus 4 us per HT-LTF (1, 2, 4, 4 for 1 to 4 streams);
// VHT 36 us of L-STF to VHT-STF and VHT-SIG-B plus 4 us per VHT-LTF; data
// symbols N = ceil((8 L + 16 + 6) / NDBPS) of 4 us (3.6 us with the short
// guard interval), L the PSDU (HT) or APEP (VHT) length; one sample per
// microsecond per MHz.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "baseband/api/baseband_wrapper.h"
#include "transmit_test_support.h"

namespace {

struct LengthCase {
    const char* name;
    std::uint8_t format;
    std::uint16_t cbw;
    std::uint8_t mcs;  // per stream for HT
    std::uint8_t streams;
    std::uint16_t gi;
    int ndbps;    // data bits per symbol of all streams
    int preambleUs;
    int lengthOctets;  // 200-octet MPDU: 204 with FCS, 208 as a VHT A-MPDU
};

std::size_t expectedRows(const LengthCase& c)
{
    const int symbols = static_cast<int>(std::ceil((8.0 * c.lengthOctets + 16 + 6) / c.ndbps));
    const double symbolUs = c.gi == 400 ? 3.6 : 4.0;
    return static_cast<std::size_t>(std::lround((c.preambleUs + symbols * symbolUs) * c.cbw));
}

TEST(TransmitLengths, HtAndVhtWaveformsHoldTheirTxTime)
{
    const LengthCase cases[] = {
        {"HT 20 MHz MCS 7", 1, 20, 7, 1, 800, 260, 32 + 4, 204},
        {"HT 20 MHz MCS 7 short GI", 1, 20, 7, 1, 400, 260, 32 + 4, 204},
        {"HT 40 MHz MCS 11", 1, 40, 3, 2, 800, 432, 32 + 8, 204},
        {"HT 20 MHz MCS 18", 1, 20, 2, 3, 800, 234, 32 + 16, 204},
        {"HT 40 MHz MCS 24", 1, 40, 0, 4, 800, 216, 32 + 16, 204},
        {"VHT 20 MHz MCS 4", 2, 20, 4, 1, 800, 156, 36 + 4, 208},
        {"VHT 40 MHz MCS 7 2 streams", 2, 40, 7, 2, 800, 1080, 36 + 8, 208},
        {"VHT 80 MHz MCS 2 3 streams", 2, 80, 2, 3, 800, 1053, 36 + 16, 208},
        {"VHT 160 MHz MCS 0", 2, 160, 0, 1, 800, 234, 36 + 4, 208},
        {"VHT 20 MHz MCS 0 4 streams", 2, 20, 0, 4, 800, 104, 36 + 16, 208},
    };
    BasebandWrapper wrapper(0);
    for (const auto& c : cases) {
        auto p = tx_test::params(c.format, c.mcs);
        p.cbw = c.cbw;
        p.samplingRate = c.cbw * 1e6;
        p.numSTS = {c.streams};
        p.numTxAntennas = c.streams;
        p.guardInterval = c.gi;
        std::string refusal;
        std::vector<std::complex<float>> single;
        const auto wave = wrapper.frame2BasebandSignal(tx_test::mpdu(200), p, &single, nullptr, &refusal);
        EXPECT_EQ(refusal, "") << c.name;
        EXPECT_EQ(wave.size(), expectedRows(c) * c.streams) << c.name;
        EXPECT_EQ(single.size(), wave.size()) << c.name;
    }
}

// LDPC, 20 MHz, MCS 0, one stream (NCBPS 52, NDBPS 26, rate 1/2), by the
// standard's LDPC encoding steps: Npld = 8 L + 16, Navbits = 52 ceil(Npld / 26),
// two codewords of 1944 bits, Nshrt = 1944 - Npld, Npunc = 3888 - Navbits - Nshrt;
// Npunc is above 0.1 x 2 x 972 and Nshrt below 1.2 Npunc, so one symbol is
// added: HT (L = 204) 65 symbols, VHT (APEP 208) 66.
TEST(TransmitLengths, LdpcAddsTheExtraSymbolOfItsPuncturingRule)
{
    BasebandWrapper wrapper(0);
    const std::pair<std::uint8_t, std::size_t> cases[] = {{1, (36 + 65 * 4) * 20}, {2, (40 + 66 * 4) * 20}};
    for (const auto& [format, rows] : cases) {
        auto p = tx_test::params(format, 0);
        p.coding = {1};
        std::string refusal;
        const auto wave = wrapper.frame2BasebandSignal(tx_test::mpdu(200), p, nullptr, nullptr, &refusal);
        EXPECT_EQ(refusal, "") << int(format);
        EXPECT_EQ(wave.size(), rows) << int(format);
    }
}

}  // namespace

// HE and EHT at 20 MHz, MCS 0, BCC, one stream, 0.8 us guard interval, 4x
// LTF: the 200-octet MPDU is an A-MPDU of 208 octets (APEP). NDBPS 117
// (234 tones x 1/2), NDBPS,short 30 (60 tones): N_SYM = ceil((8 x 208 + 16 + 6)
// / 117) = 15, N_excess = 48, a = ceil(48 / 30) = 2, no packet extension at
// 0 us nominal padding. Symbols of 13.6 us; one LTF symbol of 12.8 + 0.8 us.
//   HE SU:  20 + 4 (RL-SIG) + 8 (HE-SIG-A) + 4 (HE-STF) + 13.6 + 15 x 13.6 = 253.6 us
//   HE extended-range SU: HE-SIG-A of 16 us, 261.6 us
//   EHT SU: 20 + 4 + 8 (U-SIG) + 2 x 4 (EHT-SIG, 52 bits in 2 symbols) + 4 + 13.6
//           + 15 x 13.6 = 261.6 us
TEST(TransmitLengths, HeAndEhtWaveformsHoldTheirTxTime)
{
    struct Case {
        const char* name;
        std::uint8_t format;
        bool extendedRange;
        double txTimeUs;
    };
    const Case cases[] = {
        {"HE SU", 3, false, 253.6},
        {"HE extended-range SU", 3, true, 261.6},
        {"EHT SU", 5, false, 261.6},
    };
    BasebandWrapper wrapper(0);
    for (const auto& c : cases) {
        auto p = tx_test::params(c.format, 0);
        p.txHEExtendedRange = c.extendedRange;
        std::string refusal;
        const auto wave = wrapper.frame2BasebandSignal(tx_test::mpdu(200), p, nullptr, nullptr, &refusal);
        EXPECT_EQ(refusal, "") << c.name;
        EXPECT_EQ(wave.size(), static_cast<std::size_t>(std::lround(c.txTimeUs * 20))) << c.name;
    }
}
