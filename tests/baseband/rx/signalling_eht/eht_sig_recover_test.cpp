// U-SIG and EHT-SIG: the common-field example written out from the EHT-SIG
// field tables, the EHT-SIG check values, and the preamble of the transmit
// road through a unit channel and at moderate SNR recovering its U-SIG bits,
// common field and users, as one table of cases.
#include "baseband/rx/signalling_eht/eht_sig_common_interpretation.h"
#include "baseband/rx/signalling_eht/eht_sig_common_recover.h"
#include "baseband/rx/signalling_eht/eht_sig_recover.h"
#include "baseband/rx/signalling_eht/eht_sig_user_interpretation.h"
#include "baseband/rx/signalling_eht/u_sig_recover.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/tx/fields_eht/eht_sig_content_bits.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/rx/signalling_eht/eht_sig_loop_support.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

// Only the four characters of the demapper decision are written, with no terminator. The empty
// braces give the other members their default values, so nothing passed to the U-SIG recovery is
// uninitialised.
trackingRecoveryConfig sig_test_options()
{
    trackingRecoveryConfig o{};
    const char soft[4] = {'s', 'o', 'f', 't'};
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = soft[i];
    return o;
}

using ZD::coder::array;
using ZD::wlan::type::EHTPPDUType;
namespace wi = ZD::wlan::internal;

// Fills in by hand the fields a receiver normally takes from U-SIG, so the common-field test needs
// no U-SIG decoding. EHT-SIG MCS 1 matters here: compression mode 1 with MCS 0 and a single symbol
// would describe a sounding NDP, whose common field is shorter.
ZD::wlanEHTRecoveryConfig suRecoveryConfig(const char* cbw)
{
    ZD::wlanEHTRecoveryConfig cfg;
    array<char, 2> text = ZD::config::makeText(cbw);
    cfg.init(text);
    cfg.CompressionMode = 1.0;
    cfg.EHTSIGMCS = 1.0;
    cfg.NumEHTSIGSymbols = 1.0;
    cfg.PuncturedChannelInfo = 0.0;
    return cfg;
}

// Each field is sent with its least significant bit first: 1011 reads 1 + 4 + 8 = 13 and 110 reads
// 1 + 2 = 3, which is stored as 4 users.
TEST(EHTSIGCommonInterpretation, SingleUserExampleFromTheFieldTable)
{
    // B0-B19: spatial reuse 13, GI+LTF 1 (2x, 1.6 us), EHT-LTF code 2 (4
    // symbols), LDPC extra symbol segment 1, pre-FEC padding 0 (factor 4),
    // PE disambiguity 1, disregard, non-OFDMA users - 1 = 3.
    const sig_ref::Bits b = sig_ref::bitsOf("1011 10 010 1 00 1 0000 110");
    ASSERT_EQ(b.size(), 20u);
    array<signed char, 3> bits;
    // The dimensions are bits, content channels and 80 MHz subblocks. A 20 MHz single-user packet
    // has one of each of the last two, so one flag covers the whole field.
    bits.set_size(20, 1, 1);
    for (int i = 0; i < 20; ++i) bits[i] = b[static_cast<std::size_t>(i)];
    array<bool, 3> failed;
    failed.set_size(1, 1, 1);
    failed[0] = false;
    ZuvevuriruZedudored engine;
    ZD::wlanEHTRecoveryConfig cfg = suRecoveryConfig("CBW20");
    ASSERT_EQ(cfg.get_PPDUType(), EHTPPDUType::SU);
    wi::interpretEHTSIGCommonBits(&engine, bits, failed, cfg);
    EXPECT_EQ(cfg.SpatialReuse, 13.0);
    EXPECT_EQ(cfg.EHTLTFType, 2.0);
    EXPECT_EQ(cfg.GuardInterval, 1.6);
    EXPECT_EQ(cfg.NumEHTLTFSymbols, 4.0);
    EXPECT_EQ(cfg.LDPCExtraSymbol, 1.0);
    EXPECT_EQ(cfg.PreFECPaddingFactor, 4.0);
    EXPECT_EQ(cfg.PEDisambiguity, 1.0);
    EXPECT_EQ(cfg.NumNonOFDMAUsers, 4.0);

    // A failed check leaves every value as it was.
    ZD::wlanEHTRecoveryConfig untouched = suRecoveryConfig("CBW20");
    // The bits stay the same and only the flag changes, so any value other than the -1 held before
    // the call must come from interpreting a failed block.
    failed[0] = true;
    wi::interpretEHTSIGCommonBits(&engine, bits, failed, untouched);
    EXPECT_EQ(untouched.SpatialReuse, -1.0);
    EXPECT_EQ(untouched.NumNonOFDMAUsers, -1.0);
}

