#include "baseband/config/formats/recovery_config_he.h"
#include "../config_test_util.h"
#include "tests/baseband/support/allocation_count.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace zdtest;

namespace {

// HE-SIG-A bits from named fields (least significant bit first).
coder::array<signed char, 1> sigA(const std::map<std::pair<int, int>, int>& fields)
{
    coder::array<signed char, 1> bits;
    bits.set_size(52);
    for (int i = 0; i < 52; ++i) bits[i] = 0;
    for (const auto& [range, value] : fields) {
        for (int i = range.first; i <= range.second; ++i) bits[i] = static_cast<signed char>((value >> (i - range.first)) & 1);
    }
    return bits;
}

ZD::wlanHERecoveryConfig suReceiver(double lsigLength)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.init(text("CBW20"), lsigLength);
    return cfg;
}

TEST(HERecoveryConfig, InitsAndCompletingSetters)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.init();
    EXPECT_EQ(str(cfg.PacketFormat), "HE-SU");
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW20");
    EXPECT_EQ(str(cfg.ChannelCoding), "Unknown");
    EXPECT_EQ(str(cfg.PreamblePuncturing), "Unknown");
    EXPECT_EQ(cfg.LSIGLength, 1000.0);
    EXPECT_EQ(cfg.MCS, -1.0);
    EXPECT_EQ(values(cfg.AllocationIndex), std::vector<double>{-1});
    cfg.b_init(text("cbw8"), 500);
    EXPECT_EQ(str(cfg.PacketFormat), "HE-MU");
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
    EXPECT_EQ(cfg.LSIGLength, 500.0);
    cfg.init(text("CBW"), 500);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW");
    coder::array<char, 2> t = text("he-m");
    cfg.set_PacketFormat(t);
    EXPECT_EQ(str(cfg.PacketFormat), "HE-MU");
    t = text("HE-EXT-SU");
    cfg.set_PacketFormat(t);
    EXPECT_EQ(str(cfg.PacketFormat), "     ");
    cfg.set_PacketFormat();
    EXPECT_EQ(str(cfg.PacketFormat), "HE-EXT-SU");
    t = text("Mode");
    cfg.set_PreamblePuncturing(t);
    EXPECT_EQ(str(cfg.PreamblePuncturing), "Mode");
    t = text("n");
    cfg.set_PreamblePuncturing(t);
    EXPECT_EQ(str(cfg.PreamblePuncturing), "None");
}

// The HE SU default (180 us) carries L-SIG LENGTH 115.
TEST(HERecoveryConfig, SUSIGAFieldsAndAcceptance)
{
    ZD::wlanHERecoveryConfig cfg = suReceiver(115);
    // Format 1, MCS 0, GI+LTF 3 (3.2 us, 4x), one stream, LDPC, padding factor 1.
    const std::map<std::pair<int, int>, int> base = {{{0, 0}, 1},   {{1, 1}, 1},   {{21, 22}, 3}, {{26, 32}, 127},
                                                     {{33, 33}, 1}, {{34, 34}, 1}, {{37, 38}, 1}};
    EXPECT_FALSE(cfg.interpretHESIGABits(sigA(base)));
    EXPECT_EQ(cfg.MCS, 0.0);
    EXPECT_EQ(cfg.GuardInterval, 3.2);
    EXPECT_EQ(cfg.HELTFType, 4.0);
    EXPECT_EQ(cfg.NumSpaceTimeStreams, 1.0);
    EXPECT_EQ(cfg.NumHELTFSymbols, 1.0);
    EXPECT_EQ(str(cfg.ChannelCoding), "LDPC");
    EXPECT_EQ(cfg.RUSize, 242.0);
    EXPECT_EQ(cfg.TXOPDuration, 127.0);
    EXPECT_EQ(cfg.PreHESpatialMapping, 0.0);
    double txTime, pe;
    EXPECT_EQ(cfg.validateConfig(txTime, pe), 8.0);

    struct Rejected {
        const char* why;
        std::map<std::pair<int, int>, int> change;
    };
    const Rejected rejected[] = {
        {"MCS 12", {{{3, 6}, 12}}},
        {"DCM with MCS 2", {{{3, 6}, 2}, {{7, 7}, 1}}},
        {"BCC with MCS 10", {{{3, 6}, 10}, {{33, 33}, 0}}},
        {"STBC with one stream", {{{35, 35}, 1}}},
    };
    for (const Rejected& r : rejected) {
        ZD::wlanHERecoveryConfig fresh = suReceiver(115);
        std::map<std::pair<int, int>, int> fields = base;
        for (const auto& [k, v] : r.change) fields[k] = v;
        fields[{2, 2}] = 1;  // read before the failing field
        EXPECT_TRUE(fresh.interpretHESIGABits(sigA(fields))) << r.why;
        EXPECT_EQ(fresh.MCS, -1.0) << r.why;
        EXPECT_EQ(fresh.UplinkIndication, -1.0) << r.why;
        EXPECT_EQ(str(fresh.ChannelCoding), "Unknown") << r.why;
    }
    // LDPC with MCS 10 is fine (the L-SIG length is recomputed for it).
    std::map<std::pair<int, int>, int> mcs10 = base;
    mcs10[{3, 6}] = 10;
    ZD::wlanHERecoveryConfig ok = suReceiver(115);
    EXPECT_FALSE(ok.interpretHESIGABits(sigA(mcs10)));
    // Format bit 0 clear: nothing changes.
    std::map<std::pair<int, int>, int> noFormat = base;
    noFormat[{0, 0}] = 0;
    ZD::wlanHERecoveryConfig untouched = suReceiver(115);
    EXPECT_TRUE(untouched.interpretHESIGABits(sigA(noFormat)));
    EXPECT_EQ(untouched.GuardInterval, -1.0);
    // An L-SIG length too short for the preamble leaves a negative symbol count.
    ZD::wlanHERecoveryConfig tooShort = suReceiver(1);
    EXPECT_TRUE(tooShort.interpretHESIGABits(sigA(base)));
    EXPECT_EQ(tooShort.MCS, -1.0);
}

