// VHT configuration from L-SIG and VHT-SIG-A bits laid out as the standard's
// fields (L-SIG LENGTH bits 5-16; VHT-SIG-A1/A2 of the VHT PHY clause).
#include "baseband/rx/signalling/vht_sig_a_recover.h"
#include "baseband/rx/signalling/vht_sig_b_recover.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SigA {
    int bw = 0;  // 0 20, 1 40, 2 80, 3 160 MHz
    int stbc = 0;
    int groupID = 0;
    int sts[4] = {0, 0, 0, 0};  // SU: streams - 1 in sts[0]; MU: per position
    int paid = 0;
    int shortGI = 0;
    int disambiguation = 0;
    int coding[4] = {0, 0, 0, 0};
    int ldpcExtra = 0;
    int mcs = 0;  // SU only
    int beamformed = 0;
};

void put(coder::array<signed char, 1>& bits, int first, int count, int value)
{
    for (int k = 0; k < count; ++k) bits[first + k] = static_cast<signed char>((value >> k) & 1);
}

coder::array<signed char, 1> sigA(const SigA& f)
{
    coder::array<signed char, 1> b;
    b.set_size(48);
    for (signed char& v : b) v = 0;
    put(b, 0, 2, f.bw);
    b[2] = 1;
    b[3] = static_cast<signed char>(f.stbc);
    put(b, 4, 6, f.groupID);
    const bool su = f.groupID == 0 || f.groupID == 63;
    put(b, 10, 3, f.sts[0]);
    if (su) {
        put(b, 13, 9, f.paid);
    } else {
        put(b, 13, 3, f.sts[1]);
        put(b, 16, 3, f.sts[2]);
        put(b, 19, 3, f.sts[3]);
    }
    b[23] = 1;
    b[24] = static_cast<signed char>(f.shortGI);
    b[25] = static_cast<signed char>(f.disambiguation);
    b[26] = static_cast<signed char>(f.coding[0]);
    b[27] = static_cast<signed char>(f.ldpcExtra);
    if (su) {
        put(b, 28, 4, f.mcs);
    } else {
        b[28] = static_cast<signed char>(f.coding[1]);
        b[29] = static_cast<signed char>(f.coding[2]);
        b[30] = static_cast<signed char>(f.coding[3]);
    }
    b[32] = static_cast<signed char>(f.beamformed);
    b[33] = 1;
    return b;
}

coder::array<signed char, 1> lsig(int length)
{
    coder::array<signed char, 1> b;
    b.set_size(24);
    for (signed char& v : b) v = 0;
    b[0] = 1, b[1] = 1, b[3] = 1;
    put(b, 5, 12, length);
    return b;
}

std::string str(const coder::array<char, 2>& t) { return std::string(t.data(), static_cast<std::size_t>(t.numel())); }

TEST(VHTConfigRecover, SingleUserEightyMegahertz)
{
    SigA f;
    f.bw = 2;
    f.mcs = 4;
    f.paid = 275;
    ZD::b_wlanVHTConfig cfg;
    double txTime = 0.0;
    EXPECT_EQ(helperVHTConfigRecover(lsig(48), sigA(f), cfg, txTime), 12.0);
    EXPECT_EQ(txTime, 88.0);
    EXPECT_EQ(ZD::wlan::internal::vhtDataBitsPerSymbol(4, 234, 1), 702.0);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
    EXPECT_EQ(cfg.NumSpaceTimeStreams[0], 1.0);
    EXPECT_EQ(cfg.MCS[0], 4.0);
    EXPECT_EQ(cfg.APEPLength[0], 1050.0);  // floor((702 x 12 - 6 - 16) / 8)
    EXPECT_EQ(cfg.PartialAID, 275.0);
    EXPECT_EQ(str(cfg.GuardInterval), "Long");
    EXPECT_EQ(str(cfg.ChannelCoding[0].f1), "BCC");
}

TEST(VHTConfigRecover, ShortGuardIntervalDisambiguation)
{
    // LENGTH 39: TXTIME 76 us, nine 4 us symbols after the preamble, which hold
    // ten 3.6 us symbols (disambiguation 0) or nine and a remainder (1).
    // LENGTH 48: twelve, which hold 13 short symbols or 12.
    const struct {
        int length, disambiguation;
        double nsym;
    } cases[] = {{39, 0, 10}, {39, 1, 9}, {48, 0, 13}, {48, 1, 12}};
    for (const auto& c : cases) {
        SigA f;
        f.bw = 2;
        f.mcs = 4;
        f.shortGI = 1;
        f.disambiguation = c.disambiguation;
        ZD::b_wlanVHTConfig cfg;
        double txTime = 0.0;
        EXPECT_EQ(helperVHTConfigRecover(lsig(c.length), sigA(f), cfg, txTime), c.nsym) << c.length;
        EXPECT_EQ(str(cfg.GuardInterval), "Short");
    }
}