// The function gets a bare pointer and returns how many entries it wrote, so the eight slots are
// its upper limit. The row with nine users covers that limit: it expects eight single streams, not
// nine.
TEST(EHTSIGUserInterpretation, SpatialConfigurationRows)
{
    struct Case {
        int users, value;
        std::vector<int> streams;
    };
    const Case cases[] = {
        {3, 5, {3, 2, 1}}, {4, 20, {2, 2, 2, 2}},           {4, 7, {3, 3, 1, 1}}, {3, 9, {3, 3, 2}}, {3, 13, {3, 3, 2}},
        {2, 0, {1, 1}},    {9, 3, {1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        int list[8];
        // Building a vector from the first n entries compares the returned count and the stream
        // numbers in one step; entries past n are never read, as they may be uninitialised.
        const int n = wi::ehtSpatialConfigurationStreams(c.users, c.value, list);
        EXPECT_EQ(std::vector<int>(list, list + n), c.streams) << c.users << " users, value " << c.value;
    }
}

// One transmit configuration of the table.
struct LoopCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(ZuvevuriruZedudored&, ZD::c_wlanEHTMUConfig&)> build;
    // Variance of the noise added to the waveform. The decoder does not get this number:
    // receivePreamble estimates its own from the L-LTF when it is above zero, and uses exactly
    // zero otherwise.
    float noiseVar;
};

// Builds a full-band packet for one user. The init call needs some allocation to start from, so it
// gets a one-subchannel one; the layout for the requested bandwidth then replaces it.
void su(ZuvevuriruZedudored& engine, ZD::c_wlanEHTMUConfig& cfg, const char* cbw, double sigMCS, bool dup = false)
{
    array<ZD::b_wlanEHTRU, 2> rus;
    array<ZD::b_wlanEHTUser, 2> users;
    array<double, 2> numbers;
    ZD::EhtAllocationSummary info;
    cfg.init(&engine, zdtest::row({64}), 3.2, 4.0, 1.0, 0.0, dup, sigMCS);
    ZD::c_wlanEHTMUConfig::b_ehtRUAllocation(&engine, ZD::config::makeText(cbw), dup, rus, users, numbers, info);
    // These results all come from the same allocation call and must be copied together. The RU
    // list, the users, their RU numbers and the bandwidth describe one layout, and a partial copy
    // would mix it with the one from init.
    cfg.RU = rus;
    cfg.User = users;
    cfg.UserRUNumbers = numbers;
    cfg.AllocationInfo = info;
    cfg.ChannelBandwidth = info.ChannelBandwidth;
    cfg.PuncturedSubchannels = info.PuncturedSubchannels;
    cfg.IsOFDMA = false;
    cfg.User[0].STAID = 37.0;
    // MCS 14 is the duplicated EHT mode, defined for one spatial stream only, so the MCS and the
    // stream count on the next line have to change together.
    cfg.User[0].MCS = dup ? 14.0 : 9.0;
    cfg.User[0].NumSpaceTimeStreams = dup ? 1.0 : 2.0;
    cfg.User[0].APEPLength = 1000.0;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
}

// Takes one allocation code per 20 MHz subchannel, so the length of the list sets the bandwidth:
// four codes give 80 MHz, eight give 160 MHz. The number of users follows from the codes.
void ofdma(ZuvevuriruZedudored& engine, ZD::c_wlanEHTMUConfig& cfg, std::initializer_list<double> codes)
{
    cfg.init(&engine, zdtest::row(codes), 0.8, 2.0, 1.0, 0.0, false, 0.0);
    for (int u = 0; u < cfg.User.numel(); ++u) {
        // The station IDs must differ, because the loop test pairs received users with transmitted
        // ones by this value alone.
        cfg.User[u].STAID = 100.0 + u;
        // The remainder keeps the MCS within 0 to 11 however many users the codes create; user 12
        // starts again at 0. Coding alternates as well, so both values of the coding bit are sent
        // once there are two users.
        cfg.User[u].MCS = u % 12;
        cfg.User[u].APEPLength = 200.0;
        cfg.User[u].ChannelCoding = u % 2 ? ZD::wlan::type::ChannelCoding::LDPC : ZD::wlan::type::ChannelCoding::BCC;
    }
}

// The allocation code sets how many users share the RU. Clearing IsOFDMA turns this into full-band
// MU-MIMO, where a user field carries a spatial configuration value, so the receiver has to derive
// each stream count from it.
void muMIMO(ZuvevuriruZedudored& engine, ZD::c_wlanEHTMUConfig& cfg)
{
    cfg.b_init(&engine, zdtest::row({67}));
    cfg.IsOFDMA = false;
    cfg.EHTSIGMCS = 0.0;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].STAID = 10.0 + u;
        cfg.User[u].MCS = u;
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].APEPLength = 300.0;
        cfg.User[u].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
    }
}

