#include "baseband/config/formats/config_ht.h"
#include "baseband/config/parameters/rate_tables.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zdtest;

namespace {

struct HTSetup {
    const char* bandwidth;
    double mcs;
    const char* coding;
    const char* guard;
    double psdu;
    double sts;
    double antennas;
    double ext;
};

// Builds the same configuration through each named form.
ZD::wlanHTConfig transmitter(const HTSetup& s)
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_ChannelBandwidth(text(s.bandwidth));
    cfg.set_MCS(s.mcs);
    cfg.set_ChannelCoding(text(s.coding));
    cfg.set_GuardInterval(text(s.guard));
    cfg.set_PSDULength(s.psdu);
    cfg.set_NumSpaceTimeStreams(s.sts);
    cfg.set_NumTransmitAntennas(s.antennas);
    cfg.set_NumExtensionStreams(s.ext);
    return cfg;
}

ZD::b_wlanHTConfig receiver(const HTSetup& s)
{
    ZD::b_wlanHTConfig cfg;
    cfg.init();
    if (std::string(s.bandwidth) == "CBW40") cfg.set_ChannelBandwidth();
    if (std::string(s.coding) == "LDPC") cfg.set_ChannelCoding();
    if (std::string(s.guard) == "Short") cfg.set_GuardInterval();
    cfg.set_MCS(s.mcs);
    cfg.set_PSDULength(s.psdu);
    cfg.set_NumSpaceTimeStreams(s.sts);
    cfg.set_NumTransmitAntennas(s.antennas);
    cfg.set_NumExtensionStreams(s.ext);
    return cfg;
}

struct TimingCase {
    HTSetup setup;
    double nsym;
    double padBits;
    double txTime;
    double samples;
};

class HTTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(HTTiming, BothFormsGiveTheStandardsTiming)
{
    const TimingCase& c = GetParam();
    const ZD::wlanHTConfig tx = transmitter(c.setup);
    const ZD::b_wlanHTConfig rx = receiver(c.setup);
    double pad[2], samples[2], txTime[2], psdu[2];
    const double nsym0 = tx.validateMCSLengthTxTime(pad[0], samples[0], txTime[0], psdu[0]);
    const double nsym1 = rx.validateMCSLengthTxTime(pad[1], samples[1], txTime[1], psdu[1]);
    EXPECT_EQ(nsym0, c.nsym);
    EXPECT_EQ(pad[0], c.padBits);
    EXPECT_EQ(txTime[0], c.txTime);
    EXPECT_EQ(samples[0], c.samples);
    EXPECT_EQ(nsym1, nsym0);
    EXPECT_EQ(pad[1], pad[0]);
    EXPECT_EQ(txTime[1], txTime[0]);
    EXPECT_EQ(samples[1], samples[0]);
    EXPECT_EQ(rx.validateConfig(), nsym0);
}

// Long GI: TXTIME = 4 (Npre + NSYM); short GI: 4 ceil(3.6 NSYM / 4) + 4 Npre,
// with Npre = 8 + HT-LTFs.
INSTANTIATE_TEST_SUITE_P(
    Cases, HTTiming,
    ::testing::Values(
        // 8 * 1024 + 22 = 8214 bits, 26 bits a symbol.
        TimingCase{{"CBW20", 0, "BCC", "Long", 1024, 1, 1, 0}, 316, 2, 1300, 80 * 325},
        TimingCase{{"CBW20", 0, "BCC", "Short", 1024, 1, 1, 0}, 316, 2, 4 * 285 + 36, 72 * 316 + 80 * 9},
        TimingCase{{"CBW20", 0, "BCC", "Long", 0, 1, 1, 0}, 0, 0, 36, 80 * 9},
        // 2 streams, 3 antennas, 1 extension stream: 2 + 1 HT-LTFs.
        TimingCase{{"CBW20", 8, "BCC", "Long", 100, 2, 3, 1}, 16, 10, 4 * 27,
                   80 * 27},
        // With as many streams as antennas the extension stream is not sent.
        TimingCase{{"CBW20", 8, "BCC", "Long", 100, 2, 2, 1}, 16, 10, 4 * 26, 80 * 26},
        // One octet with LDPC: a 648-bit codeword with 300 shortened and 296
        // punctured bits needs one more symbol than the 30 payload bits fill.
        TimingCase{{"CBW20", 0, "LDPC", "Long", 1, 1, 1, 0}, 2, 0, 4 * 11, 80 * 11}));

