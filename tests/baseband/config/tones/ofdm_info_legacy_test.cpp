#include "baseband/config/tones/ofdm_info_legacy.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::positionsOf;
using geometry_test::runs;
using geometry_test::symmetric;
using geometry_test::values;

struct Plan {
    const char* bandwidth;
    double fftLength;
    double subchannels;
    std::vector<double> active;
    std::vector<double> pilots;
};

// The tone plans of the standard: occupied subcarriers and pilots per bandwidth.
const std::vector<Plan>& htVhtPlans()
{
    static const std::vector<Plan> plans = {
        {"CBW20", 64, 1, runs({{-28, -1}, {1, 28}}), symmetric({7, 21})},
        {"CBW40", 128, 2, runs({{-58, -2}, {2, 58}}), symmetric({11, 25, 53})},
        {"CBW80", 256, 4, runs({{-122, -2}, {2, 122}}), symmetric({11, 39, 75, 103})},
        {"CBW160", 512, 8, runs({{-250, -130}, {-126, -6}, {6, 126}, {130, 250}}),
         symmetric({25, 53, 89, 117, 139, 167, 203, 231})},
    };
    return plans;
}

TEST(LegacyOfdmInfo, HtVhtPlansPerBandwidth)
{
    for (const Plan& p : htVhtPlans()) {
        coder::array<double, 1> active, bins, copy, data, pilots;
        double rate = 0, cp = 0, sub = 0, tones = 0;
        const double n = ZD::wlan::internal::vhtOFDMInfo(zdtest::text(p.bandwidth), zdtest::text("Long"), active, bins,
                                                         copy, data, pilots, rate, cp, sub, tones);
        EXPECT_EQ(n, p.fftLength) << p.bandwidth;
        EXPECT_EQ(values(active), p.active) << p.bandwidth;
        EXPECT_EQ(values(pilots), positionsOf(p.active, p.pilots, true)) << p.bandwidth;
        EXPECT_EQ(values(data), positionsOf(p.active, p.pilots, false)) << p.bandwidth;
        std::vector<double> expectedBins;
        for (double k : p.active) expectedBins.push_back(k + p.fftLength / 2 + 1);
        EXPECT_EQ(values(bins), expectedBins) << p.bandwidth;
        EXPECT_EQ(values(copy), expectedBins);
        EXPECT_EQ(rate, 20e6 * p.subchannels);
        EXPECT_EQ(cp, 16 * p.subchannels);
        EXPECT_EQ(sub, p.subchannels);
        EXPECT_EQ(tones, static_cast<double>(p.active.size()));

        ZD::wlan::internal::vhtOFDMInfo(zdtest::text(p.bandwidth), zdtest::text("Short"), active, bins, copy, data,
                                        pilots, rate, cp, sub, tones);
        EXPECT_EQ(cp, 8 * p.subchannels);
        ZD::wlan::internal::vhtOFDMInfo(zdtest::text(p.bandwidth), zdtest::text("long"), active, bins, copy, data,
                                        pilots, rate, cp, sub, tones);
        EXPECT_EQ(cp, 8 * p.subchannels) << "only the exact text selects the long prefix";
    }
}