class EHTSIGLoop : public ::testing::TestWithParam<LoopCase> {};

// The transmitter's own bit builders supply the expected values, while the receiver starts from
// the waveform and the bandwidth. A mismatch therefore shows at the first stage that differs:
// U-SIG bits, common bits, then users.
TEST_P(EHTSIGLoop, RecoversUSIGCommonFieldAndUsers)
{
    const LoopCase& c = GetParam();
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig tx;
    c.build(engine, tx);
    ASSERT_GT(tx.User.numel(), 0);
    const eht_loop::Air air = eht_loop::transmit(engine, tx);

    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(tx.ChannelBandwidth);
    // One generator serves both the preamble and the EHT-SIG noise, so the order of those two
    // calls is part of the fixed test data; swapping them or adding a draw changes the noise in
    // every noisy case.
    std::mt19937 rng(2026);
    const eht_loop::Receiver r = eht_loop::receivePreamble(engine, air, cfg, c.noiseVar, rng);

    // U-SIG against the transmitter's bits.
    array<signed char, 2> bits;
    array<bool, 2> failed;
    ehtUSIGBitRecover_mod(r.usig, r.noiseVar, sig_test_options(), bits, failed);
    wi::EhtSigCodingInfo txInfo;
    array<ZD::cell_wrap_7, 2> lists;
    // Has to come before the U-SIG bits are built, since U-SIG signals the number of EHT-SIG
    // symbols computed here. The same info and lists are used again for the content channel bits.
    wi::ehtSIGCodingInfoLocal(tx, txInfo, lists);
    array<signed char, 2> want;
    wi::ehtUSIGBits(tx, txInfo.NumEHTSIGSymbols, want);
    ASSERT_EQ(bits.size(1), want.size(1));
    for (int b = 0; b < failed.numel(); ++b) EXPECT_FALSE(failed[b]) << "subblock " << b;
    for (int i = 0; i < want.numel(); ++i) ASSERT_EQ(bits[i], want[i]) << "U-SIG bit " << i;
    // Returns true when the bits are rejected. On success it stores the compression mode in cfg,
    // which equaliseEHTSIG reads to choose how the 20 MHz copies are grouped, so it must run
    // before that call.
    ASSERT_FALSE(cfg.interpretUSIGBits(bits, failed));

    // EHT-SIG in one pass.
    const array<creal32_T, 3> sig = eht_loop::equaliseEHTSIG(engine, air, r, cfg, c.noiseVar, rng);
    array<signed char, 3> common;
    array<signed char, 2> userBits;
    array<bool, 3> flags;
    array<ZD::wlanEHTRecoveryConfig, 2> users;
    // Updates cfg in place with the common-field values and also returns one configuration per
    // user; the checks on guard interval and LTF type below read the updated cfg.
    wlanEHTSIGBitRecover_mod(&engine, sig, r.noiseVar, cfg, common, userBits, flags, users);
    for (bool f : flags) EXPECT_FALSE(f);
    array<signed char, 3> content;
    wi::ehtSIGContentChannelBits(tx, txInfo, lists, content);
    ASSERT_EQ(common.size(1), content.size(1));
    // The transmitter's array holds whole content channels, common bits first and user blocks
    // after them. Only the rows the receiver returned as common bits are compared, so the lengths
    // need not match.
    for (int s = 0; s < common.size(2); ++s) {
        for (int ch = 0; ch < common.size(1); ++ch) {
            for (int i = 0; i < common.size(0); ++i) {
                ASSERT_EQ(common.at(i, ch, s), content.at(i, ch, s)) << "common bit " << i << " cc " << ch;
            }
        }
    }
    EXPECT_EQ(cfg.GuardInterval, tx.GuardInterval);
    EXPECT_EQ(cfg.EHTLTFType, tx.EHTLTFType);

    // Every transmitted user once (in the order the content channels carry them).
    ASSERT_EQ(users.numel(), tx.User.numel());
    // With equal user counts, finding each received station ID among the transmitted ones and
    // never twice proves that every transmitted user arrived, whatever the order.
    std::vector<bool> seen(static_cast<std::size_t>(tx.User.numel()), false);
    for (int i = 0; i < users.numel(); ++i) {
        SCOPED_TRACE(i);
        int u = 0;
        while (u < tx.User.numel() && tx.User[u].STAID != users[i].STAID) ++u;
        // The search stops at the user count when no ID matches, so this must abort before u is
        // used as an index.
        ASSERT_LT(u, tx.User.numel());
        EXPECT_FALSE(seen[static_cast<std::size_t>(u)]);
        seen[static_cast<std::size_t>(u)] = true;
        const ZD::b_wlanEHTUser& t = tx.User[u];
        EXPECT_EQ(users[i].MCS, t.MCS);
        EXPECT_EQ(static_cast<int>(users[i].ChannelCoding), static_cast<int>(t.ChannelCoding));
        EXPECT_EQ(users[i].NumSpaceTimeStreams, t.NumSpaceTimeStreams);
        const double ruSize = tx.ruSizeOfUser(u);
        // RUSize is a list, because a user may be given several RUs combined; the transmitter
        // reports the total, so the parts are added first.
        double got = 0.0;
        for (double v : users[i].RUSize) got += v;
        EXPECT_EQ(got, ruSize);
    }

    // The separate common and user recoveries agree with the one pass.
    ZD::wlanEHTRecoveryConfig split;
    // Starts from a fresh configuration so that nothing left by the one-pass call can help. The
    // common recovery must run before the user recovery, which relies on the allocation and the
    // user counts it stores in split.
    split.init(tx.ChannelBandwidth);
    ASSERT_FALSE(split.interpretUSIGBits(bits, failed));
    array<signed char, 3> common2;
    array<bool, 3> commonFlags;
    ZD::wlanEHTSIGCommonBitRecover(&engine, sig, r.noiseVar, split, common2, commonFlags);
    array<signed char, 2> userBits2;
    array<bool, 2> userFlags;
    array<ZD::wlanEHTRecoveryConfig, 2> users2;
    ZD::wlanEHTSIGUserBitRecover(&engine, sig, r.noiseVar, split, userBits2, userFlags, users2);
    ASSERT_EQ(users2.numel(), users.numel());
    for (int i = 0; i < userBits.numel(); ++i) EXPECT_EQ(userBits2[i], userBits[i]);
}

