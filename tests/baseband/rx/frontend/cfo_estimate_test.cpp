#include "baseband/rx/frontend/cfo_estimate.h"
#include "baseband/rx/frontend/frequency_shift.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

TEST(CfoEstimateTest, NoiseFreeLegacyFieldsGiveTheirOffset)
{
    struct Case {
        const char* name;
        bool coarse;
        double offset;
        double expected;
    };
    const Case cases[] = {
        {"L-STF +100 kHz", true, 100e3, 100e3},
        {"L-STF -400 kHz", true, -400e3, -400e3},
        {"L-STF +700 kHz aliases", true, 700e3, -550e3},
        {"L-LTF +10 kHz", false, 10e3, 10e3},
        {"L-LTF -120 kHz", false, -120e3, -120e3},
    };
    for (const Case& c : cases) {
        const auto field = toArray(offsetTone(c.coarse ? lstf() : lltf(), c.offset, 20e6));
        auto cbw = text("CBW20");
        const double cfo = c.coarse ? ZD::wlanCoarseCFOEstimate(field, cbw) : ZD::wlanFineCFOEstimate(field, cbw);
        EXPECT_NEAR(cfo, c.expected, 1.0) << c.name;
    }
}

TEST(CfoEstimateTest, WiderBandwidthsScaleLagAndRange)
{
    // 40 MHz: lag 32 over the first 320 rows; the offset is measured in Hz at 40 MHz.
    const auto field = toArray(offsetTone(lstf(2), 250e3, 40e6));
    auto cbw = text("cbw4");
    EXPECT_NEAR(ZD::wlanCoarseCFOEstimate(field, cbw), 250e3, 1.0);
    EXPECT_EQ(std::string(cbw.begin(), cbw.end()), "CBW40");  // completed in place
    const auto ltf = toArray(offsetTone(lltf(4), -30e3, 80e6));
    auto cbw80 = text("CBW80");
    EXPECT_NEAR(ZD::wlanFineCFOEstimate(ltf, cbw80), -30e3, 1.0);
}

TEST(CfoEstimateTest, TooFewSamplesOrAnUnknownBandwidth)
{
    // 80 rows of L-LTF at 20 MHz: fewer than two lags after the skip.
    const auto shortField = rows(toArray(offsetTone(lltf(), 10e3, 20e6)), 0, 80);
    auto cbw = text("CBW20");
    EXPECT_EQ(ZD::wlanFineCFOEstimate(shortField, cbw), 0.0);
    auto unknown = text("XYZ");
    EXPECT_TRUE(std::isnan(ZD::wlanCoarseCFOEstimate(toArray(lstf()), unknown)));
}

TEST(FrequencyShiftTest, QuarterRateUsesTheKernelOtherShiftsARamp)
{
    coder::array<creal32_T, 2> x;
    x.set_size(4, 2);
    for (int i = 0; i < 8; ++i) x[i] = {1.0F, 0.0F};
    coder::array<creal32_T, 2> out;
    frequencyShift(x, 20e6, 5e6F, out);
    EXPECT_EQ(at(out, 1, 1), cf(0, 1));
    frequencyShift(x, -5e6, out);  // fixed 20 MHz rate: 1, -j, -1, j
    EXPECT_EQ(at(out, 1), cf(0, -1));
    EXPECT_EQ(at(out, 3, 1), cf(0, 1));
    frequencyShift(x, 20e6, 4e6F, out);
    for (int n = 0; n < 4; ++n) {
        const cf expected = std::polar(1.0F, static_cast<float>(2 * M_PI * 0.2 * n));
        EXPECT_NEAR(std::abs(at(out, n) - expected), 0.0F, 1e-5F);
        EXPECT_EQ(at(out, n), at(out, n, 1));  // one ramp for every column
    }
}

TEST(FrequencyShiftTest, ShiftedBlocksContinueOnePhase)
{
    std::mt19937 rng(3);
    const auto signal = toArray({noise(3000, 1.0, rng), noise(3000, 1.0, rng)});
    for (double shift : {123456.7, 5e6}) {
        coder::array<creal32_T, 2> whole, part;
        frequencyShift(signal, 20e6, static_cast<float>(shift), std::int64_t{0}, whole);
        std::int64_t done = 0;
        for (int n : randomCuts(3000, 700, rng)) {
            frequencyShift(rows(signal, static_cast<int>(done), n), 20e6, static_cast<float>(shift), done, part);
            for (int c = 0; c < 2; ++c) {
                for (int r = 0; r < n; ++r) {
                    ASSERT_EQ(at(part, r, c), at(whole, static_cast<int>(done) + r, c)) << shift;
                }
            }
            done += n;
        }
        // The stream form follows the offset's phase n from the first sample.
        const cf expected = at(signal, 2999) * std::polar(1.0F, static_cast<float>(std::fmod(2 * M_PI * shift * 2999 / 20e6, 2 * M_PI)));
        EXPECT_NEAR(std::abs(at(whole, 2999) - expected), 0.0F, 1e-3F);
    }
}

}  // namespace
