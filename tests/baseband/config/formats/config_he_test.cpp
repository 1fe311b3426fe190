/*
 * Checks the figures that HE SU and HE MU configurations derive from their settings: RU summaries,
 * coding and padding, timing, packet duration and the split of users over the HE-SIG-B content
 * channels. SU tests start from heSU and MU tests from heMU, which turns allocation codes into RUs
 * and users, and then change single fields before calling a derived function. Several figures can
 * be reached by more than one function, and tests here hold such paths against each other. The
 * last test does this for the receiver's fixed template and a transmitter built from the same
 * allocation code.
 */
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zdtest;

namespace {

ZD::wlanHESUConfig heSU()
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    return cfg;
}

TEST(HESUConfig, DefaultsAndRUSummary)
{
    ZD::wlanHESUConfig cfg = heSU();
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW20");
    EXPECT_EQ(str(cfg.ChannelCoding), "LDPC");
    EXPECT_EQ(str(cfg.PostFECPaddingSource), "mt19937ar with seed");
    EXPECT_EQ(cfg.APEPLength, 100.0);
    struct Case {
        const char* bandwidth;
        bool extendedRange;
        bool upper106;
        double index;
        double size;
    };
    // The 106-tone RU needs 20 MHz, extended range and the upper-106 flag together. At 40 MHz the
    // same two flags change nothing, and extended range without the flag keeps all 242 tones.
    // Index 2 is the upper of the two 106-tone positions.
    const Case cases[] = {{"CBW20", false, false, 1, 242}, {"CBW20", true, true, 2, 106},
                          {"CBW20", true, false, 1, 242},  {"CBW40", true, true, 1, 484},
                          {"CBW80", false, false, 1, 996}, {"CBW160", false, false, 1, 1992}};
    for (const Case& c : cases) {
        cfg.b_init(text(c.bandwidth), 3.2, text("LDPC"), 4, 1, row({0}), row({2, 1}), c.extendedRange, false, 10,
                   text("Direct"), false);
        // Set after b_init, which has no argument for it, and written on every pass so that no
        // case inherits the flag from the one before.
        cfg.Upper106ToneRU = c.upper106;
        double numRUs, index, size, users, sts, boost, number;
        EXPECT_EQ(cfg.ruInfo(numRUs, index, size, users, sts, boost, number), 1.0);
        EXPECT_EQ(index, c.index) << c.bandwidth;
        EXPECT_EQ(size, c.size) << c.bandwidth;
        EXPECT_EQ(sts, 2.0);
    }
    // Shortened texts in any case are completed to full names, and the MCS is the first element of
    // its row, so {3, 5} gives 3.
    cfg.b_init(text("cbw16"), 3.2, text("bcc"), 4, 1, row({3, 5}), row({2, 1}), false, false, 10, text("d"), false);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW160");
    EXPECT_EQ(str(cfg.ChannelCoding), "BCC");
    EXPECT_EQ(cfg.MCS, 3.0);
    // CBW begins several bandwidth names and decides nothing, so the CBW160 of the previous call
    // stays. The order of these calls matters for that expectation.
    cfg.b_init(text("CBW"), 3.2, text("LDPC"), 4, 1, row({0}), row({1}), false, false, 10, text("Direct"), false);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW160");
    // CBW32 is completed to 320 MHz, which the RU summary describes as a single RU of 3984 tones.
    cfg.b_init(text("CBW32"), 3.2, text("LDPC"), 4, 1, row({0}), row({1}), false, false, 10, text("Direct"),
               false);
    double numRUs, index, size, users, sts, boost, number;
    cfg.ruInfo(numRUs, index, size, users, sts, boost, number);
    EXPECT_EQ(size, 3984.0);
}

