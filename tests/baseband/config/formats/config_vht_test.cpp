#include "baseband/config/parameters/rate_tables.h"
#include "baseband/config/formats/config_vht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

using namespace zdtest;

namespace {

struct VHTSetup {
    const char* bandwidth;
    double mcs;
    double sts;
    const char* coding;
    double apep;
    const char* guard;
    bool stbc;
};

ZD::wlanVHTConfig transmitter(const VHTSetup& s)
{
    ZD::wlanVHTConfig cfg;
    cfg.init(text(s.bandwidth), text(s.guard), 1, 1, row({s.sts}), row({s.mcs}), 63, texts({s.coding}),
             row({0, 1}), text("Direct"));
    cfg.set_APEPLength(row({s.apep}));
    cfg.STBC = s.stbc;
    return cfg;
}

ZD::b_wlanVHTConfig receiver(const VHTSetup& s)
{
    ZD::b_wlanVHTConfig cfg;
    cfg.c_init(text(s.bandwidth), s.sts, 63, s.stbc, s.mcs, text(s.coding), text(s.guard), s.apep);
    return cfg;
}

struct PSDUCase {
    VHTSetup setup;
    double nsym;
    double psdu;
    double padBits;
    double txTime;
    double extraSymbol;
};

class VHTPSDULength : public ::testing::TestWithParam<PSDUCase> {};

TEST_P(VHTPSDULength, BothFormsFollowTheStandardsFormulas)
{
    const PSDUCase& c = GetParam();
    const ZD::wlanVHTConfig tx = transmitter(c.setup);
    const ZD::b_wlanVHTConfig rx = receiver(c.setup);
    coder::array<double, 2> pad, psdu;
    double txTime, extra;
    EXPECT_EQ(tx.validateMCSLengthTxTime(pad, psdu, txTime, extra), c.nsym);
    EXPECT_EQ(values(psdu), std::vector<double>{c.psdu});
    EXPECT_EQ(values(pad), std::vector<double>{c.padBits});
    EXPECT_EQ(txTime, c.txTime);
    EXPECT_EQ(extra, c.extraSymbol);
    double rxExtra;
    EXPECT_EQ(rx.validateConfig(rxExtra), c.nsym);
    EXPECT_EQ(rxExtra, c.extraSymbol);
    coder::array<double, 2> txLengths, rxLengths;
    tx.get_PSDULength(txLengths);
    rx.get_PSDULength(rxLengths);
    EXPECT_EQ(values(txLengths), values(psdu));
    EXPECT_EQ(values(rxLengths), values(psdu));
}

// TXTIME = 4 (9 + N_VHTLTF) + 4 N_SYM (long GI) or 4 ceil(3.6 N_SYM / 4) (short).
INSTANTIATE_TEST_SUITE_P(
    Cases, VHTPSDULength,
    ::testing::Values(
        // 80 MHz MCS 0: N_DBPS 117; (8 * 1024 + 16) / 117 -> 71 symbols.
        PSDUCase{{"CBW80", 0, 1, "LDPC", 1024, "Long", false}, 71, 1036, 3, 324, 0},
        PSDUCase{{"CBW80", 0, 1, "LDPC", 1024, "Short", false}, 71, 1036, 3, 296, 0},
        // 20 MHz MCS 0 BCC: (800 + 22) / 26 -> 32 symbols.
        PSDUCase{{"CBW20", 0, 1, "BCC", 100, "Long", false}, 32, 101, 2, 168, 0},
        // STBC pairs the symbols: 2 ceil(742 / 52) = 30 where 742 / 26 alone needs 29.
        PSDUCase{{"CBW20", 0, 2, "BCC", 90, "Long", true}, 30, 94, 6, 164, 0},
        // A null data packet.
        PSDUCase{{"CBW20", 0, 1, "BCC", 0, "Long", false}, 0, 0, 0, 40, 0}));

TEST(VHTPSDULength, ExcludedCombinationsGiveAnEmptyRow)
{
    struct Case {
        const char* bandwidth;
        double mcs;
        double sts;
    };
    const Case excluded[] = {{"CBW20", 9, 1}, {"CBW20", 9, 2}, {"CBW20", 9, 4}, {"CBW20", 9, 5},
                             {"CBW20", 9, 7}, {"CBW20", 9, 8}, {"CBW80", 6, 3}, {"CBW80", 6, 7},
                             {"CBW80", 9, 6}, {"CBW160", 9, 3}};
    for (const Case& c : excluded) {
        coder::array<double, 2> lengths;
        transmitter({c.bandwidth, c.mcs, c.sts, "BCC", 1000, "Long", false}).get_PSDULength(lengths);
        EXPECT_EQ(lengths.numel(), 0) << c.bandwidth << " " << c.mcs << " " << c.sts;
        receiver({c.bandwidth, c.mcs, c.sts, "BCC", 1000, "Long", false}).get_PSDULength(lengths);
        EXPECT_EQ(lengths.numel(), 0) << c.bandwidth << " " << c.mcs << " " << c.sts;
    }
    const Case allowed[] = {{"CBW20", 9, 3}, {"CBW40", 9, 1}, {"CBW80", 6, 2}, {"CBW160", 9, 2}};
    for (const Case& c : allowed) {
        coder::array<double, 2> lengths;
        transmitter({c.bandwidth, c.mcs, c.sts, "BCC", 1000, "Long", false}).get_PSDULength(lengths);
        EXPECT_EQ(lengths.numel(), 1) << c.bandwidth << " " << c.mcs << " " << c.sts;
    }
}

TEST(VHTPSDULength, InconsistentConfigurationsGiveAnEmptyRow)
{
    coder::array<double, 2> lengths;
    // One user, STBC, an odd number of space-time streams.
    transmitter({"CBW20", 0, 3, "BCC", 100, "Long", true}).get_PSDULength(lengths);
    EXPECT_EQ(lengths.numel(), 0);
    // STBC with two streams: N_SS 1 is checked, so 20 MHz MCS 9 is excluded.
    transmitter({"CBW20", 9, 2, "BCC", 100, "Long", true}).get_PSDULength(lengths);
    EXPECT_EQ(lengths.numel(), 0);

    ZD::wlanVHTConfig mu;
    mu.init(text("CBW80"), text("Long"), 2, 2, row({1, 1}), row({0}), 1, texts({"BCC"}), row({0, 1}),
            text("Direct"));
    mu.set_APEPLength(row({0, 100}));
    mu.get_PSDULength(lengths);
    EXPECT_EQ(lengths.numel(), 0);
    mu.set_APEPLength(row({100, 100}));
    mu.set_NumSpaceTimeStreams(2);  // one entry for two users
    mu.get_PSDULength(lengths);
    EXPECT_EQ(lengths.numel(), 0);
    // More than eight space-time streams in all lie outside the VHT-LTF table.
    ZD::wlanVHTConfig many;
    many.init(text("CBW80"), text("Long"), 3, 8, row({4, 4, 4}), row({0}), 1, texts({"BCC"}), row({0, 1, 2}),
              text("Direct"));
    many.get_PSDULength(lengths);
    EXPECT_EQ(lengths.numel(), 0);
}

TEST(VHTPSDULength, MixedCodingUsersShareTheFinalSymbolCount)
{
    ZD::wlanVHTConfig mu;
    mu.init(text("CBW20"), text("Long"), 2, 2, row({1, 1}), row({0}), 1, texts({"BCC", "LDPC"}), row({0, 1}),
            text("Direct"));
    // One octet each at 26 data bits a symbol: the BCC user needs 2 symbols,
    // the LDPC user's 52 payload bits in a 648-bit codeword leave 272 shortened
    // and 272 punctured bits, which calls for the extra symbol: N_SYM 3.
    mu.set_APEPLength(row({1, 1}));
    coder::array<double, 2> pad, psdu;
    double txTime, extra;
    EXPECT_EQ(mu.validateMCSLengthTxTime(pad, psdu, txTime, extra), 3.0);
    EXPECT_EQ(extra, 1.0);
    // BCC with the final count: floor((3 * 26 - 22) / 8) = 7 octets; LDPC keeps
    // the initial count: floor((2 * 26 - 16) / 8) = 4.
    EXPECT_EQ(values(psdu), (std::vector<double>{7, 4}));
}

TEST(VHTRateTable, PerUserParameters)
{
    ZD::wlanVHTConfig cfg = transmitter({"CBW80", 9, 3, "BCC", 100, "Long", false});
    coder::array<double, 2> r, nbpscs, ncbps, ndbps, nes, nss, mstbc;
    EXPECT_EQ(ZD::wlan::internal::getRateTable(&cfg, r, nbpscs, ncbps, ndbps, nes, nss, mstbc), 234.0);
    EXPECT_EQ(ncbps[0], 5616.0);
    EXPECT_EQ(ndbps[0], 4680.0);
    EXPECT_EQ(nes[0], 3.0);

    // 160 MHz, MCS 8 (3/4), 5 streams: N_DBPS 9360, six encoders but five with five streams.
    cfg = transmitter({"CBW160", 5, 5, "BCC", 100, "Long", false});
    ZD::wlan::internal::getRateTable(&cfg, r, nbpscs, ncbps, ndbps, nes, nss, mstbc);
    EXPECT_EQ(ndbps[0], 468 * 6 * 5 * 2.0 / 3);
    cfg = transmitter({"CBW80", 10, 1, "BCC", 100, "Long", false});
    ZD::wlan::internal::getRateTable(&cfg, r, nbpscs, ncbps, ndbps, nes, nss, mstbc);
    EXPECT_EQ(nbpscs[0], 1.0);
    EXPECT_EQ(ndbps[0], ncbps[0] / 4);

    ZD::wlanVHTConfig mu;
    mu.init(text("CBW40"), text("Long"), 3, 3, row({1, 2, 1}), row({4}), 1, texts({"LDPC"}), row({0, 1, 2}),
            text("Direct"));
    ZD::wlan::internal::getRateTable(&mu, r, nbpscs, ncbps, ndbps, nes, nss, mstbc);
    EXPECT_EQ(values(ndbps), (std::vector<double>{324, 648, 324}));
    EXPECT_EQ(values(nes), (std::vector<double>{1, 1, 1}));
}

TEST(VHTConfig, ReceiverInitsCompleteAndDefault)
{
    ZD::wlanVHTConfig tx;
    tx.init();
    ZD::b_wlanVHTConfig rx;
    rx.d_init();
    EXPECT_EQ(str(rx.ChannelBandwidth), str(tx.ChannelBandwidth));
    EXPECT_EQ(str(rx.ChannelBandwidth), "CBW80");
    EXPECT_EQ(str(rx.ChannelCoding[0].f1), "LDPC");
    EXPECT_EQ(rx.GroupID, 63.0);
    EXPECT_EQ(rx.PartialAID, 275.0);

    rx.b_init(text("cbw4"), 1, row({0}), row({0, 1}), row({1}), 1, false, texts({"bcc"}), text("l"));
    EXPECT_EQ(str(rx.ChannelBandwidth), "CBW40");
    EXPECT_EQ(str(rx.ChannelCoding[0].f1), "BCC");
    EXPECT_EQ(str(rx.GuardInterval), "Long");
    rx.b_init(text("CBW"), 1, row({0}), row({0, 1}), row({1}), 1, false, texts({"BCC"}), text("Long"));
    EXPECT_EQ(str(rx.ChannelBandwidth), "CBW40");
    rx.b_init(text("CBW320"), 1, row({0}), row({0, 1}), row({1}), 1, false, texts({"BCC"}), text("Long"));
    EXPECT_EQ(str(rx.ChannelBandwidth), "     ");

    rx.NumUsers = 3;
    coder::array<ZD::TextCell, 2> coding;
    rx.getChannelCoding(coding);
    ASSERT_EQ(coding.numel(), 3);
    EXPECT_EQ(str(coding[2].f1), "BCC");
    rx.ChannelCoding = texts({"LDPC", "BCC"});
    rx.getChannelCoding(coding);
    ASSERT_EQ(coding.numel(), 2);
    EXPECT_EQ(str(coding[0].f1), "LDPC");
}

TEST(VHTConfig, TemplatesAreSingleUserBCC)
{
    ZD::c_wlanVHTConfig t;
    t.b_init();
    EXPECT_EQ(str(t.ChannelBandwidth), "CBW20");
    coder::array<ZD::CodingTextEntry, 2> coding;
    t.getChannelCoding(coding);
    ASSERT_EQ(coding.numel(), 1);
    EXPECT_EQ(std::string(coding[0].f1, 3), "BCC");
    // (8 * 1024 + 22) / 26 -> 316 symbols.
    EXPECT_EQ(t.numDataSymbols(), 316.0);
    coder::array<double, 2> r, nbpscs, ncbps, ndbps, nes, mstbc;
    double nss;
    EXPECT_EQ(ZD::wlan::internal::getRateTable(t, r, nbpscs, ncbps, ndbps, nes, mstbc, nss), 52.0);
    EXPECT_EQ(ndbps[0], 26.0);
    EXPECT_EQ(nss, 1.0);
    t.e_init();
    EXPECT_EQ(str(t.ChannelBandwidth), "CBW160");
}

TEST(VHTConfig, CopiesAreDeep)
{
    ZD::wlanVHTConfig a;
    a.init();
    ZD::wlanVHTConfig b;
    b = a;
    ZD::config::assign(b.ChannelCoding[0].f1, "BCC");
    b.MCS[0] = 5;
    EXPECT_EQ(str(a.ChannelCoding[0].f1), "LDPC");
    EXPECT_EQ(a.MCS[0], 0.0);
    ZD::b_wlanVHTConfig rx;
    rx.d_init();
    ZD::b_wlanVHTConfig copy(rx);
    copy.NumSpaceTimeStreams[0] = 4;
    EXPECT_EQ(rx.NumSpaceTimeStreams[0], 1.0);
}

}  // namespace

