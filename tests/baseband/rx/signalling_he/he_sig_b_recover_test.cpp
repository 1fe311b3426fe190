// HE-SIG-B: the common and user fields of a 20 MHz allocation of nine 26-tone
// RUs written out from the HE-SIG-B field tables, MU-MIMO spatial
// configurations, a lost content channel, aligned users, and HE-SIG-A and
// HE-SIG-B of the transmit road through a unit channel and at moderate SNR
// recovering their bits and configuration, as one table of cases.
#include "baseband/rx/signalling_he/he_sig_b_common.h"
#include "baseband/rx/signalling_he/he_sig_b_user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_he/he_demodulate.h"
#include "baseband/rx/signalling_he/he_sig_a_recover.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"
#include "baseband/rx/signalling_he/pre_he_information.h"
#include "baseband/tx/fields_eht/l_ltf_he.h"
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"
#include "baseband/tx/fields_he/sig_b_he.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/support/allocation_count.h"
#include "tests/baseband/rx/signalling_he/sig_loop_support.h"
#include "tests/baseband/rx/signalling_he/he_mu_recovery_config.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;
using ZD::coder::array;
using he_sig_test::muRecovery;
namespace wi = ZD::wlan::internal;


// A 21-bit non-MU-MIMO user field: STA-ID, NSTS - 1, beamformed, MCS, DCM, coding.
Bits userField(unsigned staID, unsigned nstsCode, unsigned beamformed, unsigned mcs, unsigned dcm, unsigned ldpc)
{
    // The subfields take bits 0-10, 11-13, 14, 15-18, 19 and 20. The MU-MIMO cases overwrite bits
    // 11-14 with a four-bit spatial configuration, which takes the place of the beamformed bit as
    // well.
    Bits b(21, 0);
    sig_ref::put(b, 0, 11, staID);
    sig_ref::put(b, 11, 3, nstsCode);
    b[14] = static_cast<signed char>(beamformed);
    sig_ref::put(b, 15, 4, mcs);
    b[19] = static_cast<signed char>(dcm);
    b[20] = static_cast<signed char>(ldpc);
    return b;
}

array<signed char, 2> columns(const std::vector<Bits>& fields)
{
    // One user per column, so bit i of user m lies at i + 21m; every field must hold at least 21
    // bits.
    array<signed char, 2> a;
    a.set_size(21, static_cast<int>(fields.size()));
    for (std::size_t m = 0; m < fields.size(); ++m) {
        for (int i = 0; i < 21; ++i) a[i + 21 * static_cast<int>(m)] = fields[m][static_cast<std::size_t>(i)];
    }
    return a;
}

array<bool, 2> flags(int n, std::initializer_list<int> set = {})
{
    array<bool, 2> f;
    f.set_size(1, n);
    // All entries are cleared first, then the zero-based positions in the list are raised; they
    // must lie below n.
    for (bool& v : f) v = false;
    for (int i : set) f[i] = true;
    return f;
}

