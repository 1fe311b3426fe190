#include "baseband/config/tones/ofdm_config_sig.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::runs;
using geometry_test::values;

TEST(SigOfdmConfig, LegacyPlanOnEverySubchannel)
{
    struct Case {
        const char* bandwidth;
        double fftLength, subchannels;
        std::vector<double> pilotBins;
        std::vector<double> pilotPositions;
        std::vector<creal_T> subchannelRotation;
    };
    const Case cases[] = {
        {"CBW20", 64, 1, {12, 26, 40, 54}, {6, 20, 33, 47}, {{1, 0}}},
        {"CBW40", 128, 2, {12, 26, 40, 54, 76, 90, 104, 118}, {6, 20, 33, 47, 58, 72, 85, 99}, {{1, 0}, {0, 1}}},
        {"CBW80", 256, 4, {}, {}, {{1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {"", 64, 1, {12, 26, 40, 54}, {6, 20, 33, 47}, {{1, 0}}},
        {"CBW5", 64, 1, {12, 26, 40, 54}, {6, 20, 33, 47}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> data, pilots, dataPos, pilotPos;
        coder::array<creal_T, 1> rotations;
        double cp = 0, scaling = 0, tones = 0, sub = 0;
        const double n = ZD::wlan::internal::wlanGetOFDMConfig(zdtest::text(c.bandwidth), data, pilots, rotations,
                                                               dataPos, pilotPos, cp, scaling, tones, sub);
        EXPECT_EQ(n, c.fftLength) << c.bandwidth;
        EXPECT_EQ(sub, c.subchannels);
        EXPECT_EQ(data.numel(), 48 * c.subchannels);
        EXPECT_EQ(pilots.numel(), 4 * c.subchannels);
        EXPECT_EQ(tones, 52 * c.subchannels);
        EXPECT_EQ(cp, 16 * c.subchannels);
        EXPECT_DOUBLE_EQ(scaling, c.fftLength / std::sqrt(52 * c.subchannels));
        if (!c.pilotBins.empty()) {
            EXPECT_EQ(values(pilots), c.pilotBins) << c.bandwidth;
            EXPECT_EQ(values(pilotPos), c.pilotPositions) << c.bandwidth;
        }
        // Data bins are the legacy data subcarriers of each subchannel.
        for (int i = 0; i < data.numel(); ++i) {
            const int r = static_cast<int>(data[i] - 1) % 64 + 1;
            EXPECT_TRUE(r >= 7 && r <= 59 && r != 33 && r != 12 && r != 26 && r != 40 && r != 54) << data[i];
        }
        ASSERT_EQ(rotations.numel(), c.fftLength);
        for (int b = 0; b < rotations.numel(); ++b) {
            const creal_T expected = c.subchannelRotation[static_cast<std::size_t>(b / 64)];
            ASSERT_EQ(rotations[b].re, expected.re) << c.bandwidth << " bin " << b + 1;
            ASSERT_EQ(rotations[b].im, expected.im);
        }
    }
    coder::array<double, 1> data, pilots, dataPos, pilotPos;
    coder::array<creal_T, 1> rotations;
    double cp = 0, scaling = 0, tones = 0, sub = 0;
    ZD::wlan::internal::wlanGetOFDMConfig(zdtest::text("CBW20"), data, pilots, rotations, dataPos, pilotPos, cp,
                                          scaling, tones, sub);
    EXPECT_EQ(values(data), runs({{7, 11}, {13, 25}, {27, 32}, {34, 39}, {41, 53}, {55, 59}}));
    EXPECT_EQ(values(dataPos), runs({{1, 5}, {7, 19}, {21, 32}, {34, 46}, {48, 52}}));
}

}  // namespace