// LDPC, APEP 100, MCS 0, 242 tones: N_DBPS 117, short N_DBPS 30; 816 bits
// leave an excess of 114, so a_init 4 and N_SYM,init 7. The 1638 available
// bits in one 1944-bit codeword give 153 shortened and 153 punctured bits:
// the extra symbol makes N_SYM 8 with a = 1. PSDU floor((6*117+117-16)/8) = 100.
// TXTIME = 20 + 4 (RL-SIG) + 8 (HE-SIG-A) + 4 (HE-STF) + 16 (one 4x HE-LTF)
// + 8 x 16 = 180 us.
TEST(HESUConfig, DefaultPSDULengthAndTxTime)
{
    const ZD::wlanHESUConfig cfg = heSU();
    EXPECT_EQ(cfg.getPSDULength(), 100.0);
    double txTime, nsym, a;
    bool extra;
    // Returns the PSDU length, which has to agree with getPSDULength, and reports the duration in
    // nanoseconds through txTime.
    EXPECT_EQ(ZD::wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra), 100.0);
    EXPECT_EQ(txTime, 180000.0);
    EXPECT_EQ(nsym, 8.0);
    EXPECT_EQ(a, 1.0);
    EXPECT_TRUE(extra);

    // Extended range costs 8000 ns more with otherwise equal settings, as HE-SIG-A then takes four
    // symbols instead of two. The variants are copies, so the base configuration stays as it was.
    ZD::wlanHESUConfig ext = cfg;
    ext.ExtendedRange = true;
    ZD::wlan::internal::hePLMETxTimePrimative(ext, txTime, nsym, a, extra);
    EXPECT_EQ(txTime, 188000.0);

    ZD::wlanHESUConfig ndp = cfg;
    // The setter takes a row, not a number, hence row({0}). An APEP length of 0 turns the packet
    // into one without a data field.
    ndp.set_APEPLength(row({0}));
    EXPECT_EQ(ndp.getPSDULength(), 0.0);
    EXPECT_EQ(ZD::wlan::internal::hePLMETxTimePrimative(ndp, txTime, nsym, a, extra), 0.0);
    // No data field: the packet extension is 4 us.
    EXPECT_EQ(txTime, 20000.0 + 4000 + 8000 + 4000 + 16000 + 4000);
}

// BCC, APEP 100: B = 822, excess 822 mod 117 = 3, a_init 1, N_SYM 8,
// N_DBPS,last 30, pre-FEC padding 7*117 + 30 - 822 = 27.
TEST(HECodingParameters, BCCUserRecord)
{
    ZD::wlanHESUConfig cfg = heSU();
    cfg.b_init(text("CBW20"), 3.2, text("BCC"), 4, 1, row({0}), row({1}), false, false, 10, text("Direct"), false);
    ZD::wlan::internal::HeCodingParameters r;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    // The 27 padding bits split into 24 for the MAC, which are whole octets and lift the PSDU from
    // 100 to 103, and 3 for the PHY. The last symbol uses 60 of its 234 coded bits, and the rest
    // is post-FEC padding.
    EXPECT_EQ(ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra), 8.0);
    EXPECT_EQ(nsymInit, 8.0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(aInit, 1.0);
    EXPECT_FALSE(extra);
    EXPECT_EQ(r.DataBitsPerSymbol, 117.0);
    EXPECT_EQ(r.DataBitsPerShortSymbol, 30.0);
    EXPECT_EQ(r.DataBitsLastSymbol, 30.0);
    EXPECT_EQ(r.NumMACPadBits, 24.0);
    EXPECT_EQ(r.NumPHYPadBits, 3.0);
    EXPECT_EQ(r.NumPostFECPadBits, 234.0 - 60.0);
    EXPECT_EQ(r.PSDULength, 103.0);
    double sInit, sSTBC, sa, saInit;
    bool sExtra;
    // This variant fills no user record and must still report the same symbol count and a-factor.
    // A change to the padding rules has to reach both.
    EXPECT_EQ(ZD::wlan::internal::b_heCodingParameters(cfg, sInit, sSTBC, sa, saInit, sExtra), 8.0);
    EXPECT_EQ(sa, a);

    // STBC: N_SS halves, symbols come in pairs.
    cfg.STBC = true;
    cfg.NumSpaceTimeStreams = 2;
    // Two space-time streams carry one spatial stream. The 822 bits are counted in pairs of
    // symbols with 2 * 117 = 234 bits, so they need 4 pairs, which is 8 symbols again.
    EXPECT_EQ(ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra), 8.0);
    EXPECT_EQ(mSTBC, 2.0);
    EXPECT_EQ(r.NumSpatialStreams, 1.0);
    EXPECT_EQ(std::fmod(nsymInit, 2.0), 0.0);

    // Zero length: no symbols, a = 4, m_STBC 1 even with STBC.
    cfg.APEPLength = 0;
    EXPECT_EQ(ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra), 0.0);
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(mSTBC, 1.0);
}

