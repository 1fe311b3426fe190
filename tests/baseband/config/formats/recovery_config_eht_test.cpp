#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zdtest;
using ZD::wlan::type::EHTPPDUType;

namespace {

// U-SIG content of one 80 MHz subblock, field by field (U-SIG-1 bits 0-25,
// U-SIG-2 bits 26-51).
struct USIG {
    int version = 0, bandwidth = 2, ul = 0, bssColor = 5, txop = 127, b25 = 1;
    int mode = 1, b28 = 1, punctured = 0, sigMCS = 0, sigSymbols = 1;

    std::vector<signed char> bits() const
    {
        std::vector<signed char> b(52, 0);
        const auto put = [&](int first, int count, int value) {
            for (int i = 0; i < count; ++i) b[first + i] = static_cast<signed char>((value >> i) & 1);
        };
        put(0, 3, version);
        put(3, 3, bandwidth);
        put(6, 1, ul);
        put(7, 6, bssColor);
        put(13, 7, txop);
        put(25, 1, b25);
        put(26, 2, mode);
        put(28, 1, b28);
        put(29, 5, punctured);
        put(35, 2, sigMCS);
        put(37, 5, sigSymbols);
        return b;
    }
};

// Columns of U-SIG bits; the OFDMA bitmap pattern is written b29 b30 b31 b32.
void columns(const std::vector<std::vector<signed char>>& cols, const std::vector<bool>& failed,
             coder::array<signed char, 2>& bits, coder::array<bool, 2>& crc)
{
    const int n = static_cast<int>(cols.size());
    bits.set_size(52, n);
    crc.set_size(1, n);
    for (int c = 0; c < n; ++c) {
        for (int k = 0; k < 52; ++k) bits[k + 52 * c] = cols[c][k];
        crc[c] = failed[c];
    }
}

std::vector<signed char> withPattern(USIG u, int b29, int b30, int b31, int b32)
{
    u.mode = 0;
    std::vector<signed char> b = u.bits();
    b[29] = b29;
    b[30] = b30;
    b[31] = b31;
    b[32] = b32;
    return b;
}

bool interpret(ZD::wlanEHTRecoveryConfig& cfg, const USIG& u)
{
    coder::array<signed char, 2> bits;
    coder::array<bool, 2> crc;
    columns({u.bits()}, {false}, bits, crc);
    return cfg.interpretUSIGBits(bits, crc);
}

ZD::wlanEHTRecoveryConfig fresh()
{
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init();
    return cfg;
}

TEST(EHTRecoveryConfig, Inits)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW20");
    EXPECT_EQ(cfg.get_PPDUType(), EHTPPDUType::Undetermined);
    EXPECT_EQ(cfg.get_EHTDUPMode(), -1.0);
    EXPECT_EQ(cfg.compressionMode(), -1.0);
    coder::array<ZD::cell_wrap_7, 2> idx, sizes;
    coder::array<double, 2> users, numbers;
    double k, sts, validity;
    EXPECT_EQ(cfg.ruInfo(nullptr, idx, sizes, users, numbers, k, sts, validity), -1.0);
    EXPECT_EQ(validity, -1.0);
    cfg.b_init();
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW320");
    EXPECT_EQ(cfg.NumNonOFDMAUsers, 8.0);

    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {{"cbw16", "CBW160"}, {"UNK", "unknown"}, {"", "     "}};
    for (const Case& c : cases) {
        coder::array<char, 2> t = text(c.given);
        cfg.set_ChannelBandwidth(t);
        EXPECT_EQ(str(cfg.ChannelBandwidth), c.stored);
        EXPECT_EQ(str(t), c.stored);
    }
}

TEST(EHTRecoveryConfig, SingleUserUSIG)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    USIG u;
    ASSERT_FALSE(interpret(cfg, u));
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
    EXPECT_EQ(cfg.BSSColor, 5.0);
    EXPECT_EQ(cfg.TXOPDuration, -1.0);
    EXPECT_EQ(cfg.CompressionMode, 1.0);
    EXPECT_EQ(cfg.PuncturedChannelInfo, 0.0);
    EXPECT_EQ(cfg.EHTSIGMCS, 0.0);
    EXPECT_EQ(cfg.NumEHTSIGSymbols, 2.0);
    EXPECT_EQ(cfg.get_PPDUType(), EHTPPDUType::SU);

    struct Case {
        int txop;
        double us;
    };
    const Case txops[] = {{10, 40}, {11, 1152}, {0, 0}, {1, 512}};
    for (const Case& c : txops) {
        u.txop = c.txop;
        ASSERT_FALSE(interpret(cfg, u));
        EXPECT_EQ(cfg.TXOPDuration, c.us) << c.txop;
    }
    u.txop = 127;
    u.bandwidth = 5;
    ASSERT_FALSE(interpret(cfg, u));
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW320");
    EXPECT_EQ(cfg.Channelization, 2.0);
}

