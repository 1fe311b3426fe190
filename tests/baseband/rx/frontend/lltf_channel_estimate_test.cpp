/*
 * Checks the L-LTF channel estimate and the noise estimate against channels whose answer is known
 * in advance. `flatChannel` builds two received copies of the known tones per antenna, and an
 * optional extra on the second copy gives the noise estimator a difference to measure.
 */
#include "baseband/rx/frontend/lltf_channel_estimate.h"

#include <gtest/gtest.h>

#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

// tones x 2 x antennas of gain times the known values, plus per-symbol extras.
coder::array<creal32_T, 3> flatChannel(int subchannels, int antennas, const std::vector<cf>& gains,
                                       const std::vector<cf>& second = {})
{
    const std::vector<double> known = lltfKnownValues();
    const int tones = 52 * subchannels;
    coder::array<creal32_T, 3> x;
    x.set_size(tones, 2, antennas);
    for (int a = 0; a < antennas; ++a) {
        for (int s = 0; s < 2; ++s) {
            for (int k = 0; k < tones; ++k) {
                // The 52 known values repeat in each subchannel: with two subchannels, tone 60
                // carries known value 8 and tone 103 carries value 51.
                cf v = gains[static_cast<std::size_t>(a)] * static_cast<float>(known[k % 52]);
                // The extra is not multiplied by the known value, so the copies of an antenna
                // differ by the same amount on every tone.
                if (s == 1 && !second.empty()) v += second[static_cast<std::size_t>(a)];
                x.at(k, s, a) = {v.real(), v.imag()};
            }
        }
    }
    return x;
}

TEST(LltfChannelEstimateTest, FlatChannelAndIdenticalCopies)
{
    const auto x = flatChannel(1, 2, {cf(0.5F, -2), cf(3, 1)});
    coder::array<creal32_T, 3> estimate;
    coder::array<creal32_T, 4> perSymbol;
    wlanLLTFChannelEstimate_mod(x, text("CBW20"), estimate, perSymbol);
    ASSERT_EQ(estimate.size(0), 52);
    ASSERT_EQ(estimate.size(1), 1);
    ASSERT_EQ(estimate.size(2), 2);
    ASSERT_EQ(perSymbol.size(1), 2);
    for (int k = 0; k < 52; ++k) {
        EXPECT_EQ(estimate.at(k, 0, 0).re, 0.5F);
        EXPECT_EQ(estimate.at(k, 0, 0).im, -2.0F);
        EXPECT_EQ(estimate.at(k, 0, 1).re, 3.0F);
        EXPECT_EQ(perSymbol.at(k, 1, 1, 0).im, 1.0F);
    }
    // Identical copies leave no difference, so the noise must be exactly zero whatever the gains
    // are.
    EXPECT_EQ(helperNoiseEstimate(x), 0.0F);
}

TEST(LltfChannelEstimateTest, NoiseFromTheDifferenceOfTheCopies)
{
    // Differences of power 2 and 4 per subcarrier: (2 / 2 + 4 / 2) / 2.
    const auto x = flatChannel(1, 2, {cf(1, 0), cf(1, 0)}, {cf(1, 1), cf(2, 0)});
    EXPECT_FLOAT_EQ(helperNoiseEstimate(x), 1.5F);
}

TEST(LltfChannelEstimateTest, WiderBandwidthsAndEmptyInputs)
{
    const auto x = flatChannel(2, 1, {cf(-1, 1)});
    coder::array<creal32_T, 3> estimate;
    coder::array<creal32_T, 4> perSymbol;
    wlanLLTFChannelEstimate_mod(x, text("CBW40"), estimate, perSymbol);
    ASSERT_EQ(estimate.size(0), 104);
    EXPECT_EQ(estimate.at(103, 0, 0).re, -1.0F);
    EXPECT_EQ(estimate.at(60, 0, 0).im, 1.0F);
    // With no antennas the noise must still come out as 0. The output arrays still hold the 40 MHz
    // result, so the 52 rows also show that they are resized.
    coder::array<creal32_T, 3> none;
    none.set_size(52, 2, 0);
    wlanLLTFChannelEstimate_mod(none, text("CBW20"), estimate, perSymbol);
    EXPECT_EQ(estimate.size(0), 52);
    EXPECT_EQ(estimate.size(2), 0);
    EXPECT_EQ(perSymbol.size(3), 2);
    EXPECT_EQ(helperNoiseEstimate(none), 0.0F);
}

}  // namespace