TEST(HERateParameters, RatesAndShortSegments)
{
    double nbpscs, nsd, ncbps, ndbps, nss;
    // The return value is the code rate. 234 data subcarriers with 6 bits on two streams make 2808
    // coded bits, and 5/6 of them are 2340.
    EXPECT_EQ(ZD::wlan::internal::heRateDependentParameters(242, 7, 2, false, nbpscs, nsd, ncbps, ndbps, nss),
              5.0 / 6);
    EXPECT_EQ(ncbps, 2808.0);
    EXPECT_EQ(ndbps, 2340.0);
    // DCM sends everything twice, so the 102 data subcarriers of a 106-tone RU count as 51. With 2
    // bits each at rate 1/2 this gives 51 data bits.
    ZD::wlan::internal::heRateDependentParameters(106, 1, 1, true, nbpscs, nsd, ncbps, ndbps, nss);
    EXPECT_EQ(nsd, 51.0);
    EXPECT_EQ(ndbps, 51.0);
    // MCS 14 on 996 tones leaves a quarter of the 980 data subcarriers, as in the EHT DUP mode,
    // with one bit on each.
    ZD::wlan::internal::heRateDependentParameters(996, 14, 1, true, nbpscs, nsd, ncbps, ndbps, nss);
    EXPECT_EQ(nsd, 245.0);
    EXPECT_EQ(nbpscs, 1.0);
    ZD::wlan::internal::heRateDependentParameters(242, 13, 1, false, nbpscs, nsd, ncbps, ndbps, nss);
    EXPECT_EQ(nbpscs, 12.0);
    // The second argument halves the short-segment count from 492 to 246. The third lowers 1992
    // tones to 120 but has no effect on 242 tones, which keep their 60.
    EXPECT_EQ(ZD::wlan::internal::b_heNSDShort(1992, false, false), 492.0);
    EXPECT_EQ(ZD::wlan::internal::b_heNSDShort(1992, true, false), 246.0);
    EXPECT_EQ(ZD::wlan::internal::b_heNSDShort(1992, true, true), 120.0);
    EXPECT_EQ(ZD::wlan::internal::b_heNSDShort(242, false, true), 60.0);
    // 5000 is not the size of an RU. The lookup still answers with a usable count and not with 0.
    EXPECT_EQ(ZD::wlan::internal::heNSDShort(5000, true), 492.0);
}