// Every failing rule leaves the object exactly as it was.
TEST(EHTRecoveryConfig, FailingUSIGChangesNothing)
{
    struct Case {
        const char* rule;
        USIG u;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* rule, auto change) {
        USIG u;
        u.txop = 10;
        u.bssColor = 33;
        change(u);
        cases.push_back({rule, u});
    };
    add("version", [](USIG& u) { u.version = 1; });
    add("bandwidth 6", [](USIG& u) { u.bandwidth = 6; });
    add("bandwidth 7", [](USIG& u) { u.bandwidth = 7; });
    add("uplink OFDMA", [](USIG& u) { u.ul = 1, u.mode = 0; });
    add("mode 3", [](USIG& u) { u.mode = 3; });
    add("validate b25", [](USIG& u) { u.b25 = 0; });
    add("validate b28", [](USIG& u) { u.b28 = 0; });
    add("20 MHz punctured", [](USIG& u) { u.bandwidth = 0, u.punctured = 1; });
    add("80 MHz value 5", [](USIG& u) { u.punctured = 5; });
    add("80 MHz value 25", [](USIG& u) { u.punctured = 25; });
    add("80 MHz value 31", [](USIG& u) { u.punctured = 31; });
    add("160 MHz value 13", [](USIG& u) { u.bandwidth = 3, u.punctured = 13; });
    add("160 MHz value 28", [](USIG& u) { u.bandwidth = 3, u.punctured = 28; });
    add("320 MHz value 25", [](USIG& u) { u.bandwidth = 4, u.punctured = 25; });
    for (const Case& c : cases) {
        ZD::wlanEHTRecoveryConfig cfg = fresh();
        cfg.LSIGLength = 77;
        EXPECT_TRUE(interpret(cfg, c.u)) << c.rule;
        EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW20") << c.rule;
        EXPECT_EQ(cfg.TXOPDuration, -1.0) << c.rule;
        EXPECT_EQ(cfg.BSSColor, -1.0) << c.rule;
        EXPECT_EQ(cfg.CompressionMode, -1.0) << c.rule;
        EXPECT_EQ(cfg.Channelization, -1.0) << c.rule;
        EXPECT_EQ(cfg.LSIGLength, 77.0) << c.rule;
    }
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    coder::array<signed char, 2> bits;
    coder::array<bool, 2> crc;
    columns({USIG{}.bits()}, {true}, bits, crc);
    EXPECT_TRUE(cfg.interpretUSIGBits(bits, crc));

    // The last row of each bandwidth is usable.
    struct Valid {
        int bandwidth, value;
    };
    for (const Valid v : {Valid{2, 4}, Valid{3, 12}, Valid{4, 24}}) {
        USIG u;
        u.bandwidth = v.bandwidth;
        u.punctured = v.value;
        ZD::wlanEHTRecoveryConfig ok = fresh();
        EXPECT_FALSE(interpret(ok, u));
        EXPECT_EQ(ok.PuncturedChannelInfo, v.value);
    }
}