TEST(HERecoveryConfig, SUSIGASpecialValues)
{
    // GI+LTF 3 with DCM and STBC both set: 0.8 us, 4x, DCM and STBC cleared.
    std::map<std::pair<int, int>, int> f = {{{0, 0}, 1}, {{7, 7}, 1}, {{35, 35}, 1}, {{21, 22}, 3}, {{33, 33}, 1}};
    ZD::wlanHERecoveryConfig cfg = suReceiver(115);
    ASSERT_FALSE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), cfg));
    EXPECT_EQ(cfg.GuardInterval, 0.8);
    EXPECT_EQ(cfg.DCM, 0.0);
    EXPECT_EQ(cfg.STBC, 0.0);
    // Doppler with 4 streams and midamble period 20.
    f = {{{0, 0}, 1}, {{23, 25}, 7}, {{41, 41}, 1}};
    cfg = suReceiver(115);
    ASSERT_FALSE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), cfg));
    EXPECT_EQ(cfg.NumSpaceTimeStreams, 4.0);
    EXPECT_EQ(cfg.NumHELTFSymbols, 4.0);
    EXPECT_EQ(cfg.MidamblePeriodicity, 20.0);
    // Extended range: upper 106-tone RU; bandwidth values 2 and 3 are reserved.
    cfg = suReceiver(115);
    cfg.set_PacketFormat();
    f = {{{0, 0}, 1}, {{19, 20}, 1}};
    ASSERT_FALSE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), cfg));
    EXPECT_EQ(cfg.RUSize, 106.0);
    EXPECT_EQ(cfg.RUIndex, 2.0);
    f[{19, 20}] = 2;
    EXPECT_TRUE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), cfg));
    // Refused bits leave the configuration as it was, also the fields read
    // before the refused one: three streams in an extended-range PPDU.
    ZD::wlanHERecoveryConfig refused = suReceiver(115);
    refused.set_PacketFormat();
    f = {{{0, 0}, 1}, {{2, 2}, 1}, {{3, 6}, 2}, {{8, 13}, 5}, {{23, 25}, 2}};
    EXPECT_TRUE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), refused));
    EXPECT_EQ(refused.UplinkIndication, -1.0);
    EXPECT_EQ(refused.MCS, -1.0);
    EXPECT_EQ(refused.BSSColor, -1.0);
    EXPECT_EQ(refused.NumSpaceTimeStreams, -1.0);
    EXPECT_EQ(str(refused.PacketFormat), "HE-EXT-SU");
    // Two streams are accepted.
    f[{23, 25}] = 1;
    EXPECT_FALSE(ZD::wlan::internal::interpretHESUSIGABits(sigA(f), refused));
    EXPECT_EQ(refused.NumSpaceTimeStreams, 2.0);
    EXPECT_EQ(refused.BSSColor, 5.0);
}