TEST(EHTSIGLoopNDP, SoundingNDPEndsAfterTheCommonField)
{
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig tx;
    su(engine, tx, "CBW40", 0.0);
    // Zero payload length is what makes this a sounding packet, and it has to be set before
    // transmit, since su leaves a length of 1000.
    tx.User[0].APEPLength = 0.0;
    const eht_loop::Air air = eht_loop::transmit(engine, tx);
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(tx.ChannelBandwidth);
    std::mt19937 rng(3);
    const eht_loop::Receiver r = eht_loop::receivePreamble(engine, air, cfg, 0.0f, rng);
    array<signed char, 2> bits;
    array<bool, 2> failed;
    ehtUSIGBitRecover_mod(r.usig, r.noiseVar, sig_test_options(), bits, failed);
    ASSERT_FALSE(cfg.interpretUSIGBits(bits, failed));
    ASSERT_EQ(cfg.get_PPDUType(), EHTPPDUType::NDP);
    const array<creal32_T, 3> sig = eht_loop::equaliseEHTSIG(engine, air, r, cfg, 0.0f, rng);
    array<signed char, 3> common;
    array<signed char, 2> userBits;
    array<bool, 3> flags;
    array<ZD::wlanEHTRecoveryConfig, 2> users;
    wlanEHTSIGBitRecover_mod(&engine, sig, r.noiseVar, cfg, common, userBits, flags, users);
    // An NDP common field has 16 bits; with 4 check and 6 tail bits that makes 26, exactly one
    // BPSK symbol at rate 1/2. No user block follows, hence the single flag and the empty user
    // arrays.
    EXPECT_EQ(common.size(0), 16);
    ASSERT_EQ(flags.numel(), 1);
    EXPECT_FALSE(flags[0]);
    EXPECT_EQ(users.numel(), 0);
    EXPECT_EQ(userBits.size(1), 0);
    // With no user configurations to return, the stream count and the RU are written to cfg
    // itself. Two streams come from su, and 484 tones is the full 40 MHz RU.
    EXPECT_EQ(cfg.NumSpaceTimeStreams, 2.0);
    EXPECT_EQ(cfg.SpaceTimeStreamStartIndex, 1.0);
    double size = 0.0;
    for (double v : cfg.RUSize) size += v;
    EXPECT_EQ(size, 484.0);
}