TEST(EHTRecoveryConfig, OFDMABitmaps)
{
    USIG u;
    coder::array<signed char, 2> bits;
    coder::array<bool, 2> crc;
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    columns({withPattern(u, 1, 1, 1, 1), withPattern(u, 0, 1, 0, 1), withPattern(u, 1, 0, 0, 1)},
            {false, false, true}, bits, crc);
    ASSERT_FALSE(cfg.interpretUSIGBits(bits, crc));
    ASSERT_EQ(cfg.PuncturedChannelBitmap.size(0), 3);
    std::vector<double> rows[3];
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 4; ++i) rows[r].push_back(cfg.PuncturedChannelBitmap[r + 3 * i]);
    }
    EXPECT_EQ(rows[0], (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(rows[1], (std::vector<double>{-1, -1, -1, -1}));
    EXPECT_EQ(rows[2], (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(cfg.get_PPDUType(), EHTPPDUType::OFDMA);

    ZD::wlanEHTRecoveryConfig none = fresh();
    columns({withPattern(u, 0, 1, 0, 1), withPattern(u, 0, 0, 0, 0)}, {false, false}, bits, crc);
    EXPECT_TRUE(none.interpretUSIGBits(bits, crc));
    EXPECT_EQ(none.PuncturedChannelBitmap.numel(), 1);
}

TEST(EHTRecoveryConfig, PPDUTypeAndChecks)
{
    struct Type {
        double mode, symbols, mcs;
        EHTPPDUType type;
    };
    const Type types[] = {{1, 1, 0, EHTPPDUType::NDP},      {1, 4, 15, EHTPPDUType::SU},
                          {1, 3, 0, EHTPPDUType::Undetermined}, {1, 1, 3, EHTPPDUType::SU},
                          {2, 1, 0, EHTPPDUType::MUMIMO},   {0, 5, 0, EHTPPDUType::OFDMA}};
    for (const Type& t : types) {
        ZD::wlanEHTRecoveryConfig cfg = fresh();
        cfg.CompressionMode = t.mode;
        cfg.NumEHTSIGSymbols = t.symbols;
        cfg.EHTSIGMCS = t.mcs;
        EXPECT_EQ(cfg.get_PPDUType(), t.type);
    }
    struct Check {
        double ltf, gi, symbols;
        bool invalid;
    };
    const Check checks[] = {{2, 3.2, 2, true}, {2, 1.6, 2, false}, {4, 0.8, 2, false}, {4, 0.8, 1, true}};
    for (const Check& c : checks) {
        ZD::wlanEHTRecoveryConfig cfg = fresh();
        cfg.CompressionMode = 1;
        cfg.EHTSIGMCS = 0;
        cfg.NumEHTSIGSymbols = c.symbols;
        cfg.EHTLTFType = c.ltf;
        cfg.GuardInterval = c.gi;
        double a, b;
        bool invalid;
        EXPECT_EQ(cfg.validateConfig(a, b, invalid), -1.0);
        EXPECT_EQ(invalid, c.invalid) << c.ltf << " " << c.gi << " " << c.symbols;
    }
}

TEST(EHTRecoveryConfig, LengthOfASoundingPPDU)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.ChannelBandwidth = text("CBW320");
    cfg.CompressionMode = 1;
    cfg.EHTSIGMCS = 0;
    cfg.NumEHTSIGSymbols = 1;
    cfg.GuardInterval = 0.8;
    cfg.EHTLTFType = 2;
    cfg.NumEHTLTFSymbols = 2;
    double txTime, pe;
    EXPECT_EQ(cfg.validateLength(txTime, pe), 0.0);
    EXPECT_EQ(pe, 8.0);
    EXPECT_EQ(txTime, (20000 + 14400 + 4000 + 16000 + 8000) / 1000.0);

    // A single-user PPDU: L-SIG length 3 * ceil((TXTIME - 20 us) / 4 us) - 3
    // for the 160 us PPDU of 8 data symbols at GI 0.8, 2x LTF, two EHT-SIG symbols.
    cfg.ChannelBandwidth = text("CBW20");
    cfg.NumEHTSIGSymbols = 2;
    cfg.NumEHTLTFSymbols = 1;
    cfg.LSIGLength = 3 * ((160 - 20) / 4) - 3;
    cfg.PEDisambiguity = 0;
    EXPECT_EQ(cfg.validateLength(txTime, pe), 8.0);
    EXPECT_EQ(txTime, 160.0);
    EXPECT_EQ(pe, 0.0);
}

TEST(EHTRecoveryConfig, RUSummaryOfNonOFDMAPPDUs)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.ChannelBandwidth = text("CBW160");
    cfg.CompressionMode = 2;
    cfg.NumEHTSIGSymbols = 3;
    cfg.EHTSIGMCS = 0;
    cfg.PuncturedChannelInfo = 9;
    cfg.RUTotalSpaceTimeStreams = 3;
    coder::array<ZD::cell_wrap_7, 2> idx, sizes;
    coder::array<double, 2> users, numbers;
    double k, sts, validity;
    EXPECT_EQ(cfg.ruInfo(nullptr, idx, sizes, users, numbers, k, sts, validity), -1.0);  // users unknown
    cfg.NumNonOFDMAUsers = 3;
    EXPECT_EQ(cfg.ruInfo(nullptr, idx, sizes, users, numbers, k, sts, validity), 3.0);
    EXPECT_EQ(values(sizes[0].f1), (std::vector<double>{484, 996}));
    EXPECT_EQ(values(idx[0].f1), (std::vector<double>{2, 2}));
    EXPECT_EQ(values(users), std::vector<double>{3});
    EXPECT_EQ(sts, 3.0);
    EXPECT_EQ(validity, 1.0);
}

}  // namespace