TEST(HETimingConstants, DurationsAndPacketExtension)
{
    ZD::wlan::internal::HeTimingParameters t;
    struct Case {
        double gi;
        double type;
        double symbol;
        double ltf;
    };
    // A guard interval or LTF type outside the known ones is treated like the longest: 2.0 behaves
    // as 3.2, and type 3 as type 4. Durations are in nanoseconds with the guard included, so a 1x
    // LTF with 0.8 us is 3200 + 800 = 4000.
    const Case cases[] = {{3.2, 4, 16000, 16000}, {2.0, 4, 16000, 16000}, {0.8, 1, 13600, 4000},
                          {1.6, 2, 14400, 8000},  {3.2, 3, 16000, 16000}};
    for (const Case& c : cases) {
        ZD::wlan::internal::heTimingRelatedConstants(c.gi, c.type, t);
        EXPECT_EQ(t.DataSymbolDuration, c.symbol);
        EXPECT_EQ(t.HELTFSymbolDuration, c.ltf);
        EXPECT_EQ(t.PacketExtensionDuration, 0.0);
    }
    // The a-factor takes time off the nominal padding, 4 us for each of the four segments left
    // unused by the data. With 8 us of padding and a = 1, 12 us would have to go, so the result
    // stops at 0. With a = 4 the full 8 us remain.
    ZD::wlan::internal::heTimingRelatedConstants(3.2, 4, 1, 8, 10, t);
    EXPECT_EQ(t.PacketExtensionDuration, 0.0);
    ZD::wlan::internal::heTimingRelatedConstants(3.2, 4, 4, 8, 10, t);
    EXPECT_EQ(t.PacketExtensionDuration, 8000.0);
    ZD::wlan::internal::heTimingRelatedConstants(3.2, 4, 4, 0, 0, t);
    EXPECT_EQ(t.PacketExtensionDuration, 4000.0);
    coder::array<double, 1> paddings;
    paddings.set_size(3);
    // The largest padding stands in the middle, so taking the first or the last entry would fail.
    // It gives 16 - 2 * 4 = 8 us, whereas 8 us of padding would leave nothing.
    paddings[0] = 0;
    paddings[1] = 16;
    paddings[2] = 8;
    ZD::wlan::internal::heTimingRelatedConstants(3.2, 4, 2, paddings, 10, t);
    EXPECT_EQ(t.PacketExtensionDuration, 8000.0);
    // A midamble comes after a full period only if more than one data symbol would follow. At
    // period 10, 11 symbols get none, 12 get the first and 22 the second. Without high Doppler the
    // count is 0 at any length.
    EXPECT_EQ(ZD::wlan::internal::midamblePeriods(true, 10, 11), 0.0);
    EXPECT_EQ(ZD::wlan::internal::midamblePeriods(true, 10, 12), 1.0);
    EXPECT_EQ(ZD::wlan::internal::midamblePeriods(true, 10, 22), 2.0);
    EXPECT_EQ(ZD::wlan::internal::midamblePeriods(true, 20, 42), 2.0);
    EXPECT_EQ(ZD::wlan::internal::midamblePeriods(false, 10, 42), 0.0);
}

TEST(HESamplesPerSymbol, LayoutSumsToTheTxTime)
{
    ZD::wlanHESUConfig cfg = heSU();
    cfg.HighDoppler = true;
    cfg.APEPLength = 300;  // enough symbols for a midamble
    coder::array<double, 2> samples, cp, pe;
    ZD::wlan::internal::HeTimingParameters t;
    const double total = ZD::wlan::internal::hePacketSamplesPerSymbol(cfg, samples, cp, pe, t);
    double txTime, nsym, a;
    bool extra;
    ZD::wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
    // txTime is in nanoseconds and 20 MHz gives 20 samples per microsecond, hence the factors. Two
    // separate calculations have to meet here: the sum over the symbol layout and the duration
    // formula.
    EXPECT_EQ(total, txTime * 20 * 0.001);
    // Guards the premise of the test: with 11 symbols or fewer at period 10 there would be no
    // midamble, and the count below would not cover one.
    EXPECT_GT(nsym, 11.0);
    // L-STF, L-LTF, L-SIG, RL-SIG, 2 HE-SIG-A, HE-STF, 1 HE-LTF, data and one midamble symbol.
    EXPECT_EQ(samples.numel(), 8 + static_cast<int>(nsym) + 1);
    // The L-LTF has one guard interval of double length, 1.6 us, in front of its two symbols.
    EXPECT_EQ(cp[1], 32.0);

    // High Doppler is still on, but without data there is nothing to put a midamble into. The last
    // entry is the HE-LTF of 320 samples with the 80 samples of the packet extension added to it.
    cfg.APEPLength = 0;
    const double ndpTotal = ZD::wlan::internal::hePacketSamplesPerSymbol(cfg, samples, cp, pe, t);
    EXPECT_EQ(samples[samples.numel() - 1], 320.0 + 80.0);
    EXPECT_EQ(pe[pe.numel() - 1], 80.0);
    EXPECT_EQ(ndpTotal, (20000.0 + 4000 + 8000 + 4000 + 16000 + 4000) * 0.02);
}

// Takes either one code for the whole band or one code per 20 MHz. The guard interval is 3.2 us
// and the LTF type 4, the same as in the SU tests, so durations can be compared between the two.
ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), 3.2, 1, 4, 0);
    return cfg;
}