TEST(HERecoveryConfig, MUSIGAFields)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.b_init(text("CBW80"), 500);
    // Compressed SIG-B at 80 MHz with 6 users.
    std::map<std::pair<int, int>, int> f = {{{15, 17}, 2}, {{18, 21}, 5}, {{22, 22}, 1}};
    ASSERT_FALSE(ZD::wlan::internal::interpretHEMUSIGABits(sigA(f), cfg));
    EXPECT_EQ(values(cfg.AllocationIndex), std::vector<double>{213});
    EXPECT_EQ(values(cfg.NumUsersPerContentChannel), (std::vector<double>{3, 3}));
    EXPECT_EQ(str(cfg.PreamblePuncturing), "None");
    // Bandwidth value 6: 160 MHz, Mode-3, eight unknown allocation codes.
    f = {{{15, 17}, 6}};
    ASSERT_FALSE(ZD::wlan::internal::interpretHEMUSIGABits(sigA(f), cfg));
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW160");
    EXPECT_EQ(str(cfg.PreamblePuncturing), "Mode-3");
    EXPECT_EQ(cfg.AllocationIndex.numel(), 8);
    // Reserved values.
    for (const auto& bad : {std::map<std::pair<int, int>, int>{{{1, 3}, 6}},
                            std::map<std::pair<int, int>, int>{{{25, 25}, 1}, {{34, 35}, 3}},
                            std::map<std::pair<int, int>, int>{{{34, 36}, 5}}}) {
        ZD::wlanHERecoveryConfig fresh;
        fresh.b_init(text("CBW20"), 500);
        EXPECT_TRUE(ZD::wlan::internal::interpretHEMUSIGABits(sigA(bad), fresh));
        EXPECT_EQ(fresh.SIGBMCS, -1.0);
    }
    // SIG-B MCS 5 with DCM is refused by the length check.
    ZD::wlanHERecoveryConfig mu;
    mu.b_init(text("CBW20"), 500);
    f = {{{1, 3}, 5}, {{4, 4}, 1}};
    EXPECT_TRUE(mu.interpretHESIGABits(sigA(f)));
    EXPECT_EQ(mu.SIGBMCS, -1.0);
}

// Every field of a configuration, as text, to compare two of them whole.
std::string fieldsOf(const ZD::wlanHERecoveryConfig& c)
{
    std::string s = str(c.PacketFormat) + "|" + str(c.ChannelBandwidth) + "|" + str(c.PreamblePuncturing) + "|" +
                    str(c.ChannelCoding);
    for (double v : c.AllocationIndex) s += " a" + std::to_string(v);
    for (double v : c.NumUsersPerContentChannel) s += " u" + std::to_string(v);
    for (double v : {c.LSIGLength, c.SIGBCompression, c.SIGBMCS, c.SIGBDCM, c.NumSIGBSymbols, c.STBC,
                     c.LDPCExtraSymbol, c.PreFECPaddingFactor, c.PEDisambiguity, c.GuardInterval, c.HELTFType,
                     c.NumHELTFSymbols, c.UplinkIndication, c.BSSColor, c.SpatialReuse, c.TXOPDuration,
                     c.HighDoppler, c.MidamblePeriodicity, c.LowerCenter26ToneRU, c.UpperCenter26ToneRU,
                     c.RUTotalSpaceTimeStreams, c.RUSize, c.RUIndex, c.STAID, c.MCS, c.DCM, c.Beamforming,
                     c.PreHESpatialMapping, c.NumSpaceTimeStreams, c.SpaceTimeStreamStartIndex}) {
        s += " " + std::to_string(v);
    }
    return s;
}