#include "baseband/config/parameters/field_indices_eht.h"

namespace {

struct RecoveredFields {
    ZD::FieldPair lstf, lltf, lsig, rlsig, usig;
    ZD::FieldRows ehtsig, ehtstf, ehtltf, data, pe;
};

RecoveredFields fieldsOf(const ZD::wlanEHTRecoveryConfig& cfg)
{
    RecoveredFields f;
    ZD::wlanFieldIndices(cfg, f.lstf, f.lltf, f.lsig, f.rlsig, f.usig, f.ehtsig, f.ehtstf, f.ehtltf, f.data, f.pe);
    return f;
}

TEST(EHTRecoveryFieldIndices, FieldsAppearAsTheyAreRecovered)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.CompressionMode = 1;
    cfg.EHTSIGMCS = 0;
    cfg.NumEHTSIGSymbols = 2;
    RecoveredFields f = fieldsOf(cfg);  // after U-SIG only
    EXPECT_EQ(f.usig[0], 481u);
    EXPECT_EQ(f.usig[1], 640u);
    EXPECT_EQ(values(f.ehtsig), (std::vector<unsigned>{641, 800}));
    EXPECT_EQ(values(f.ehtstf), (std::vector<unsigned>{801, 880}));
    EXPECT_EQ(f.ehtltf.size(0), 0);
    EXPECT_EQ(f.data.size(0), 0);
    EXPECT_EQ(f.pe.size(0), 0);

    cfg.GuardInterval = 0.8;  // known, the rest of EHT-SIG still missing
    f = fieldsOf(cfg);
    EXPECT_EQ(values(f.ehtltf), (std::vector<unsigned>{881, 880}));

    cfg.EHTLTFType = 2;
    cfg.NumEHTLTFSymbols = 1;
    cfg.PreFECPaddingFactor = 1;
    cfg.PEDisambiguity = 0;
    cfg.LDPCExtraSymbol = 0;
    cfg.LSIGLength = 102;
    f = fieldsOf(cfg);
    EXPECT_EQ(values(f.ehtltf), (std::vector<unsigned>{881, 1024}));
    EXPECT_EQ(values(f.data), (std::vector<unsigned>{1025, 3200}));
    EXPECT_EQ(f.pe.size(0), 0);

    cfg.LSIGLength = 0;  // corrupt: fewer samples than the preamble
    f = fieldsOf(cfg);
    EXPECT_EQ(f.data.size(0), 0);

    // Everything known but the PPDU type: no data, a zero-length EHT-LTF.
    cfg.LSIGLength = 102;
    cfg.NumEHTSIGSymbols = 3;
    f = fieldsOf(cfg);
    EXPECT_EQ(values(f.ehtsig), (std::vector<unsigned>{641, 880}));
    EXPECT_EQ(values(f.ehtltf), (std::vector<unsigned>{961, 960}));
    EXPECT_EQ(f.data.size(0), 0);
}

TEST(EHTRecoveryFieldIndices, SoundingPPDUEndsWithItsExtension)
{
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.CompressionMode = 1;
    cfg.EHTSIGMCS = 0;
    cfg.NumEHTSIGSymbols = 1;
    cfg.GuardInterval = 1.6;
    cfg.EHTLTFType = 2;
    cfg.NumEHTLTFSymbols = 2;
    const RecoveredFields f = fieldsOf(cfg);
    // EHT-LTF: 2 x (1600 + 6400) ns at 20 samples per us.
    EXPECT_EQ(values(f.ehtltf), (std::vector<unsigned>{801, 1120}));
    EXPECT_EQ(f.data.size(0), 0);
    EXPECT_EQ(values(f.pe), (std::vector<unsigned>{1121, 1200}));
}