TEST(EHTSIGSubblocks, EverySubblockReportsItsOwnUsersAndFailures)
{
    // 160 MHz OFDMA, a 242-tone RU per subchannel: each 80 MHz subblock's
    // content channels carry the users of its own subchannels, subblock 1
    // first; a failed user block marks only its two users.
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig tx;
    ofdma(engine, tx, {64, 64, 64, 64, 64, 64, 64, 64});
    wi::EhtSigCodingInfo info;
    array<ZD::cell_wrap_7, 2> lists;
    wi::ehtSIGCodingInfoLocal(tx, info, lists);
    array<signed char, 2> usig;
    wi::ehtUSIGBits(tx, info.NumEHTSIGSymbols, usig);
    array<bool, 2> usigFailed;
    usigFailed.set_size(1, usig.size(1));
    for (bool& f : usigFailed) f = false;
    array<signed char, 3> content;
    wi::ehtSIGContentChannelBits(tx, info, lists, content);
    ASSERT_EQ(content.size(2), 2);
    // A BPSK symbol has 52 data tones per content channel and the code rate is 1/2, so it carries
    // 26 information bits.
    const int length = content.size(0), symbols = length / 26;

    for (int damagedSubblock : {0, 1}) {
        SCOPED_TRACE(damagedSubblock);
        ZD::wlanEHTRecoveryConfig cfg;
        cfg.init(tx.ChannelBandwidth);
        ASSERT_FALSE(cfg.interpretUSIGBits(usig, usigFailed));
        array<creal32_T, 3> tones;
        // The 208 rows are 2 subblocks of 2 content channels with 52 tones each. Subblock 1,
        // channel 0, tone 5 (all from 0) is row 104 + 0 + 5 = 109.
        tones.set_size(208, symbols, 1);
        for (int s = 0; s < 2; ++s) {
            for (int c = 0; c < 2; ++c) {
                sig_ref::Bits w(static_cast<std::size_t>(length));
                for (int i = 0; i < length; ++i) w[static_cast<std::size_t>(i)] = content.at(i, c, s);
                // The first user block of content channel 1 (after the 73 common bits).
                if (s == damagedSubblock && c == 0) w[80] ^= 1;
                // Coding happens after the bit is flipped, so the tones form a valid codeword and
                // decode without errors; only the block check can notice the damage. Bits 73 to
                // 126 are one block: two 22-bit users, 4 check and 6 tail bits.
                const std::vector<creal32_T> t = sig_ref::bpskContentChannel(w);
                for (int sym = 0; sym < symbols; ++sym) {
                    for (int k = 0; k < 52; ++k)
                        tones[104 * s + 52 * c + k + 208 * sym] = t[static_cast<std::size_t>(52 * sym + k)];
                }
            }
        }
        array<signed char, 3> common;
        array<signed char, 2> userBits;
        array<bool, 3> flags;
        array<ZD::wlanEHTRecoveryConfig, 2> users;
        wlanEHTSIGBitRecover_mod(&engine, tones, 0.1f, cfg, common, userBits, flags, users);
        ASSERT_EQ(flags.numel(), 8);
        // Flags run by subblock, then content channel, with two users in each. Damage in subblock
        // 1 (from 0) therefore sets flags 4 and 5 and no others.
        for (int u = 0; u < 8; ++u) EXPECT_EQ(flags[u], u == 4 * damagedSubblock || u == 4 * damagedSubblock + 1) << u;
        // Failed users are left out of the list, not returned as empty entries, so later users
        // move up. With damage in the first subblock, its two remaining users are entries 0 and 1
        // and the second subblock's four follow.
        ASSERT_EQ(users.numel(), 6);
        for (int u = 0; u < 6; ++u) {
            // Subblock 1's users sit on RUs 1 .. 4, subblock 2's on RUs 5 .. 8.
            const bool lower = users[u].RUIndex[0] <= 4.0;
            EXPECT_EQ(lower, u < (damagedSubblock == 0 ? 2 : 4)) << u;
        }
    }
}