// Refused HE-SIG-A bits, whichever check refuses them, leave every field as it
// was, also texts and rows longer than any the interpretation writes; with
// texts and rows of the receiver's sizes, interpreting takes nothing from the
// heap, refused or not.
TEST(HERecoveryConfig, RefusedSIGABitsLeaveEveryFieldAsItWas)
{
    using Fields = std::map<std::pair<int, int>, int>;
    struct Refused {
        const char* why;
        bool multiUser;
        double lsigLength;
        Fields bits;
    };
    const Refused refused[] = {
        {"MU: SIG-B MCS 6", true, 500, {{{1, 3}, 6}, {{0, 0}, 1}, {{5, 10}, 9}}},
        {"MU: compressed SIG-B with nine users", true, 500, {{{22, 22}, 1}, {{18, 21}, 8}, {{15, 17}, 2}}},
        {"MU: Doppler with HE-LTF symbols value 3", true, 500, {{{25, 25}, 1}, {{34, 35}, 3}, {{15, 17}, 6}}},
        {"MU: HE-LTF symbols value 5", true, 500, {{{34, 36}, 5}, {{15, 17}, 1}}},
        {"MU: SIG-B MCS 5 with DCM (length check)", true, 500, {{{1, 3}, 5}, {{4, 4}, 1}, {{15, 17}, 3}}},
        {"SU: MCS 12", false, 115, {{{0, 0}, 1}, {{3, 6}, 12}, {{19, 20}, 2}}},
        {"SU: L-SIG too short (length check)", false, 1, {{{0, 0}, 1}, {{19, 20}, 3}, {{33, 33}, 1}}},
        {"SU: BCC with MCS 11", false, 115, {{{0, 0}, 1}, {{3, 6}, 11}, {{19, 20}, 1}}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.why);
        ZD::wlanHERecoveryConfig cfg;
        if (r.multiUser) {
            cfg.b_init(text("CBW20"), r.lsigLength);
        } else {
            cfg.init(text("CBW20"), r.lsigLength);
        }
        coder::array<char, 2> puncturing = text("Mode-1");
        cfg.set_PreamblePuncturing(puncturing);
        ZD::config::assign(cfg.ChannelCoding, "a coding text of more than sixteen characters");
        cfg.AllocationIndex.set_size(1, 20);
        for (int i = 0; i < 20; ++i) cfg.AllocationIndex[i] = 100 + i;
        cfg.NumUsersPerContentChannel = row({3, 4});
        cfg.BSSColor = 17;
        cfg.STAID = 5;
        const std::string before = fieldsOf(cfg);
        EXPECT_TRUE(cfg.interpretHESIGABits(sigA(r.bits)));
        EXPECT_EQ(fieldsOf(cfg), before);
        // Texts and rows of the sizes the receiver holds are put back in place.
        ZD::wlanHERecoveryConfig plain;
        if (r.multiUser) {
            plain.b_init(text("CBW20"), r.lsigLength);
        } else {
            plain.init(text("CBW20"), r.lsigLength);
        }
        const coder::array<signed char, 1> bits = sigA(r.bits);
        EXPECT_TRUE(plain.interpretHESIGABits(bits));
        EXPECT_EQ(zdtest::allocationsOf([&] { EXPECT_TRUE(plain.interpretHESIGABits(bits)); }), 0);
    }
    // Accepted bits written into a configuration that has held them before.
    ZD::wlanHERecoveryConfig mu;
    mu.b_init(text("CBW80"), 500);
    const coder::array<signed char, 1> bits = sigA({{{15, 17}, 2}, {{18, 21}, 5}, {{22, 22}, 1}});
    ASSERT_FALSE(mu.interpretHESIGABits(bits));
    mu.b_init(text("CBW80"), 500);
    EXPECT_EQ(zdtest::allocationsOf([&] { EXPECT_FALSE(mu.interpretHESIGABits(bits)); }), 0);
    EXPECT_EQ(values(mu.NumUsersPerContentChannel), (std::vector<double>{3, 3}));
}

TEST(HERecoveryConfig, SIGBLength)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.b_init(text("CBW20"), 500);
    double symbols = 0;
    EXPECT_EQ(cfg.getSIGBLength(symbols), -1.0);
    EXPECT_EQ(symbols, -1.0);
    cfg.SIGBMCS = 0;
    cfg.SIGBDCM = 0;
    cfg.SIGBCompression = 0;
    cfg.NumSIGBSymbols = 3;
    // 18 common bits over 26: one symbol of 80 samples.
    EXPECT_EQ(cfg.getSIGBLength(symbols), 80.0);
    EXPECT_EQ(symbols, 3.0);
    cfg.NumSIGBSymbols = 16;
    cfg.getSIGBLength(symbols);
    EXPECT_EQ(symbols, -1.0);
    cfg.NumUsersPerContentChannel = row({4});
    cfg.getSIGBLength(symbols);
    EXPECT_EQ(symbols, 5.0);  // 18 + 84 + 20 = 122 bits
}

TEST(HERecoveryConfig, CopiesAreDeep)
{
    ZD::wlanHERecoveryConfig a = suReceiver(115);
    ZD::wlanHERecoveryConfig b;
    b = a;
    b.AllocationIndex[0] = 7;
    ZD::config::assign(b.ChannelBandwidth, "CBW40");
    EXPECT_EQ(a.AllocationIndex[0], -1.0);
    EXPECT_EQ(str(a.ChannelBandwidth), "CBW20");
}

}  // namespace
