#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/parameters/rate_tables.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zdtest;

namespace {

ZD::wlanNonHTConfig defaults()
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    return cfg;
}

TEST(NonHTConfig, DefaultsAreCompleted)
{
    const ZD::wlanNonHTConfig cfg = defaults();
    EXPECT_EQ(ZD::config::view(cfg.Modulation), "OFDM");
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW20");
    EXPECT_EQ(ZD::config::view(cfg.DataRate), "1Mbps");
    EXPECT_EQ(str(cfg.Preamble), "Long");
    EXPECT_EQ(str(cfg.BandwidthOperation), "Absent");
    EXPECT_EQ(cfg.PSDULength, 1000.0);
    EXPECT_EQ(cfg.CyclicShifts, -75.0);
    EXPECT_TRUE(cfg.LockedClocks);
    EXPECT_FALSE(cfg.InactiveSubchannels);
}

TEST(NonHTConfig, SettersCompleteTheCallersText)
{
    ZD::wlanNonHTConfig cfg = defaults();
    coder::array<char, 2> t = text("cbw8");
    cfg.set_ChannelBandwidth(t);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
    EXPECT_EQ(str(t), "CBW80");
    t = text("CBW1");
    cfg.set_ChannelBandwidth(t);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW1");
    t = text("CBW320");
    cfg.set_ChannelBandwidth(t);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "      ");
    t = text("d");
    cfg.set_BandwidthOperation(t);
    EXPECT_EQ(str(cfg.BandwidthOperation), "Dynamic");
    t = text("");
    cfg.set_BandwidthOperation(t);
    EXPECT_EQ(str(cfg.BandwidthOperation), "      ");
}

// Rates of the OFDM PHY: 6 to 54 Mb/s at 20 MHz, 4 us per symbol.
TEST(NonHTRateTable, DataBitsPerSymbolFollowTheDataRates)
{
    const double megabits[8] = {6, 9, 12, 18, 24, 36, 48, 54};
    for (int mcs = 0; mcs < 8; ++mcs) {
        ZD::wlanNonHTConfig cfg = defaults();
        cfg.MCS = mcs;
        double nbpscs, nsd, ncbps, ndbps, nes, nss;
        const double r = ZD::wlan::internal::getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss);
        EXPECT_EQ(ndbps, megabits[mcs] * 4) << mcs;
        EXPECT_EQ(ncbps, 48 * nbpscs);
        EXPECT_EQ(ndbps, ncbps * r);
        EXPECT_EQ(nsd, 48.0);
    }
    for (double mcs : {8.0, -1.0}) {
        ZD::wlanNonHTConfig cfg = defaults();
        cfg.MCS = mcs;
        double nbpscs, nsd, ncbps, ndbps, nes, nss;
        ZD::wlan::internal::getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss);
        EXPECT_EQ(ndbps, 216.0) << mcs;
    }
}

TEST(NonHTConfig, ValidateGivesSymbolsPaddingSamplesAndTxTime)
{
    struct Case {
        const char* bandwidth;
        double samples;
        double txTime;
    };
    // 8 * 1000 + 22 = 8022 bits over 24 bits a symbol: 335 symbols, 18 pad bits.
    const Case cases[] = {{"CBW20", 80 * 340, 4 * 340},
                          {"CBW40", 160 * 340, 4 * 340},
                          {"CBW10", 80 * 340, 8 * 340},
                          {"CBW5", 80 * 340, 16 * 340}};
    for (const Case& c : cases) {
        ZD::wlanNonHTConfig cfg;
        cfg.init(0, 1000, text(c.bandwidth));
        double pad, samples, txTime, psdu;
        EXPECT_EQ(cfg.validate(pad, samples, txTime, psdu), 335.0) << c.bandwidth;
        EXPECT_EQ(pad, 18.0);
        EXPECT_EQ(samples, c.samples) << c.bandwidth;
        EXPECT_EQ(txTime, c.txTime) << c.bandwidth;
        EXPECT_EQ(psdu, 1000.0);
    }
}

TEST(NonHTConfig, DSSSHasNoOFDMValues)
{
    ZD::wlanNonHTConfig cfg = defaults();
    ZD::config::assign(cfg.Modulation, "DSSS");
    double pad, samples, txTime, psdu;
    EXPECT_EQ(cfg.validateConfig(pad, samples, txTime, psdu), -1.0);
    EXPECT_EQ(pad, -1.0);
    EXPECT_EQ(samples, -1.0);
    EXPECT_EQ(txTime, -1.0);
    EXPECT_EQ(psdu, 1000.0);
}

TEST(NonHTConfig, CopiesShareNoStorage)
{
    ZD::wlanNonHTConfig a = defaults();
    ZD::wlanNonHTConfig b;
    b = a;
    coder::array<char, 2> t = text("CBW40");
    b.set_ChannelBandwidth(t);
    EXPECT_EQ(str(a.ChannelBandwidth), "CBW20");
    a = a;
    EXPECT_EQ(str(a.ChannelBandwidth), "CBW20");
}

}  // namespace
