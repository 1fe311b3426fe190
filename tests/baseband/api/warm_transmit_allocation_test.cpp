// A warm transmit engine: the roads keep what their fields and configurations
// are built in between PPDUs, so a PPDU of the same configuration again takes
// from the heap only the returned waveform, on every road. What is kept must
// not leak from one PPDU into the next: an engine that goes through
// configurations of other formats, bandwidths, chain and stream counts,
// codings, rates and RU allocations gives each the waveform a fresh engine
// gives it, to the bit.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/baseband/support/allocation_count.h"
#include "transmit_test_support.h"

namespace {

struct TxCase {
    const char* name;
    std::uint8_t format, mcs;
    std::uint16_t cbw;
    std::uint8_t antennas;  // and space-time streams
    int octets;
    std::uint8_t coding = 0;  // 0 BCC, 1 LDPC
    std::vector<std::uint8_t> allocation = {};  // multi-user formats: one MPDU for every user
    std::size_t users = 1;
};

BasebandTxModulationParameters paramsOf(const TxCase& c)
{
    BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs);
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.numTxAntennas = c.antennas;
    p.mcs.assign(c.users, c.mcs);
    p.numSTS.assign(c.users, c.antennas);
    p.coding.assign(c.users, c.coding);
    p.allocationIndex = c.allocation;
    return p;
}

std::vector<std::complex<double>> transmit(const BasebandWrapper& w, const TxCase& c)
{
    std::string refusal;
    auto wave = w.frame2BasebandSignal(tx_test::mpdu(c.octets, 3), paramsOf(c), nullptr, nullptr, &refusal);
    EXPECT_EQ(refusal, "") << c.name;
    return wave;
}

bool sameBits(const std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(std::complex<double>)) == 0);
}

const std::vector<TxCase> kCases = {
    {"Non-HT 54 Mb/s", 0, 7, 20, 1, 1500},  {"HT MCS 7", 1, 7, 20, 1, 1500},
    {"HT MCS 7 two streams", 1, 7, 20, 2, 700}, {"HT MCS 3 40 MHz", 1, 3, 40, 1, 300},
    {"Non-HT 6 Mb/s two chains", 0, 0, 20, 2, 100}, {"HT MCS 0", 1, 0, 20, 1, 40},
    {"VHT MCS 9 80 MHz two streams LDPC", 2, 9, 80, 2, 2000, 1}, {"VHT MCS 4 40 MHz", 2, 4, 40, 1, 500},
    {"VHT MCS 0 160 MHz", 2, 0, 160, 1, 100}, {"HE SU MCS 11 80 MHz LDPC", 3, 11, 80, 1, 1000, 1},
    {"HE SU MCS 0 two streams", 3, 0, 20, 2, 200}, {"HE SU MCS 11 160 MHz two streams LDPC", 3, 11, 160, 2, 800, 1},
    {"EHT SU MCS 13 160 MHz LDPC", 5, 13, 160, 1, 1000, 1}, {"EHT SU MCS 7 BCC", 5, 7, 20, 1, 300},
    {"EHT SU MCS 9 two streams LDPC", 5, 9, 20, 2, 400, 1},
    {"EHT MU nine 26-tone RUs", 6, 7, 20, 1, 300, 1, {0}, 9},
    {"EHT MU 106+26-tone and 106-tone RUs", 6, 4, 20, 1, 200, 1, {48}, 2},
};

TEST(WarmTransmit, AlternatingConfigurationsGiveTheWaveformsOfAFreshEngine)
{
    std::vector<std::vector<std::complex<double>>> fresh;
    for (const TxCase& c : kCases) {
        const BasebandWrapper w(0);
        fresh.push_back(transmit(w, c));
        ASSERT_FALSE(fresh.back().empty()) << c.name;
    }
    const BasebandWrapper warm(0);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < kCases.size(); ++i) {
            EXPECT_TRUE(sameBits(transmit(warm, kCases[i]), fresh[i])) << kCases[i].name << ", round " << round;
        }
    }
}

// The returned vector is the caller's: it is the one allocation left. The HE
// data chain hands a user's points on by swapping three buffers, each of which
// reaches its size once it has held them: three PPDUs warm an engine.
TEST(WarmTransmit, SameConfigurationAgainAllocatesOnlyItsResult)
{
    for (const TxCase& c : kCases) {
        const BasebandWrapper w(0);
        transmit(w, c);
        transmit(w, c);
        const auto first = transmit(w, c);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(c.octets, 3);
        const BasebandTxModulationParameters p = paramsOf(c);
        std::vector<std::complex<double>> again;
        const long made = zdtest::allocationsOf([&] { again = w.frame2BasebandSignal(mpdu, p, nullptr, nullptr); });
        EXPECT_EQ(made, 1) << c.name;
        EXPECT_TRUE(sameBits(again, first)) << c.name;
    }
}

}  // namespace
