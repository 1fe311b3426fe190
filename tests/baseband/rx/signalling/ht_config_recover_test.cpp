// HT configuration from HT-SIG bits laid out as the standard's HT-SIG1/2.
// Refused: more than four space-time plus extension streams, STBC above the
// spatial streams or 3, MCS 32 (duplicate, one stream) outside 40 MHz, and the
// MCSs of unequal modulation.
#include "baseband/rx/signalling/ht_sig_recover.h"

#include <gtest/gtest.h>

namespace {

struct HTSigFields {
    int mcs = 0;
    int cbw40 = 0;
    int length = 0;
    int smoothing = 0;
    int aggregation = 0;
    int stbc = 0;
    int ldpc = 0;
    int shortGI = 0;
    int extension = 0;
};

// HT-SIG1: MCS 0-6, CBW 7, length 8-23; HT-SIG2: smoothing 24, not sounding 25,
// reserved 26, aggregation 27, STBC 28-29, FEC 30, short GI 31, ESS 32-33.
void layout(const HTSigFields& f, signed char bits[48])
{
    for (int i = 0; i < 48; ++i) bits[i] = 0;
    for (int k = 0; k < 7; ++k) bits[k] = (f.mcs >> k) & 1;
    bits[7] = static_cast<signed char>(f.cbw40);
    for (int k = 0; k < 16; ++k) bits[8 + k] = (f.length >> k) & 1;
    bits[24] = static_cast<signed char>(f.smoothing);
    bits[25] = 1;
    bits[26] = 1;
    bits[27] = static_cast<signed char>(f.aggregation);
    bits[28] = f.stbc & 1;
    bits[29] = (f.stbc >> 1) & 1;
    bits[30] = static_cast<signed char>(f.ldpc);
    bits[31] = static_cast<signed char>(f.shortGI);
    bits[32] = f.extension & 1;
    bits[33] = (f.extension >> 1) & 1;
}

std::string str(const coder::array<char, 2>& t) { return std::string(t.data(), static_cast<std::size_t>(t.numel())); }

TEST(HTConfigRecover, AcceptedAndRefusedStreamCounts)
{
    const struct {
        int mcs, extension, stbc, cbw40;
        bool refused;
        double sts, antennas;
    } cases[] = {
        {31, 0, 0, 0, false, 4, 4}, {31, 1, 0, 0, true, 0, 0},  {23, 1, 0, 0, false, 3, 4},
        {32, 0, 0, 0, true, 0, 0},  {32, 0, 0, 1, false, 1, 1}, {32, 0, 1, 1, false, 2, 2},
        {33, 0, 0, 1, true, 0, 0},  {76, 0, 0, 0, true, 0, 0},  {7, 0, 1, 0, false, 2, 2},
        {7, 0, 2, 0, true, 0, 0},   {15, 0, 2, 0, false, 4, 4}, {15, 1, 2, 0, true, 0, 0},
        {8, 0, 1, 0, false, 3, 3},  {0, 0, 3, 0, true, 0, 0},   {24, 0, 1, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        HTSigFields f;
        f.mcs = c.mcs;
        f.extension = c.extension;
        f.stbc = c.stbc;
        f.cbw40 = c.cbw40;
        f.length = 1000;
        signed char bits[48];
        layout(f, bits);
        ZD::b_wlanHTConfig cfg;
        EXPECT_EQ(helperHTConfigRecovery(bits, cfg), c.refused) << c.mcs << " " << c.extension << " " << c.stbc;
        if (c.refused) continue;
        EXPECT_EQ(cfg.MCS, c.mcs);
        EXPECT_EQ(cfg.NumSpaceTimeStreams, c.sts);
        EXPECT_EQ(cfg.NumTransmitAntennas, c.antennas);
        EXPECT_EQ(cfg.NumExtensionStreams, c.extension);
        EXPECT_EQ(cfg.PSDULength, 1000.0);
    }
}

TEST(HTConfigRecover, FlagsAndTexts)
{
    HTSigFields f;
    f.mcs = 12;
    f.cbw40 = 1;
    f.length = 65535;
    f.smoothing = 1;
    f.aggregation = 1;
    f.ldpc = 1;
    f.shortGI = 1;
    signed char bits[48];
    layout(f, bits);
    ZD::b_wlanHTConfig cfg;
    ASSERT_FALSE(helperHTConfigRecovery(bits, cfg));
    EXPECT_EQ(std::string(cfg.ChannelBandwidth.data(), 5), "CBW40");
    EXPECT_EQ(str(cfg.ChannelCoding), "LDPC");
    EXPECT_EQ(str(cfg.GuardInterval), "Short");
    EXPECT_EQ(str(cfg.SpatialMapping), "Hadamard");
    EXPECT_TRUE(cfg.AggregatedMPDU);
    EXPECT_TRUE(cfg.RecommendSmoothing);
    EXPECT_EQ(cfg.PSDULength, 65535.0);
    EXPECT_EQ(cfg.NumSpaceTimeStreams, 2.0);
}

}  // namespace