TEST(HESIGBCommon, TwentyMegahertzCodeZeroGivesNineUsers)
{
    // Allocation subfield 00000000 (nine 26-tone RUs), its check bits, tail.
    Bits common(8, 0);
    const Bits crc = sig_ref::crc4(common);
    common.insert(common.end(), crc.begin(), crc.end());
    common.resize(18, 0);
    array<signed char, 2> bits;
    bits.set_size(18, 1);
    for (int i = 0; i < 18; ++i) bits[i] = common[static_cast<std::size_t>(i)];

    ZD::wlanHERecoveryConfig cfg = muRecovery("CBW20", 10.0);
    wi::interpretHEMUSIGBCommonBits(bits, flags(1), cfg);
    ASSERT_EQ(cfg.AllocationIndex.numel(), 1);
    EXPECT_EQ(cfg.AllocationIndex[0], 0.0);
    ASSERT_EQ(cfg.NumUsersPerContentChannel.numel(), 1);
    EXPECT_EQ(cfg.NumUsersPerContentChannel[0], 9.0);
    // One code, its check and the tail use up the 18 bits at 20 MHz, so no centre 26-tone bit
    // arrives and both values read -1.
    EXPECT_EQ(cfg.LowerCenter26ToneRU, -1.0);
    EXPECT_EQ(cfg.UpperCenter26ToneRU, -1.0);

    // Nine users need ceil((10 x 5 + 21 x 9 + 18) / 26) = 10 symbols: two are too few.
    ZD::wlanHERecoveryConfig tooShort = muRecovery("CBW20", 2.0);
    wi::interpretHEMUSIGBCommonBits(bits, flags(1), tooShort);
    // The users go two to a block and the ninth alone, which makes five blocks of check and tail:
    // 18 + 189 + 50 = 257 bits. Ten symbols hold 260 and two hold 52, so the count is marked
    // unknown with -1.
    EXPECT_EQ(tooShort.NumUsersPerContentChannel[0], -1.0);

    std::vector<Bits> fields;
    // Values vary with m so that a mixed-up column shows: m = 5 gives station 15, stream code 1,
    // MCS 5, beamformed and LDPC.
    for (unsigned m = 0; m < 9; ++m) fields.push_back(userField(10 + m, m % 4, m % 2, m, 0, m % 2));
    array<ZD::wlanHERecoveryConfig, 2> users;
    array<bool, 2> decodable;
    ZD::wlanHERecoveryConfig work = cfg;
    array<bool, 2> unknown = flags(1);
    wi::interpretHEMUSIGBUserBits(columns(fields), unknown, flags(9, {4}), work, users, decodable);
    ASSERT_EQ(users.numel(), 9);
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE(m);
        // The user whose check failed keeps its place without values of its own.
        EXPECT_EQ(decodable[m], m != 4);
        if (m == 4) {
            EXPECT_EQ(users[m].STAID, -1.0);
            EXPECT_EQ(users[m].RUSize, -1.0);
            continue;
        }
        EXPECT_EQ(users[m].STAID, 10.0 + m);
        // RU indices and stream starts count from 1. For m = 5 the expected values are RU 6 and 5
        // % 4 + 1 = 2 streams.
        EXPECT_EQ(users[m].RUIndex, m + 1.0);
        EXPECT_EQ(users[m].RUSize, 26.0);
        EXPECT_EQ(users[m].SpaceTimeStreamStartIndex, 1.0);
        EXPECT_EQ(users[m].NumSpaceTimeStreams, m % 4 + 1.0);
        EXPECT_EQ(users[m].Beamforming, m % 2);
        EXPECT_EQ(users[m].MCS, m);
        EXPECT_TRUE(ZD::config::equals(users[m].ChannelCoding, m % 2 ? "LDPC" : "BCC"));
    }
}

