// Fine timing between two peaks of the L-LTF correlation up to 200 ns apart:
// a further transmit antenna's L-LTF, cyclically shifted ahead, peaks before
// the field and can be the stronger; a second path peaks after the first
// path's field and can be nearly as strong. The PPDU starts where the
// transmitter placed it in both, with either detector: the start is checked
// against the sample the channel put the PPDU's first sample at, and the
// MPDU's FCS is the standard's CRC-32.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "receive_test_support.h"

namespace {

using rx_api_test::cf;

struct PathCase {
    const char* name;
    std::uint8_t mcs, streams, antennas;
    std::uint16_t gi;
    double snrDb, echoGain;
    int echoDelay;
    double lastAntennaGain;  // the last transmit antenna's amplitude against the others'
};

class ReceiveFineTimingPaths : public ::testing::TestWithParam<bool> {};

void expectStartedWherePlaced(const PathCase& c, bool standardDetector)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const std::string what = std::string(c.name) + " seed " + std::to_string(seed);
        BasebandWrapper wrapper;
        const auto p = rx_api_test::loopParams(1, c.mcs, c.streams, c.antennas, 0, 20, c.gi, seed);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(200, static_cast<std::uint8_t>(seed));
        std::vector<cf> wave = rx_api_test::transmitted(wrapper, p, mpdu);
        const std::size_t perAntenna = wave.size() / c.antennas;
        for (std::size_t k = wave.size() - perAntenna; k < wave.size(); ++k) wave[k] *= c.lastAntennaGain;
        rx_api_test::ChannelSpec spec;
        spec.txAntennas = c.antennas;
        spec.rxAntennas = c.antennas;
        spec.snrDb = c.snrDb;
        spec.cfoHz = 7000.0 * (static_cast<double>(seed % 13) - 6.0);
        spec.delay = static_cast<int>(seed * 5 % 16);
        spec.echoGain = c.echoGain;
        spec.echoDelay = c.echoDelay;
        std::mt19937 rng(seed);
        const std::vector<cf> x = rx_api_test::channel(spec, wave, rng);
        BasebandRxDecodingParameters b = rx_api_test::rxParams(20, 0);
        b.useStandardPacketDetector = standardDetector ? 1 : 0;
        const auto rows = static_cast<std::uint32_t>(x.size() / c.antennas);
        const auto r = rx_api_test::reported(wrapper.basebandSignal2Frame(x.data(), rows, c.antennas, b));
        ASSERT_EQ(r.size(), 1U) << what;
        EXPECT_EQ(r[0]->packetStartHardwareIndex, 300 + spec.delay) << what;
        ASSERT_EQ(r[0]->mpdus.size(), 1U) << what;
        EXPECT_EQ(r[0]->mpdus[0], std::vector<std::vector<std::uint8_t>>{rx_api_test::withFCS(mpdu)}) << what;
    }
}

TEST_P(ReceiveFineTimingPaths, ASecondAntennasShiftedCopyAsStrongAsTheFieldIsPassedOver)
{
    // Through the 2x2 channel of the receive tests, the second antenna's
    // copy 200 ns ahead reaches the receiver with the energy of the field,
    // here sent 2 dB louder than the first antenna's.
    expectStartedWherePlaced({"two streams", 3, 2, 2, 800, 30.0, 0.0, 3, 1.25}, GetParam());
}

TEST_P(ReceiveFineTimingPaths, ASecondPathNearlyAsStrongAsTheFirstLeavesTheStartOnTheFirst)
{
    // Started on the second path, the short guard interval would leave the
    // first path's next symbol inside every FFT window.
    expectStartedWherePlaced({"short-GI echo", 7, 1, 1, 400, 35.0, 0.9, 4, 1.0}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Detectors, ReceiveFineTimingPaths, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Standard" : "Fast"; });

}  // namespace