TEST(EHTSIGSubblocks, RepeatedAllocationKeepsTheSubblockWithFewestFailures)
{
    // 160 MHz OFDMA whose two subblocks signal the same full allocation (a
    // 242-tone RU with one user per subchannel): both carry every user.
    ZuvevuriruZedudored engine;
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(ZD::config::makeText("CBW160"));
    cfg.CompressionMode = 0.0;
    cfg.EHTSIGMCS = 0.0;
    cfg.NumEHTSIGSymbols = 32.0;
    cfg.GuardInterval = 0.8;
    cfg.EHTLTFType = 2.0;
    cfg.OwnSubblockAllocation = 0.0;
    cfg.AllocationIndex.set_size(2, 8);
    for (double& v : cfg.AllocationIndex) v = 64.0;
    // The coding info is computed on a copy, so cfg keeps exactly the values set above whatever
    // that call writes.
    ZD::wlanEHTRecoveryConfig copy = cfg;
    wi::EhtSigCodingInfo info;
    wi::ehtSIGCodingInfo(&engine, copy, info);
    ASSERT_FALSE(info.OwnSubblockAllocation);
    // The user recovery is called on its own here, so the counts that the common recovery would
    // have stored must be supplied by hand.
    cfg.NumUsersPerContentChannel = info.NumUsersPerContentChannel;
    ASSERT_EQ(info.NumUsersPerContentChannel.numel(), 4);
    const int nc = static_cast<int>(info.NumCommonFieldBits);
    const int symbols = 32, length = 26 * symbols;

    struct Case {
        std::vector<int> damaged;  // subblocks with one failed user block
        int kept;                  // the subblock whose users are returned
    };
    // The third case is a tie: both subblocks have one failed block, and the first is expected to
    // be kept.
    for (const Case& c : {Case{{0}, 1}, Case{{1}, 0}, Case{{0, 1}, 0}}) {
        SCOPED_TRACE(c.kept);
        array<creal32_T, 3> tones;
        tones.set_size(208, symbols, 1);
        std::mt19937 rng(4);
        std::vector<std::vector<unsigned>> staIDs(2);
        for (int s = 0; s < 2; ++s) {
            for (int ch = 0; ch < 2; ++ch) {
                const int users = static_cast<int>(info.NumUsersPerContentChannel.at(s, ch));
                sig_ref::Bits w(static_cast<std::size_t>(length), 0);
                for (int u = 0; u < users; ++u) {
                    // Two users share a block of 44 + 4 + 6 = 54 bits. User 3 thus starts at nc +
                    // 54 + 22 = nc + 76.
                    const std::size_t first = static_cast<std::size_t>(nc + 54 * (u / 2) + 22 * (u % 2));
                    // Values from 1 to 2000 fit the 11-bit field. Each subblock draws its own IDs
                    // although both signal the same users, so the returned IDs reveal which
                    // subblock was kept.
                    const unsigned sta = 1 + rng() % 2000;
                    staIDs[static_cast<std::size_t>(s)].push_back(sta);
                    sig_ref::put(w, static_cast<int>(first), 11, sta);
                    sig_ref::put(w, static_cast<int>(first) + 11, 4, 3);  // MCS 3, one stream
                }
                // The check bits cover the user fields, so blocks are closed only after all fields
                // are written. An odd last user gets a shorter block of its own.
                for (int b = 0; b < users / 2; ++b) sig_ref::closeBlock(w, static_cast<std::size_t>(nc + 54 * b), 44);
                if (users % 2) sig_ref::closeBlock(w, static_cast<std::size_t>(nc + 54 * (users / 2)), 22);
                for (int d : c.damaged) {
                    // Flipping after the block is closed leaves the old check bits in place, so
                    // the check fails for both users of that block.
                    if (d == s && ch == 0) w[static_cast<std::size_t>(nc + 3)] ^= 1;
                }
                const std::vector<creal32_T> t = sig_ref::bpskContentChannel(w);
                for (int sym = 0; sym < symbols; ++sym) {
                    for (int k = 0; k < 52; ++k) {
                        tones[104 * s + 52 * ch + k + 208 * sym] = t[static_cast<std::size_t>(52 * sym + k)];
                    }
                }
            }
        }
        array<signed char, 2> userBits;
        array<bool, 2> flags;
        array<ZD::wlanEHTRecoveryConfig, 2> users;
        ZD::wlanEHTSIGUserBitRecover(&engine, tones, 0.1f, cfg, userBits, flags, users);
        const int perSubblock = static_cast<int>(staIDs[0].size());
        ASSERT_EQ(flags.numel(), perSubblock);
        int set = 0;
        for (bool f : flags) set += f ? 1 : 0;
        // If one subblock is undamaged it is kept and no flag is set. If both are damaged,
        // whichever is kept has one failed block of two users.
        EXPECT_EQ(set, c.damaged.size() == 2 ? 2 : 0);
        for (int u = 0; u < perSubblock; ++u) {
            // The damaged bit lies inside a station ID, so a flagged user's bits cannot be
            // expected to match what was drawn.
            if (flags[u]) continue;
            EXPECT_EQ(ZD::wlan::internal::bitField(userBits.data() + 22 * u, 0, 11),
                      staIDs[static_cast<std::size_t>(c.kept)][static_cast<std::size_t>(u)]);
        }
    }
}