TEST(HESIGBUserInterpretation, MUMIMOSpatialConfigurations)
{
    struct Case {
        int users, f;
        std::vector<int> streams;
    };
    // Two users get {4, 4} at F 9 and at 15 alike. Seven users at 15 get 22 streams in all: the
    // helper puts no limit on the sum, and it is the interpretation tested below that refuses it.
    const Case cases[] = {{3, 4, {2, 2, 1}},      {2, 9, {4, 4}},     {2, 15, {4, 4}},
                          {4, 8, {2, 2, 2, 1}},   {3, 11, {4, 2, 2}}, {7, 15, {16, 1, 1, 1, 1, 1, 1}},
                          {5, 6, {2, 2, 2, 1, 1}}};
    for (const Case& c : cases) {
        int row[8];
        const int n = wi::heSpatialConfigurationStreams(c.users, c.f, row);
        EXPECT_EQ(std::vector<int>(row, row + n), c.streams) << c.users << " users, F " << c.f;
    }

    // A 242-tone RU with three users (code 194), F = 4 in every field.
    std::vector<Bits> fields;
    for (unsigned u = 0; u < 3; ++u) {
        Bits b = userField(20 + u, 0, 0, 3, u == 1, 1);
        // Each field of the RU carries the same F, and a user's place in the list picks its share:
        // F = 4 with three users gives {2, 2, 1}.
        sig_ref::put(b, 11, 4, 4);
        fields.push_back(b);
    }
    ZD::wlanHERecoveryConfig cfg = muRecovery("CBW20", 16.0);
    cfg.AllocationIndex.set_size(1, 1);
    // 194 = 191 + 3 users, which has to agree with the count per content channel and the number of
    // fields passed in.
    cfg.AllocationIndex[0] = 194.0;
    cfg.NumUsersPerContentChannel.set_size(1, 1);
    cfg.NumUsersPerContentChannel[0] = 3.0;
    array<ZD::wlanHERecoveryConfig, 2> users;
    array<bool, 2> decodable;
    wi::interpretHEMUSIGBUserBits(columns(fields), flags(1), flags(3), cfg, users, decodable);
    ASSERT_EQ(users.numel(), 3);
    // User 1 follows the two streams of user 0, so it starts at 1 + 2 = 3, and the RU total is 2 +
    // 2 + 1 = 5. Beamforming is expected as 1 although userField was given 0, since bit 14 belongs
    // to F here.
    EXPECT_EQ(users[1].SpaceTimeStreamStartIndex, 3.0);
    EXPECT_EQ(users[1].NumSpaceTimeStreams, 2.0);
    EXPECT_EQ(users[1].RUTotalSpaceTimeStreams, 5.0);
    EXPECT_EQ(users[1].Beamforming, 1.0);
    EXPECT_EQ(users[1].DCM, 1.0);
    EXPECT_EQ(users[2].NumSpaceTimeStreams, 1.0);
    EXPECT_EQ(users[2].RUSize, 242.0);

    // Seven users (code 198) with F = 15 would put 22 streams on the RU: none decodable.
    std::vector<Bits> seven;
    for (unsigned u = 0; u < 7; ++u) {
        Bits b = userField(40 + u, 0, 0, 1, 0, 0);
        sig_ref::put(b, 11, 4, 15);
        seven.push_back(b);
    }
    cfg.AllocationIndex[0] = 198.0;
    cfg.NumUsersPerContentChannel[0] = 7.0;
    // The outputs still hold the three-user result, so the empty list also shows that a refusal
    // replaces what an earlier call left.
    wi::interpretHEMUSIGBUserBits(columns(seven), flags(1), flags(7), cfg, users, decodable);
    EXPECT_EQ(users.numel(), 0);
    for (bool d : decodable) EXPECT_FALSE(d);
}

TEST(HESIGBUserInterpretation, LostContentChannelDropsUsersOfWideRUs)
{
    // 80 MHz, content channel 2 unknown: code 201 (484-tone RU, two user fields
    // in content channel 1) keeps the substitute 114 beside it; two listed
    // users of a 484-tone RU are fewer than eight, so both are dropped.
    ZD::wlanHERecoveryConfig cfg = muRecovery("CBW80", 16.0);
    cfg.AllocationIndex = zdtest::row({201, 114, 113, 113});
    // The count of -1 for content channel 2 and the flag raised in unknown tell of the same loss
    // and are set together. Users of a 484-tone RU are spread over both channels, so channel 1
    // alone does not list them all.
    cfg.NumUsersPerContentChannel = zdtest::row({2, -1});
    cfg.LowerCenter26ToneRU = 0.0;
    const std::vector<Bits> fields = {userField(1, 0, 0, 1, 0, 0), userField(2, 0, 0, 1, 0, 0)};
    array<bool, 2> unknown = flags(2, {1});
    array<ZD::wlanHERecoveryConfig, 2> users;
    array<bool, 2> decodable;
    wi::interpretHEMUSIGBUserBits(columns(fields), unknown, flags(2), cfg, users, decodable);
    EXPECT_EQ(users.numel(), 0);
    // A dropped user still has its flag: the user list is empty, but decodable keeps one entry per
    // user field.
    ASSERT_EQ(decodable.numel(), 2);
    EXPECT_FALSE(decodable[0]);
    EXPECT_FALSE(decodable[1]);
}

