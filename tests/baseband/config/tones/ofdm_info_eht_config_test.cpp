#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

namespace {

using geometry_test::runs;
using geometry_test::values;

TEST(EhtOfdmInfoConfig, SingleUserFullBandAndReceiveTemplate)
{
    ZuvevuriruZedudored engine;
    struct Case {
        int variant;
        double fftLength;
        std::vector<double> active;
    };
    const Case cases[] = {
        {0, 256, runs({{-122, -2}, {2, 122}})},
        {2, 1024, runs({{-500, -3}, {3, 500}})},
    };
    for (const Case& c : cases) {
        ZD::d_wlanEHTMUConfig su;
        if (c.variant == 0) {
            su.init(&engine, 0.8, 4, 1, 0, false);
        } else {
            su.c_init(&engine, 1.6, 4, 1, 0, false);
        }
        coder::array<double, 1> active, bins, data, pilots;
        double rate = 0, cp = 0, sub = 0, tones = 0;
        EXPECT_EQ(ZD::wlanEHTOFDMInfo(&engine, su, active, bins, data, pilots, rate, cp, sub, tones), c.fftLength);
        EXPECT_EQ(values(active), c.active);
        EXPECT_EQ(cp, c.fftLength / 16 * (c.variant == 0 ? 1 : 2));
    }

    ZD::e_wlanEHTMUConfig rxTemplate;
    rxTemplate.init(&engine, zdtest::text("CBW40"));
    coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, cp = 0, sub = 0, tones = 0;
    EXPECT_EQ(ZD::wlanEHTOFDMInfo(&engine, rxTemplate, active, bins, data, pilots, rate, cp, sub, tones), 128);
    EXPECT_EQ(cp, 32);
    EXPECT_EQ(tones, 112);
    EXPECT_EQ(values(pilots), (std::vector<double>{8, 22, 35, 49, 64, 78, 91, 105}));
}

TEST(EhtOfdmInfoConfig, RecoveryConfigurationForms)
{
    ZuvevuriruZedudored engine;
    ZD::wlanEHTRecoveryConfig rx;
    rx.init();
    rx.ChannelBandwidth = zdtest::text("CBW160");
    rx.GuardInterval = 3.2;
    rx.RUSize = geometry_test::row({26});
    rx.RUIndex = geometry_test::row({57});
    coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, cp = 0, sub = 0, tones = 0;
    EXPECT_EQ(ZD::wlanEHTOFDMInfo(&engine, &rx, active, bins, data, pilots, rate, cp, sub, tones), 2048);
    EXPECT_EQ(values(active), runs({{525, 550}}));
    EXPECT_EQ(values(bins), runs({{1550, 1575}}));
    EXPECT_EQ(cp, 512);

    rx.ChannelBandwidth = zdtest::text("CBW320");
    EXPECT_EQ(ZD::wlanEHTOFDMInfo(&engine, rx, active, bins, data, pilots, rate, cp, sub, tones), 1024);
    EXPECT_EQ(cp, 256);
    EXPECT_EQ(tones, 896);
    EXPECT_EQ(pilots.numel(), 64);
}

}  // namespace