// The lambdas bind each helper's arguments to the common build signature. Several cases have zero
// noise, where any mismatch is a decoding error and not bad luck; the others add seeded noise.
INSTANTIATE_TEST_SUITE_P(
    Cases, EHTSIGLoop,
    ::testing::Values(
        LoopCase{"SU20", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { su(e, c, "CBW20", 0.0); }, 0.0f},
        LoopCase{"SU80QPSK", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { su(e, c, "CBW80", 1.0); }, 0.0f},
        LoopCase{"SU80DUP", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { su(e, c, "CBW80", 0.0, true); },
                 0.0f},
        LoopCase{"SU160Noisy", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { su(e, c, "CBW160", 0.0); },
                 0.05f},
        LoopCase{"SU320DCM", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { su(e, c, "CBW320", 15.0); }, 0.02f},
        LoopCase{"OFDMA80",
                 [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) {
                     ofdma(e, c, {64, 64, 64, 64});
                 },
                 0.0f},
        LoopCase{"OFDMA160",
                 [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) {
                     ofdma(e, c, {64, 64, 64, 64, 64, 64, 64, 64});
                 },
                 0.0f},
        LoopCase{"OFDMA160MixedNoisy",
                 [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) {
                     // The two 80 MHz halves use different codes, so the subblocks carry different
                     // allocations and a mix-up between their content channels cannot go unnoticed
                     // as it could with equal ones.
                     ofdma(e, c, {64, 64, 64, 64, 0, 0, 0, 0});
                 },
                 0.02f},
        LoopCase{"OFDMA20Small", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { ofdma(e, c, {0}); }, 0.02f},
        LoopCase{"MUMIMO20", [](ZuvevuriruZedudored& e, ZD::c_wlanEHTMUConfig& c) { muMIMO(e, c); }, 0.02f}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

}  // namespace