TEST(HESIGBUserInterpretation, CountsThatDoNotFitTheAllocationAreRefused)
{
    // Code 0 announces nine users; three user fields cannot be placed.
    ZD::wlanHERecoveryConfig cfg = muRecovery("CBW20", 16.0);
    cfg.AllocationIndex = zdtest::row({0});
    const std::vector<Bits> fields(3, userField(1, 0, 0, 0, 0, 0));
    array<ZD::wlanHERecoveryConfig, 2> users;
    array<bool, 2> decodable;
    wi::interpretHEMUSIGBUserBits(columns(fields), flags(1), flags(3), cfg, users, decodable);
    EXPECT_EQ(users.numel(), 0);
    for (bool d : decodable) EXPECT_FALSE(d);
    // An allocation row that does not match the bandwidth.
    cfg.AllocationIndex = zdtest::row({0, 0});
    // 20 MHz has a single allocation code, so a row of two is refused although code 0 is valid by
    // itself.
    wi::interpretHEMUSIGBUserBits(columns(fields), flags(1), flags(3), cfg, users, decodable);
    EXPECT_EQ(users.numel(), 0);
}

// ---- HE-SIG-A and HE-SIG-B of the transmit road ----

struct HeAir {
    // Time samples of each field in single precision; sigb stays empty for a single-user
    // transmission.
    std::vector<creal32_T> lltf, lsig, siga, sigb;
};

template <typename Config>
HeAir transmitHE(ZuvevuriruZedudored& engine, const Config& cfg)
{
    HeAir a;
    // Each generator writes into the same y, so its samples are taken out before the next call.
    array<creal_T, 2> y;
    wi::heLLTF(&engine, cfg, y);
    sig_loop::take(y, a.lltf);
    wi::heLSIG(&engine, cfg, y);
    sig_loop::take(y, a.lsig);
    wi::heSIGA(&engine, cfg, y);
    sig_loop::take(y, a.siga);
    // The branch is discarded at compile time for other configurations, so heSIGB need not accept
    // them.
    if constexpr (std::is_same_v<Config, ZD::wlanHEMUConfig>) {
        wi::heSIGB(&engine, cfg, y);
        sig_loop::take(y, a.sigb);
    }
    return a;
}

// noiseVar is the value estimated from the L-LTF, or 0 in a noise-free case; HE-SIG-B decoding
// uses it again together with preHEEstimate.
struct HeReceived {
    array<creal32_T, 3> preHEEstimate;
    array<signed char, 1> sigaBits;
    array<bool, 1> sigaFailed;
    float noiseVar = 0.0f;
};

// The L-LTF gives a first channel estimate, the two L-SIG symbols turn it into the pre-HE
// estimate, and HE-SIG-A is then tracked, equalised and decoded with that. Each field advances the
// generator, and the caller goes on drawing HE-SIG-B noise from it, so a change in the draws here
// alters the noise there too.
HeReceived receiveHE(ZuvevuriruZedudored& engine, const HeAir& air, const array<char, 2>& cbw, float noiseVar,
                     std::mt19937& rng)
{
    HeReceived r;
    array<creal32_T, 3> lltf, lltfEstimate;
    array<creal32_T, 4> perSymbol;
    ZD::wlanLLTFDemodulate(&engine, sig_loop::received(air.lltf, noiseVar, rng), cbw, lltf);
    wlanLLTFChannelEstimate_mod(lltf, cbw, lltfEstimate, perSymbol);
    r.noiseVar = noiseVar > 0.0f ? helperNoiseEstimate(lltf) : 0.0f;
    // The repeated L-SIG's noise is drawn before the first one's, in a written order.
    const array<creal32_T, 2> repeatedLsig = sig_loop::received(air.lsig, noiseVar, rng);
    // C++ leaves the order in which a call evaluates its arguments unspecified. With both draws
    // inside one call, the noise of each symbol could change with the compiler; the named variable
    // settles it.
    const array<creal32_T, 2> lsig = sig_loop::concat(sig_loop::received(air.lsig, noiseVar, rng), repeatedLsig);
    array<creal32_T, 3> legacy, siga, tracked, data, estimate, equalised;
    ZD::wlanHEDemodulate(&engine, lsig, cbw, legacy);
    array<double, 1> dataPositions;
    const double n = getPreHEInformation(&engine, cbw, dataPositions);
    wi::preHEChannelEstimate(legacy, lltfEstimate, n, r.preHEEstimate);
    ZD::wlanHEDemodulate(&engine, sig_loop::received(air.siga, noiseVar, rng), cbw, siga);
    // Phase tracking relies on pilots, so it runs before the data rows are picked. Symbols and
    // channel estimate are cut with the same positions to stay aligned row by row.
    ZD::preHECommonPhaseErrorTracking(&engine, siga, r.preHEEstimate, cbw, tracked);
    wi::pickRows(tracked, dataPositions, data);
    wi::pickRows(r.preHEEstimate, dataPositions, estimate);
    ZD::preHESymbolEqualize(data, estimate, r.noiseVar, n, equalised);
    // This form takes two symbols as well as the four of extended range, so one receive path
    // serves all cases.
    ZD::b_wlanHESIGABitRecover(equalised, r.noiseVar, r.sigaBits, r.sigaFailed);
    return r;
}