TEST(HEMUConfig, AllocationBecomesRUsUsersAndBandwidth)
{
    struct Case {
        std::initializer_list<double> codes;
        const char* bandwidth;
        int rus;
        int users;
    };
    // The codes 192, 200, 208 and 216 each stand for one RU over 20, 40, 80 and 160 MHz, so a
    // single code can fix the bandwidth. Code 0 fills 20 MHz with nine 26-tone RUs, and two of
    // them make 40 MHz with 18. Three codes fit no bandwidth: no RU is built, and CBW20 is what
    // remains.
    const Case cases[] = {{{192}, "CBW20", 1, 1}, {{200}, "CBW40", 1, 1},     {{208}, "CBW80", 1, 1},
                          {{216}, "CBW160", 1, 1}, {{0}, "CBW20", 9, 9},      {{0, 0}, "CBW40", 18, 18},
                          {{192, 192, 192}, "CBW20", 0, 0}, {{17}, "CBW20", 3, 4}};
    for (const Case& c : cases) {
        const ZD::wlanHEMUConfig cfg = heMU(c.codes);
        EXPECT_EQ(str(cfg.ChannelBandwidth), c.bandwidth);
        EXPECT_EQ(cfg.RU.numel(), c.rus);
        EXPECT_EQ(cfg.User.numel(), c.users);
    }
    const ZD::wlanHEMUConfig cfg = heMU({17});
    // User numbers are 1-based and run on across the RUs. The third RU of code 17 holds users 3
    // and 4, so both have RU number 3, and the padding seed of a user equals its number.
    EXPECT_EQ(values(cfg.RU[2].UserNumbers), (std::vector<double>{3, 4}));
    EXPECT_EQ(values(cfg.UserRUNumbers), (std::vector<double>{1, 2, 3, 3}));
    EXPECT_EQ(cfg.User[3].RUNumber, 3.0);
    EXPECT_EQ(cfg.User[3].PostFECPaddingSeed, 4.0);
    EXPECT_EQ(cfg.RU[2].Size, 106.0);
    // Index is the position among RUs of the same size, not the place in the RU row. The two
    // 52-tone RUs cover the first 106-tone position, which makes this third RU number 2 of its
    // size.
    EXPECT_EQ(cfg.RU[2].Index, 2.0);
}

// Codes that do not fit together build no RU and no user, so nothing
// downstream places an RU at a fractional index.
TEST(HEMUConfig, InconsistentAllocationBuildsNoRU)
{
    // The rows have two or four codes, a number that is accepted elsewhere, so the refusal must
    // come from the codes themselves. A code such as 200 or 208 claims more than its own 20 MHz
    // and cannot stand beside a code 0 that fills a subfield with small RUs.
    for (const auto& codes : {row({0, 200}), row({0, 0, 0, 208}), row({208, 115, 0, 115})}) {
        ZD::wlanHEMUConfig cfg;
        cfg.init(codes, 3.2, 1, 4, 0);
        EXPECT_EQ(cfg.RU.numel(), 0);
        EXPECT_EQ(cfg.User.numel(), 0);
        coder::array<double, 2> psdu;
        cfg.getPSDULength(psdu);
        EXPECT_EQ(psdu.numel(), 0);
    }
}

TEST(HEMUConfig, OnlyRUsWithoutAnyActiveUserDropOut)
{
    ZD::wlanHEMUConfig cfg = heMU({17});  // 52, 52 and a 106-tone RU with two users
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs;
    // STA-ID 2046 marks the RU as unassigned. User 0 is alone in the first RU, so that RU leaves
    // the summary, while the return value still counts all four users.
    cfg.User[0].set_STAID(2046);
    EXPECT_EQ(cfg.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs), 4.0);
    EXPECT_EQ(numRUs, 2.0);
    EXPECT_EQ(values(numbers), (std::vector<double>{2, 3}));
    // A user without data in the MU-MIMO RU leaves its partner on the air.
    cfg.User[3].set_APEPLength(0);
    cfg.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    EXPECT_EQ(values(numbers), (std::vector<double>{2, 3}));
    // The count for the 106-tone RU stays 2 although one of its users has no data: the summary
    // drops whole RUs and not single users. The silent user shows up in the PSDU lengths instead,
    // where its entry is 0.
    EXPECT_EQ(values(users), (std::vector<double>{1, 2}));
    coder::array<double, 2> psdu;
    cfg.getPSDULength(psdu);
    EXPECT_EQ(psdu[0], 0.0);
    EXPECT_EQ(psdu[3], 0.0);
    EXPECT_GT(psdu[2], 0.0);
    // With its second user silent as well, RU 3 has nobody left to send to and drops out, leaving
    // RU 2 alone.
    cfg.User[2].set_APEPLength(0);
    cfg.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    EXPECT_EQ(values(numbers), (std::vector<double>{2}));
}

