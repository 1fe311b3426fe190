// The standard's worked example of one Non-HT packet (36 Mbit/s, 100 octets
// with FCS, scrambler state 1011101) through the generator: all 881 samples
// of its table of the whole packet, windowed with a one-sample overlap.
#include "baseband/tx/waveform/waveform_generator.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;

std::vector<std::string> dataLines(const std::string& name)
{
    std::ifstream in(std::string(ZUV_TEST_DATA_DIR) + "/ieee80211a-annex-g/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

TEST(AnnexGWaveform, NonHTPacketMatchesTheStandardsTableOfTheWholePacket)
{
    // PSDU bits, least significant bit of each octet first.
    std::vector<int> octets;
    for (const std::string& line : dataLines("G1.txt")) {
        std::istringstream s(line);
        for (std::string hex; s >> hex;) octets.push_back(std::stoi(hex, nullptr, 16));
    }
    ASSERT_EQ(octets.size(), 100u);
    array<double, 2> bits;
    bits.set_size(800, 1);
    for (int i = 0; i < 800; ++i) bits[i] = (octets[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;

    std::vector<creal_T> expected;
    for (const std::string& line : dataLines("G24.txt")) {
        std::istringstream s(line);
        double re = 0.0, im = 0.0;
        s >> re >> im;
        expected.push_back({re, im});
    }
    ASSERT_EQ(expected.size(), 881u);

    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    array<double, 2> mcs;
    mcs.set_size(1, 1);
    mcs[0] = 5;  // 36 Mbit/s
    cfg.set_MCS(mcs);
    cfg.set_PSDULength(100);
    array<creal_T, 2> w;
    // One idle sample at 20 MHz: the tail that holds the last falling ramp.
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.05e-6, 0b1011101, w);
    ASSERT_EQ(w.size(0), 882);  // 880 samples of packet, the idle sample rounded up to the window
    ASSERT_EQ(w.size(1), 1);
    // The table is not normalised to unit power: the generator's samples are
    // the table's times 64 / sqrt(52) (52 occupied tones of a 64-point transform).
    const double scale = std::sqrt(52.0) / 64.0;
    for (int r = 0; r < 881; ++r) {
        EXPECT_NEAR(w[r].re * scale, expected[static_cast<std::size_t>(r)].re, 0.002) << r;
        EXPECT_NEAR(w[r].im * scale, expected[static_cast<std::size_t>(r)].im, 0.002) << r;
    }
    EXPECT_EQ(w[881].re, 0.0);
}

}  // namespace