namespace {

// Each template describes the single-user BCC PPDU (MCS 0, one stream, 1024
// octets) of its bandwidth, as the general forms do.
TEST(VHTConfig, TemplatesMatchTheGeneralForms)
{
    struct Case {
        void (ZD::c_wlanVHTConfig::*init)();
        const char* bandwidth;
    };
    const Case cases[] = {{&ZD::c_wlanVHTConfig::b_init, "CBW20"},
                          {&ZD::c_wlanVHTConfig::c_init, "CBW40"},
                          {&ZD::c_wlanVHTConfig::d_init, "CBW80"},
                          {&ZD::c_wlanVHTConfig::init, "CBW80"},
                          {&ZD::c_wlanVHTConfig::e_init, "CBW160"}};
    for (const Case& c : cases) {
        ZD::c_wlanVHTConfig t;
        (t.*c.init)();
        const VHTSetup s{c.bandwidth, 0, 1, "BCC", 1024, "Long", false};
        ZD::b_wlanVHTConfig rx = receiver(s);
        ZD::wlanVHTConfig tx = transmitter(s);
        double extra;
        coder::array<double, 2> pad, psdu;
        double txTime;
        EXPECT_EQ(t.numDataSymbols(), rx.validateConfig(extra)) << c.bandwidth;
        EXPECT_EQ(t.numDataSymbols(), tx.validateMCSLengthTxTime(pad, psdu, txTime, extra)) << c.bandwidth;
        coder::array<double, 2> r, nbpscs, ncbps, ndbps, nes, mstbc, nss;
        double single;
        ZD::wlan::internal::getRateTable(t, r, nbpscs, ncbps, ndbps, nes, mstbc, single);
        coder::array<double, 2> r2, nbpscs2, ncbps2, ndbps2, nes2, nss2, mstbc2;
        ZD::wlan::internal::getRateTable(&rx, r2, nbpscs2, ncbps2, ndbps2, nes2, nss2, mstbc2);
        EXPECT_EQ(values(ndbps), values(ndbps2));
        EXPECT_EQ(values(nes), values(nes2));
    }
}

}  // namespace