TEST(HEMUConfig, InactiveUserDoesNotSteerTheSymbolCount)
{
    ZD::wlanHEMUConfig cfg = heMU({0, 0});
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double base = ZD::wlan::internal::d_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra);
    // At 5000 octets this user would need by far the most symbols. While it has STA-ID 2046 the
    // count must not move, and giving it an ordinary STA-ID then raises the count, which shows
    // that the length did matter.
    cfg.User[5].set_APEPLength(5000);
    cfg.User[5].set_STAID(2046);
    EXPECT_EQ(ZD::wlan::internal::d_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra), base);
    cfg.User[5].set_STAID(5);
    EXPECT_GT(ZD::wlan::internal::d_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra), base);
}

TEST(HEMUConfig, UserWithoutAnRUIsNotReadPastTheRURow)
{
    ZD::wlanHEMUConfig cfg = heMU({192});
    coder::array<ZD::wlanHEMUUser, 2> users = cfg.User;
    // Only one RU exists, so 7 lies outside the row. A user whose RU cannot be found gets a PSDU
    // length of 0, and the entry is kept so that lengths and users still line up.
    users[0].RUNumber = 7;  // no such RU
    cfg.set_User(users);
    coder::array<double, 2> psdu;
    cfg.getPSDULength(psdu);
    EXPECT_EQ(values(psdu), std::vector<double>{0});
}

// One 242-tone RU: SIG-B at MCS 0 carries 18 common bits and one user field
// (21 + 10 bits): 49 bits, 2 symbols of 26 bits. TXTIME at MCS 0, 100 octets,
// LDPC is that of the HE SU default (8 symbols) plus the 2 SIG-B symbols.
TEST(HEMUConfig, TxTimeAddsTheSIGBSymbols)
{
    ZD::wlanHEMUConfig cfg = heMU({192});
    // With compression off, the common bits are part of the SIG-B length. Note the unit of txTime
    // below: this method reports microseconds, while hePLMETxTimePrimative reports nanoseconds.
    cfg.SIGBCompression = false;
    coder::array<double, 2> psdu;
    double txTime;
    EXPECT_EQ(cfg.validateConfig(psdu, txTime), 8.0);
    EXPECT_EQ(values(psdu), std::vector<double>{100});
    EXPECT_EQ(txTime, 180.0 + 8.0);
}

TEST(HEMUConfig, TemplateSummary)
{
    ZD::b_wlanHEMUConfig t;
    t.init();
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs;
    EXPECT_EQ(t.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs), 8.0);
    EXPECT_EQ(values(sizes), (std::vector<double>{26, 26, 26, 26, 26, 26, 26, 52}));
    // The 52-tone RU has index 4 because the seven 26-tone RUs take up the room of the first three
    // 52-tone positions. Indices count within one size, so 4 appearing twice is no clash.
    EXPECT_EQ(values(indices), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 4}));
    EXPECT_EQ(str(t.ChannelBandwidth), "CBW20");
    coder::array<double, 2> psdu;
    double txTime;
    const double nsym = t.validateConfig(psdu, txTime);
    EXPECT_GT(nsym, 0.0);
    EXPECT_EQ(psdu.numel(), 8);
}