void expectBits(const array<signed char, 1>& got, const signed char* want)
{
    // A fatal assertion leaves just this helper, so the calling test goes on after a mismatch;
    // want must point to 52 values.
    ASSERT_EQ(got.numel(), 52);
    for (int i = 0; i < 52; ++i) ASSERT_EQ(got[i], want[i]) << "HE-SIG-A bit " << i;
}

struct SUCase {
    const char* name;
    const char* cbw;
    double mcs, streams;
    bool extendedRange;
    float noiseVar;
};

class HESIGASULoop : public ::testing::TestWithParam<SUCase> {};

TEST_P(HESIGASULoop, RecoversBitsAndConfiguration)
{
    const SUCase& c = GetParam();
    ZuvevuriruZedudored engine;
    ZD::wlanHESUConfig tx;
    tx.b_init(ZD::config::makeText(c.cbw), 0.8, ZD::config::makeText("LDPC"), 2.0, 2.0, zdtest::row({c.mcs}),
              zdtest::row({c.streams}), c.extendedRange, false, 10.0, ZD::config::makeText("Direct"), false);
    tx.APEPLength = 1000.0;
    tx.BSSColor = 21.0;
    tx.TXOPDuration = 9.0;
    const HeAir air = transmitHE(engine, tx);
    // Seeded per case, so a case draws the same noise whether it runs alone or with others.
    std::mt19937 rng(7);
    const HeReceived r = receiveHE(engine, air, tx.ChannelBandwidth, c.noiseVar, rng);
    ASSERT_EQ(r.sigaFailed.numel(), 1);
    EXPECT_FALSE(r.sigaFailed[0]);
    signed char want[52];
    // The expected bits come from the transmitter's own bit function, so this compares the two
    // ends with one another.
    wi::heSIGABits(tx, want);
    expectBits(r.sigaBits, want);

    ZD::wlanHERecoveryConfig cfg;
    double txTime = 0.0;
    const double length = wi::heLSIGLength(tx, txTime);
    // Bandwidth and L-SIG length are taken from the transmitter; the L-SIG symbols served only the
    // channel estimate.
    cfg.init(tx.ChannelBandwidth, length);
    // The format has to be set before the bits are interpreted, as the bandwidth bits have another
    // meaning in extended range.
    if (c.extendedRange) cfg.set_PacketFormat();
    ASSERT_FALSE(cfg.interpretHESIGABits(r.sigaBits));
    EXPECT_EQ(cfg.MCS, c.mcs);
    EXPECT_EQ(cfg.NumSpaceTimeStreams, c.streams);
    EXPECT_EQ(cfg.BSSColor, 21.0);
    EXPECT_EQ(cfg.TXOPDuration, 9.0);
    EXPECT_EQ(cfg.GuardInterval, 0.8);
    EXPECT_EQ(cfg.HELTFType, 2.0);
    EXPECT_TRUE(ZD::config::equals(cfg.ChannelCoding, "LDPC"));
}