TEST(HTRateTable, EqualAndUnequalModulationRates)
{
    struct Case {
        const char* bandwidth;
        double mcs;
        const char* coding;
        double ndbps;
        double nes;
        double nss;
    };
    // N_DBPS = data rate (Mb/s, long GI) x 4 us.
    const Case cases[] = {
        {"CBW20", 0, "BCC", 26, 1, 1},     {"CBW40", 15, "BCC", 1080, 1, 2}, {"CBW40", 31, "BCC", 2160, 2, 4},
        {"CBW40", 31, "LDPC", 2160, 1, 4}, {"CBW40", 32, "BCC", 24, 1, 1},   {"CBW20", 33, "BCC", 156, 1, 2},
        {"CBW20", 39, "BCC", 208, 1, 3},   {"CBW20", 52, "BCC", 624, 1, 3},  {"CBW40", 76, "BCC", 1782, 2, 4},
        {"CBW20", 53, "BCC", 260, 1, 4},
    };
    for (const Case& c : cases) {
        ZD::wlanHTConfig cfg;
        cfg.init();
        cfg.set_ChannelBandwidth(text(c.bandwidth));
        cfg.set_ChannelCoding(text(c.coding));
        cfg.set_MCS(c.mcs);
        cfg.set_NumSpaceTimeStreams(c.nss);
        double nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc;
        ZD::wlan::internal::getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc);
        EXPECT_EQ(ndbps, c.ndbps) << c.mcs;
        EXPECT_EQ(nes, c.nes) << c.mcs;
        EXPECT_EQ(nss, c.nss) << c.mcs;
        EXPECT_EQ(mstbc, 1.0) << c.mcs;
    }
}

TEST(HTRateTable, NoMCSBeyondTheTableGivesMoreThanFourStreams)
{
    for (double mcs : {77.0, 80.0, 127.0, -1.0}) {
        ZD::b_wlanHTConfig cfg;
        cfg.init();
        cfg.set_MCS(mcs);
        double nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc;
        ZD::wlan::internal::getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc);
        EXPECT_TRUE(std::isnan(nss)) << mcs;
        EXPECT_TRUE(std::isnan(ndbps)) << mcs;
    }
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_MCS(7);
    cfg.set_NumSpaceTimeStreams(2);
    double nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc;
    ZD::wlan::internal::getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss, mstbc);
    EXPECT_EQ(mstbc, 2.0);
}

TEST(HTConfig, SettersCompleteIntoTheFixedBandwidth)
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    EXPECT_EQ(cfg.SpatialMappingMatrix.numel(), 0);
    cfg.set_ChannelBandwidth(text("cbw4"));
    EXPECT_EQ(ZD::config::view(cfg.ChannelBandwidth), "CBW40");
    cfg.set_ChannelBandwidth(text("CBW"));
    EXPECT_EQ(ZD::config::view(cfg.ChannelBandwidth), "CBW40");
    cfg.set_ChannelBandwidth(text("CBW80"));
    EXPECT_EQ(ZD::config::view(cfg.ChannelBandwidth), "     ");
    cfg.set_SpatialMappingMatrix(row({1, 2, 3, 4}));
    EXPECT_EQ(cfg.SpatialMappingMatrix.size(1), 4);
    EXPECT_EQ(cfg.SpatialMappingMatrix[3].re, 4.0);
    ZD::b_wlanHTConfig rx;
    rx.init();
    EXPECT_EQ(rx.SpatialMappingMatrix[0].re, 1.0);
}

}  // namespace