TEST(LegacyOfdmInfo, PilotPositionsQuotedForTheWideBandwidths)
{
    struct Case {
        const char* bandwidth;
        std::vector<double> pilotPositions;
    };
    const Case cases[] = {
        {"CBW20", {8, 22, 35, 49}},
        {"CBW40", {6, 34, 48, 67, 81, 109}},
        {"CBW80", {20, 48, 84, 112, 131, 159, 195, 223}},
        {"CBW160", {20, 48, 84, 112, 131, 159, 195, 223, 262, 290, 326, 354, 373, 401, 437, 465}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> active, bins, copy, data, pilots;
        double rate = 0, cp = 0, sub = 0, tones = 0;
        ZD::wlan::internal::b_vhtOFDMInfo(zdtest::text(c.bandwidth), active, bins, copy, data, pilots, rate, cp, sub,
                                          tones);
        EXPECT_EQ(values(pilots), c.pilotPositions) << c.bandwidth;
    }
}

TEST(LegacyOfdmInfo, NonHtPlanOnEverySubchannel)
{
    struct Case {
        double subchannels;
        std::vector<double> active;
        std::vector<double> pilots;
    };
    const Case cases[] = {
        {1, runs({{-26, -1}, {1, 26}}), symmetric({7, 21})},
        {2, runs({{-58, -33}, {-31, -6}, {6, 31}, {33, 58}}), symmetric({11, 25, 39, 53})},
        {4, runs({{-122, -97}, {-95, -70}, {-58, -33}, {-31, -6}, {6, 31}, {33, 58}, {70, 95}, {97, 122}}),
         symmetric({11, 25, 39, 53, 75, 89, 103, 117})},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> active, pilots;
        ZD::wlan::internal::nonHTToneIndices(c.subchannels, active, pilots);
        EXPECT_EQ(values(active), c.active) << c.subchannels;
        EXPECT_EQ(values(pilots), c.pilots) << c.subchannels;
    }
    coder::array<double, 1> active, pilots;
    ZD::wlan::internal::nonHTToneIndices(std::nan(""), active, pilots);
    EXPECT_EQ(active.numel(), 52);
    EXPECT_EQ(pilots.numel(), 4);
    EXPECT_TRUE(std::isnan(active[0]));

    coder::array<double, 1> bins, copy, data, pilotPositions;
    double rate = 0, cp = 0, sub = 0, tones = 0;
    EXPECT_EQ(ZD::wlan::internal::vhtOFDMInfo(zdtest::text("CBW40"), active, bins, copy, data, pilotPositions, rate, cp,
                                              sub, tones),
              128);
    EXPECT_EQ(values(pilotPositions), (std::vector<double>{6, 20, 33, 47, 58, 72, 85, 99}));
    EXPECT_EQ(cp, 32);
    EXPECT_EQ(tones, 104);
    EXPECT_EQ(ZD::wlan::internal::vhtOFDMInfo("CBW20", active, bins, copy, data, pilotPositions, rate, cp, sub, tones),
              64);
    EXPECT_EQ(values(bins), runs({{7, 32}, {34, 59}}));
}

TEST(LegacyOfdmInfo, FiveCharacterMembersKnowOnly40And80)
{
    struct Case {
        const char* bandwidth;
        double fftLength;
    };
    const Case cases[] = {{"CBW40", 128}, {"CBW80", 256}, {"CBW20", 64}, {"CBW16", 64}, {"cbw40", 64}};
    for (const Case& c : cases) {
        coder::array<double, 1> active, bins, copy, data, pilots;
        double rate = 0, cp = 0, sub = 0, tones = 0;
        EXPECT_EQ(ZD::wlan::internal::b_vhtOFDMInfo(c.bandwidth, active, bins, copy, data, pilots, rate, cp, sub, tones),
                  c.fftLength)
            << c.bandwidth;
        EXPECT_EQ(ZD::wlan::internal::vhtOFDMInfo(c.bandwidth, zdtest::text("Long"), active, bins, copy, data, pilots,
                                                  rate, cp, sub, tones),
                  c.fftLength);
    }
}

TEST(LegacyOfdmInfo, WideTextOn1024Points)
{
    coder::array<double, 1> active, bins, copy, data, pilots;
    double rate = 0, cp = 0, sub = 0, tones = 0;
    EXPECT_EQ(ZD::wlan::internal::b_vhtOFDMInfo(zdtest::text("CBW320"), active, bins, copy, data, pilots, rate, cp, sub,
                                                tones),
              1024);
    EXPECT_EQ(sub, 16);
    EXPECT_EQ(rate, 320e6);
    EXPECT_EQ(cp, 256);
    EXPECT_EQ(values(active), htVhtPlans()[3].active);
    EXPECT_EQ(bins[0], -250 + 513);
}

TEST(LegacyOfdmInfo, PublicRoutines)
{
    ZD::wlanNonHTConfig nonHt;
    nonHt.ChannelBandwidth = zdtest::text("CBW10");
    double cpPair[2] = {-1, -1};
    coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, sub = 0, tones = 0, cp = 0;
    EXPECT_EQ(ZD::wlanNonHTOFDMInfo(nonHt, cpPair, active, bins, data, pilots, rate, sub, tones), 64);
    EXPECT_EQ(cpPair[0], 32);
    EXPECT_EQ(cpPair[1], 0);
    EXPECT_EQ(rate, 10e6);
    EXPECT_EQ(tones, 52);

    // Completion of an abbreviated text: a unique leading part is completed,
    // an ambiguous or unknown one gives 20 MHz.
    struct Case {
        const char* text;
        double fftLength;
    };
    const Case cases[] = {{"cbw4", 128}, {"CBW160", 512}, {"CBW", 64}, {"XYZ", 64}, {"CBW8", 256}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZD::wlanHTOFDMInfo(zdtest::text(c.text), active, bins, data, pilots, rate, cp, sub, tones), c.fftLength)
            << c.text;
        EXPECT_EQ(cp, c.fftLength / 4);
    }

    ZD::b_wlanHTConfig htRx;
    htRx.ChannelBandwidth = ZD::config::makeFixed<5>("CBW40");
    htRx.GuardInterval = zdtest::text("Short");
    EXPECT_EQ(ZD::wlanHTOFDMInfo(htRx, active, bins, data, pilots, rate, cp, sub, tones), 128);
    EXPECT_EQ(cp, 16);
    EXPECT_EQ(values(active), htVhtPlans()[1].active);
    ZD::wlanHTConfig htTx;
    htTx.ChannelBandwidth = ZD::config::makeFixed<5>("CBW20");
    htTx.GuardInterval = zdtest::text("Short");
    EXPECT_EQ(ZD::wlanHTOFDMInfo(htTx, active, bins, data, pilots, rate, cp, sub, tones), 64);
    EXPECT_EQ(cp, 16);
    EXPECT_EQ(values(active), htVhtPlans()[0].active);

    ZD::b_wlanVHTConfig rx;
    rx.ChannelBandwidth = zdtest::text("CBW80");
    rx.GuardInterval = zdtest::text("Short");
    EXPECT_EQ(ZD::wlanVHTOFDMInfo(rx, active, bins, data, pilots, rate, cp, sub, tones), 256);
    EXPECT_EQ(cp, 32);
    rx.GuardInterval = zdtest::text("Long");
    ZD::wlanVHTOFDMInfo(rx, active, bins, data, pilots, rate, cp, sub, tones);
    EXPECT_EQ(cp, 64);

    ZD::wlanVHTConfig tx;
    tx.ChannelBandwidth = zdtest::text("CBW160");
    tx.GuardInterval = zdtest::text("Short");
    EXPECT_EQ(ZD::wlanVHTOFDMInfo(tx, active, bins, data, pilots, rate, cp, sub, tones), 512);
    EXPECT_EQ(cp, 128) << "the transmitter form always gives the long prefix";
}

}  // namespace