// HE-SIG-A is sent as BPSK whatever the data MCS, so MCS 11 is here only a value to carry through
// the noise. The extended-range cases go through the four-symbol form, the last with the strongest
// noise of the table.
INSTANTIATE_TEST_SUITE_P(Cases, HESIGASULoop,
                         ::testing::Values(SUCase{"SU20", "CBW20", 7, 2, false, 0.0f},
                                           SUCase{"SU80Noisy", "CBW80", 11, 1, false, 0.1f},
                                           SUCase{"SU160", "CBW160", 3, 2, false, 0.02f},
                                           SUCase{"ExtendedRange", "CBW20", 0, 1, true, 0.0f},
                                           SUCase{"ExtendedRangeNoisy", "CBW20", 2, 2, true, 0.2f}),
                         [](const ::testing::TestParamInfo<SUCase>& i) { return std::string(i.param.name); });

// codes holds one allocation code per 20 MHz subchannel, or a single full-band code with
// compression.
struct MUCase {
    const char* name;
    std::vector<double> codes;
    bool compression;
    double sigbMCS;
    float noiseVar;
};

class HESIGBLoop : public ::testing::TestWithParam<MUCase> {};

TEST_P(HESIGBLoop, RecoversCommonFieldAndUsers)
{
    const MUCase& c = GetParam();
    ZuvevuriruZedudored engine;
    ZD::wlanHEMUConfig tx;
    array<double, 2> codes;
    codes.set_size(1, static_cast<int>(c.codes.size()));
    for (int i = 0; i < codes.numel(); ++i) codes[i] = c.codes[static_cast<std::size_t>(i)];
    tx.init(codes, 0.8, 1.0, 2.0, c.sigbMCS);
    tx.SIGBCompression = c.compression;
    for (int u = 0; u < tx.User.numel(); ++u) {
        // Distinct station numbers let a received user be traced back to its transmit entry, and
        // the varying MCS shows up a swap.
        tx.User[u].STAID = 300.0 + u;
        tx.User[u].MCS = u % 10;
        tx.User[u].APEPLength = 500.0;
    }
    const HeAir air = transmitHE(engine, tx);
    std::mt19937 rng(11);
    const HeReceived r = receiveHE(engine, air, tx.ChannelBandwidth, c.noiseVar, rng);
    ASSERT_FALSE(r.sigaFailed[0]);
    std::array<signed char, 52> want{};
    wi::heSIGAMUBits(tx, want);
    expectBits(r.sigaBits, want.data());

    ZD::wlanHERecoveryConfig cfg;
    double txTime = 0.0;
    cfg.b_init(tx.ChannelBandwidth, wi::heLSIGLength(tx, txTime));
    ASSERT_FALSE(cfg.interpretHESIGABits(r.sigaBits));
    // Drawn once and used by both decodings below, so that their results can be compared entry by
    // entry.
    const array<creal32_T, 2> sigb = sig_loop::received(air.sigb, c.noiseVar, rng);
    // Decoding the common field writes into cfg; this copy lets the later decodings start again
    // from the HE-SIG-A state.
    const ZD::wlanHERecoveryConfig afterSIGA = cfg;
    // Compressed HE-SIG-B has no common field: the allocation and user counts were already set by
    // interpretHESIGABits.
    if (cfg.SIGBCompression == 0.0) {
        array<char, 2> status;
        heSIGBCommonFieldDecode(&engine, sigb, r.preHEEstimate, r.noiseVar, cfg, status);
        ASSERT_TRUE(ZD::config::equals(status, "Success"));
        ASSERT_EQ(cfg.AllocationIndex.numel(), codes.numel());
        for (int i = 0; i < codes.numel(); ++i) EXPECT_EQ(cfg.AllocationIndex[i], codes[i]);
    }
    array<bool, 2> failed;
    array<ZD::wlanHERecoveryConfig, 2> users;
    heSIGBUserFieldDecode(&engine, sigb, r.preHEEstimate, r.noiseVar, cfg, failed, users);
    ASSERT_EQ(users.numel(), tx.User.numel());
    ASSERT_EQ(failed.numel(), users.numel());
    // Users are matched by station number, not by position. Equal counts, numbers in range and no
    // number seen twice together prove that each transmitted user was found exactly once.
    std::vector<bool> seen(static_cast<std::size_t>(tx.User.numel()), false);
    for (int m = 0; m < users.numel(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(failed[m]);
        // An unset STAID of -1 gives -301 and fails the range check before it can index anything.
        const int u = static_cast<int>(users[m].STAID) - 300;
        ASSERT_TRUE(u >= 0 && u < tx.User.numel());
        EXPECT_FALSE(seen[static_cast<std::size_t>(u)]);
        seen[static_cast<std::size_t>(u)] = true;
        EXPECT_EQ(users[m].MCS, tx.User[u].MCS);
        EXPECT_EQ(users[m].NumSpaceTimeStreams, tx.User[u].NumSpaceTimeStreams);
        const ZD::wlanHEMURU& ru = tx.RU[static_cast<int>(tx.User[u].RUNumber) - 1];
        EXPECT_EQ(users[m].RUSize, ru.Size);
        EXPECT_EQ(users[m].RUIndex, ru.Index);
    }

    // The forms that work in a kept HE-SIG-B work give the same users, and
    // once warm take nothing from the heap.
    HeSIGBUserWork work;
    ZD::wlanHERecoveryConfig kept;
    array<char, 2> status;
    array<bool, 2> keptFailed;
    array<ZD::wlanHERecoveryConfig, 2> keptUsers;
    auto decodeInWork = [&] {
        // Starting over from afterSIGA keeps a run from depending on what the last one wrote; the
        // copy is itself part of the counted work.
        kept = afterSIGA;
        if (kept.SIGBCompression == 0.0) {
            heSIGBCommonFieldDecode(&engine, sigb, r.preHEEstimate, r.noiseVar, kept, status, work);
        }
        heSIGBUserFieldDecode(&engine, sigb, r.preHEEstimate, r.noiseVar, kept, work, keptFailed, keptUsers);
    };
    // The first run lets the work, the configuration and the outputs grow to size; the second,
    // with the same sizes, is the one counted.
    decodeInWork();
    EXPECT_EQ(zdtest::allocationsOf(decodeInWork), 0);
    ASSERT_EQ(keptUsers.numel(), users.numel());
    ASSERT_EQ(keptFailed.numel(), failed.numel());
    for (int m = 0; m < users.numel(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(keptFailed[m], failed[m]);
        EXPECT_EQ(keptUsers[m].STAID, users[m].STAID);
        EXPECT_EQ(keptUsers[m].MCS, users[m].MCS);
        EXPECT_EQ(keptUsers[m].NumSpaceTimeStreams, users[m].NumSpaceTimeStreams);
        EXPECT_EQ(keptUsers[m].SpaceTimeStreamStartIndex, users[m].SpaceTimeStreamStartIndex);
        EXPECT_EQ(keptUsers[m].RUSize, users[m].RUSize);
        EXPECT_EQ(keptUsers[m].RUIndex, users[m].RUIndex);
        EXPECT_TRUE(ZD::config::view(keptUsers[m].ChannelCoding) == ZD::config::view(users[m].ChannelCoding));
    }
}

// The cases cover 20 to 160 MHz and HE-SIG-B MCS 0 to 3. Compressed codes state the user count:
// 194 = 191 + 3 users at 20 MHz, and 212 = 191 + 16 + 5 users at 80 MHz.
INSTANTIATE_TEST_SUITE_P(
    Cases, HESIGBLoop,
    ::testing::Values(MUCase{"NineUsers20", {0}, false, 0.0, 0.0f}, MUCase{"Mixed40Noisy", {96, 15}, false, 1.0, 0.05f},
                      MUCase{"Ofdma80", {192, 112, 192, 0}, false, 0.0, 0.0f},
                      MUCase{"Ofdma160QAM", {192, 192, 192, 192, 96, 96, 0, 113}, false, 3.0, 0.01f},
                      MUCase{"MuMimoCompressed20", {194}, true, 0.0, 0.02f},
                      MUCase{"MuMimoCompressed80", {212}, true, 2.0, 0.0f}),
    [](const ::testing::TestParamInfo<MUCase>& i) { return std::string(i.param.name); });

}  // namespace