TEST(HEMUConfig, CopiesAreDeep)
{
    ZD::wlanHEMUConfig a = heMU({17});
    ZD::wlanHEMUConfig b;
    b = a;
    // Writes go to arrays nested inside the RU and user rows, since a copy that shared its inner
    // storage would pass a check of the outer rows alone.
    b.RU[2].UserNumbers[0] = 9;
    ZD::config::assign(b.User[1].ChannelCoding, "BCC");
    EXPECT_EQ(a.RU[2].UserNumbers[0], 3.0);
    EXPECT_EQ(str(a.User[1].ChannelCoding), "LDPC");
    EXPECT_EQ(b.RU.numel(), 3);
    EXPECT_EQ(b.User.numel(), 4);
}

TEST(HESIGBCoding, ContentChannelsAndSymbols)
{
    double nbpscs, ncbps, nsd, ndbps, nss;
    // With the second argument set, 26 subcarriers carry 6 bits each, which makes 156 coded bits
    // and, at rate 2/3, 104 data bits.
    EXPECT_EQ(ZD::wlan::internal::heSIGBRateTable(5, true, nbpscs, ncbps, nsd, ndbps, nss), 2.0 / 3);
    EXPECT_EQ(ncbps, 156.0);
    EXPECT_EQ(ndbps, 104.0);
    // SIG-B rates end at MCS 5, and a higher value gets the figures of the last one.
    ZD::wlan::internal::heSIGBRateTable(7, true, nbpscs, ncbps, nsd, ndbps, nss);
    EXPECT_EQ(ndbps, 104.0);
    double length, symbols, channels, subfields, crc, tail, centre;
    // At 80 MHz a content channel carries two 8-bit RU subfields, one bit for the centre 26-tone
    // RU, 4 CRC bits and 6 tail bits, 27 in all. That is one more than a symbol holds, so two
    // symbols are needed, or 2 * 80 * 4 = 640 samples at this bandwidth.
    EXPECT_EQ(ZD::wlan::internal::heSIGBCommonFieldInfo(80, 26, length, symbols, channels, subfields, crc, tail,
                                                        centre),
              27.0);
    EXPECT_EQ(symbols, 2.0);
    EXPECT_EQ(length, 640.0);

    ZD::wlanHEMUConfig cfg = heMU({96 + 4 * 3 + 0});  // two 106-tone RUs with 4 and 1 users
    cfg.SIGBCompression = false;
    coder::array<double, 2> perCC, cc1, cc2;
    bool centre26[2];
    bool dcm, compression;
    double numCC, nsigb;
    ZD::wlan::internal::heSIGBCodingInfo(&cfg, perCC, cc1, cc2, centre26, nbpscs, ncbps, nsd, ndbps, nss, dcm,
                                         compression, numCC, nsigb);
    // 18 + 5 * 21 + 3 * 10 = 153 bits over 26: 6 symbols.
    EXPECT_EQ(values(cc1), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(nsigb, 6.0);
    EXPECT_FALSE(compression);

    // At 40 MHz the two subfields go to different channels, so each has one user. The symbol count
    // follows from the bits of one channel and not from the sum of both.
    cfg = heMU({192, 192});
    ZD::wlan::internal::heSIGBCodingInfo(&cfg, perCC, cc1, cc2, centre26, nbpscs, ncbps, nsd, ndbps, nss, dcm,
                                         compression, numCC, nsigb);
    EXPECT_EQ(values(cc1), std::vector<double>{1});
    EXPECT_EQ(values(cc2), std::vector<double>{2});
    EXPECT_EQ(nsigb, 2.0);  // 49 bits
}

TEST(HESIGBCoding, UsersPerChannelAcrossSubfields)
{
    // 80 MHz: subfields with 1, 2, 0 and 1 users, centre 26-tone RU signalled.
    const bool centre[2] = {true, true};
    coder::array<double, 2> cc1, cc2;
    // Subfields alternate between the channels: 1 and 3 go to the first, 2 and 4 to the second.
    // Code 96 brings users 2 and 3, code 113 none, and 192 user 4. The centre user is numbered
    // after all the others, so it is 5, and it closes the first channel.
    ZD::wlan::internal::heSIGBUsersPerChannel(80, 0, row({192, 96, 113, 192}), centre, cc1, cc2);
    EXPECT_EQ(values(cc1), (std::vector<double>{1, 5}));
    EXPECT_EQ(values(cc2), (std::vector<double>{2, 3, 4}));
    // 160 MHz, eight single-user subfields: the two centre users close each channel.
    ZD::wlan::internal::heSIGBUsersPerChannel(160, 0, row({192, 192, 192, 192, 192, 192, 192, 192}), centre, cc1,
                                              cc2);
    EXPECT_EQ(cc1[cc1.numel() - 1], 9.0);
    EXPECT_EQ(cc2[cc2.numel() - 1], 10.0);
    // With only the upper centre RU in use, its user still belongs to the second channel but takes
    // number 9, because no lower centre user comes before it.
    const bool upperOnly[2] = {false, true};
    ZD::wlan::internal::heSIGBUsersPerChannel(160, 0, row({192, 192, 192, 192, 192, 192, 192, 192}), upperOnly, cc1,
                                              cc2);
    EXPECT_EQ(cc2[cc2.numel() - 1], 9.0);
    // Compressed 80 MHz MU-MIMO with 5 users: [1 2 3] and [4 5].
    const bool none[2] = {false, false};
    // Under compression users are dealt out by count and not by subfield. The first channel takes
    // the larger half, so five users split into three and two.
    ZD::wlan::internal::heSIGBUsersPerChannel(80, 1, row({212}), none, cc1, cc2);
    EXPECT_EQ(values(cc1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values(cc2), (std::vector<double>{4, 5}));
}

}  // namespace

namespace {

// The receiver's template is allocation code 1 held as constants: the
// transmitter built from code 1 must describe the same PPDU.
TEST(HEMUConfig, TemplateAndTransmitterAgreeOnCodeOne)
{
    ZD::b_wlanHEMUConfig t;
    t.init();
    ZD::wlanHEMUConfig tx;
    tx.init(row({1}), 3.2, 1, 4, 0);
    coder::array<double, 2> i1, s1, u1, st1, b1, n1, i2, s2, u2, st2, b2, n2;
    double r1, r2;
    // The summaries are compared field by field, as a difference in RU order or index alone would
    // make the receiver look for a user on the wrong tones.
    EXPECT_EQ(t.ruInfo(i1, s1, u1, st1, b1, n1, r1), tx.ruInfo(i2, s2, u2, st2, b2, n2, r2));
    EXPECT_EQ(values(i1), values(i2));
    EXPECT_EQ(values(s1), values(s2));
    EXPECT_EQ(values(u1), values(u2));
    EXPECT_EQ(r1, r2);

    double a1, a2, x1, x2, m1, m2, ai1, ai2;
    bool e1, e2;
    coder::array<ZD::wlan::internal::HeCodingParameters, 1> rec1, rec2;
    // Template and transmitter each have two coding functions, one that fills a record per user
    // and one that returns totals only. All four have to give the same symbol count, or the two
    // sides would disagree on where the data field ends.
    const double nsym1 = ZD::wlan::internal::e_heCodingParameters(&t, rec1, x1, m1, a1, ai1, e1);
    const double nsym2 = ZD::wlan::internal::c_heCodingParameters(&tx, rec2, x2, m2, a2, ai2, e2);
    EXPECT_EQ(nsym1, nsym2);
    EXPECT_EQ(a1, a2);
    ASSERT_EQ(rec1.numel(), rec2.numel());
    for (int u = 0; u < rec1.numel(); ++u) EXPECT_EQ(rec1[u].PSDULength, rec2[u].PSDULength);
    EXPECT_EQ(ZD::wlan::internal::f_heCodingParameters(t, x1, m1, a1, ai1, e1), nsym1);
    EXPECT_EQ(ZD::wlan::internal::d_heCodingParameters(tx, x2, m2, a2, ai2, e2), nsym2);

    coder::array<double, 2> p1, p2;
    double t1, t2;
    EXPECT_EQ(t.validateConfig(p1, t1), tx.validateConfig(p2, t2));
    EXPECT_EQ(values(p1), values(p2));
    EXPECT_EQ(t1, t2);
}

}  // namespace