TEST(EHTRecoveryConfig, OFDMASummaryFromTheDecodedAllocation)
{
    ZuvevuriruZedudored engine;
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.CompressionMode = 0;
    cfg.NumEHTSIGSymbols = 4;
    cfg.EHTSIGMCS = 0;
    cfg.RUTotalSpaceTimeStreams = 1;
    cfg.set_AllocationIndex(row({64, 26, 72, 72}));
    coder::array<ZD::cell_wrap_7, 2> idx, sizes;
    coder::array<double, 2> users, numbers;
    double k, sts, validity;
    EXPECT_EQ(cfg.ruInfo(&engine, idx, sizes, users, numbers, k, sts, validity), 3.0);
    EXPECT_EQ(k, 2.0);
    EXPECT_EQ(values(numbers), (std::vector<double>{1, 2}));
    EXPECT_EQ(values(users), (std::vector<double>{1, 2}));
    for (const auto& malformed : {row({64, 60, 72, 72}), row({64, 64, 64})}) {
        cfg.set_AllocationIndex(malformed);
        EXPECT_EQ(cfg.ruInfo(&engine, idx, sizes, users, numbers, k, sts, validity), -1.0);
        EXPECT_EQ(validity, -1.0);
    }
}

}  // namespace

#include "baseband/config/parameters/sig_coding_eht.h"

namespace {

TEST(EHTRecoverySIGCoding, MUMIMOAndSubblockRecomputation)
{
    ZuvevuriruZedudored engine;
    ZD::wlanEHTRecoveryConfig cfg = fresh();
    cfg.ChannelBandwidth = text("CBW80");
    cfg.CompressionMode = 2;
    cfg.EHTSIGMCS = 0;
    cfg.NumEHTSIGSymbols = 5;
    cfg.NumNonOFDMAUsers = 5;
    cfg.PuncturedChannelInfo = 0;
    ZD::wlan::internal::EhtSigCodingInfo info;
    coder::array<ZD::cell_wrap_7, 2> lists;
    ZD::wlan::internal::ehtSIGCodingInfo(&engine, cfg, info, lists);
    EXPECT_EQ(values(info.NumBitsPerContentChannel), (std::vector<double>{106, 84}));
    EXPECT_EQ(info.NumEHTSIGSymbols, 5.0);
    EXPECT_FALSE(info.OwnSubblockAllocation);

    // 160 MHz OFDMA, nine 26-tone users in every subchannel, both subblocks
    // signalling the whole allocation: 36 user fields per content channel
    // would need 41 symbols (73 + 36 * 22 + 18 * 10 bits), more than the 22
    // signalled, so each subblock keeps only its own subchannels:
    // 73 + 18 * 22 + 9 * 10 = 559 bits, 22 symbols.
    ZD::wlanEHTRecoveryConfig ofdma = fresh();
    ofdma.ChannelBandwidth = text("CBW160");
    ofdma.CompressionMode = 0;
    ofdma.EHTSIGMCS = 0;
    ofdma.NumEHTSIGSymbols = 22;
    coder::array<double, 2> both;
    both.set_size(2, 8);
    for (int i = 0; i < 16; ++i) both[i] = 0.0;
    ofdma.set_AllocationIndex(both);
    ZD::wlan::internal::ehtSIGCodingInfo(&engine, ofdma, info, lists);
    EXPECT_TRUE(info.OwnSubblockAllocation);
    EXPECT_EQ(info.NumEHTSIGSymbols, 22.0);
    EXPECT_EQ(info.NumSubblocks, 2.0);
    EXPECT_EQ(values(info.NumUsersPerContentChannel), (std::vector<double>{18, 18, 18, 18}));
    EXPECT_EQ(ofdma.AllocationIndex[0 + 2 * 4], 28.0);  // row 1, subchannel 5
    EXPECT_EQ(ofdma.AllocationIndex[1 + 2 * 0], 28.0);  // row 2, subchannel 1
    EXPECT_EQ(ofdma.AllocationIndex[1 + 2 * 4], 0.0);
}

}  // namespace