TEST(VHTConfigRecover, UndecodableContentIsRefused)
{
    const struct {
        int length, bw, stsMinusOne, mcs;
        const char* why;
    } cases[] = {
        {49, 2, 0, 4, "LENGTH not a multiple of 3"},
        {48, 2, 0, 10, "MCS 10"},
        {48, 0, 0, 9, "MCS 9 at 20 MHz, one stream"},
        {48, 2, 2, 6, "MCS 6 at 80 MHz, three streams"},
        {48, 2, 5, 9, "MCS 9 at 80 MHz, six streams"},
        {48, 3, 2, 9, "MCS 9 at 160 MHz, three streams"},
    };
    for (const auto& c : cases) {
        SigA f;
        f.bw = c.bw;
        f.sts[0] = c.stsMinusOne;
        f.mcs = c.mcs;
        ZD::b_wlanVHTConfig cfg;
        double txTime = 0.0;
        EXPECT_EQ(helperVHTConfigRecover(lsig(c.length), sigA(f), cfg, txTime), 0.0) << c.why;
        coder::array<signed char, 1> none;
        signed char crc[8];
        double sigbLength = 0.0;
        bool failed = false;
        b_helperVHTConfigRecover(lsig(c.length), sigA(f), none, 1.0, cfg, crc, txTime, sigbLength, failed);
        EXPECT_TRUE(failed) << c.why;
    }
    // The same MCS where the standard lists it: 20 MHz MCS 9 with three streams.
    SigA f;
    f.sts[0] = 2;
    f.mcs = 9;
    ZD::b_wlanVHTConfig cfg;
    double txTime = 0.0;
    EXPECT_GT(helperVHTConfigRecover(lsig(300), sigA(f), cfg, txTime), 0.0);
}

TEST(VHTConfigRecover, MultiUserStreamsAndGroups)
{
    SigA f;
    f.groupID = 5;
    f.bw = 1;
    f.sts[0] = 4, f.sts[1] = 4, f.sts[2] = 1;
    ZD::b_wlanVHTConfig cfg;
    double txTime = 0.0;
    EXPECT_EQ(helperVHTConfigRecover(lsig(600), sigA(f), cfg, txTime), 0.0);  // nine streams
    f.sts[2] = 0;
    f.coding[1] = 1;
    EXPECT_GT(helperVHTConfigRecover(lsig(600), sigA(f), cfg, txTime), 0.0);
    EXPECT_EQ(cfg.NumUsers, 2.0);
    EXPECT_EQ(cfg.UserPositions[1], 1.0);
    EXPECT_EQ(cfg.NumSpaceTimeStreams[1], 4.0);
    EXPECT_EQ(str(cfg.ChannelCoding[1].f1), "LDPC");
    // Group 63 is a single user.
    SigA g;
    g.groupID = 63;
    g.mcs = 1;
    EXPECT_GT(helperVHTConfigRecover(lsig(600), sigA(g), cfg, txTime), 0.0);
    EXPECT_EQ(cfg.NumUsers, 1.0);
}

TEST(VHTConfigRecover, VHTSIGBLengthAgainstTheLSIGDuration)
{
    // 20 MHz multi-user VHT-SIG-B: length bits 0-15, MCS 16-19, tail.
    coder::array<signed char, 1> sigb;
    sigb.set_size(26);
    for (signed char& v : sigb) v = 0;
    for (int i = 0; i < 16; ++i) sigb[i] = 1;
    sigb[16] = 1, sigb[18] = 1;  // MCS 5
    coder::array<char, 2> cbw;
    cbw.set_size(1, 5);
    for (int i = 0; i < 5; ++i) cbw[i] = "CBW20"[i];
    signed char crc[8];
    double mcs = 0.0;
    EXPECT_EQ(helperInterpretSIGB(sigb, cbw, false, crc, mcs), 65535.0 * 4.0);
    EXPECT_EQ(mcs, 5.0);
    // Single user: 17 length bits, bits 0-15 set and bit 16 (first MCS bit) set.
    EXPECT_EQ(helperInterpretSIGB(sigb, cbw, true, crc, mcs), 131071.0 * 4.0);
    EXPECT_EQ(mcs, 0.0);

    // Multi-user user 1 of two at 20 MHz: a short VHT-SIG-B length fits, a long one not.
    SigA f;
    f.groupID = 2;
    f.sts[0] = 1, f.sts[1] = 1;
    coder::array<signed char, 1> shortB;
    shortB.set_size(26);
    for (signed char& v : shortB) v = 0;
    shortB[3] = 1;  // 8 words = 32 octets, MCS 0
    ZD::b_wlanVHTConfig cfg;
    double txTime = 0.0, sigbLength = 0.0;
    bool failed = true;
    EXPECT_GT(b_helperVHTConfigRecover(lsig(300), sigA(f), shortB, 1.0, cfg, crc, txTime, sigbLength, failed), 0.0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sigbLength, 32.0);
    EXPECT_EQ(cfg.NumUsers, 1.0);
    EXPECT_GT(b_helperVHTConfigRecover(lsig(300), sigA(f), sigb, 1.0, cfg, crc, txTime, sigbLength, failed), 0.0);
    EXPECT_TRUE(failed);  // MCS 5 field is fine, 262140 octets exceed 50000
}

}  // namespace
