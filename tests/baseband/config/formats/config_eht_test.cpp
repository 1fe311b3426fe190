/*
 * Checks what EHT MU configurations derive from their settings: coding and padding figures, symbol
 * timing, the sample layout of a packet and the index range of its fields. A test starts from one
 * of the init variants, usually through su20, then overwrites single fields or swaps the whole
 * allocation with setAllocation. The configuration must be complete before a derived function
 * runs, since that function takes the RU and user rows as they stand at the call. Expected values
 * are worked by hand, so a failure points at a rule and not at a stored capture.
 */
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/field_indices_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/timing_eht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zdtest;
using ZD::wlan::type::ChannelCoding;

namespace {

// The three user fields are written after init because init fills in the user itself, for example
// its MCS and an APEP length of 100. The remaining init arguments ask for one transmit antenna and
// no DUP mode.
ZD::d_wlanEHTMUConfig su20(double gi, double ltf, ChannelCoding coding, double apep, double mcs)
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.init(nullptr, gi, ltf, 1.0, 0.0, false);
    cfg.User[0].ChannelCoding = coding;
    cfg.User[0].APEPLength = apep;
    cfg.User[0].MCS = mcs;
    return cfg;
}

// The entries of users are 1-based positions in the configuration's User row, which is how an RU
// and its users refer to each other.
ZD::b_wlanEHTRU ru(std::initializer_list<double> sizes, std::initializer_list<double> indices,
                   std::initializer_list<double> users)
{
    ZD::b_wlanEHTRU r;
    r.PowerBoostFactor = 1.0;
    r.SpatialMapping = 0;
    r.Beamforming = true;
    r.Size = row(sizes);
    r.Index = row(indices);
    r.UserNumbers = row(users);
    return r;
}

// Replaces the allocation of a transmitter with the given RUs, one default
// user per entry of `userRU` (its RU number).
void setAllocation(ZD::EHTMUConfig& cfg, const std::vector<ZD::b_wlanEHTRU>& rus, const std::vector<double>& userRU)
{
    coder::array<ZD::b_wlanEHTRU, 2> r;
    r.set_size(1, static_cast<int>(rus.size()));
    for (std::size_t k = 0; k < rus.size(); ++k) r[static_cast<int>(k)] = rus[k];
    coder::array<ZD::b_wlanEHTUser, 2> u;
    u.set_size(1, static_cast<int>(userRU.size()));
    // RU numbers are held twice, in UserRUNumbers and in RUNumber of each user, and both are
    // 1-based. The loop writes the two together so they cannot disagree.
    cfg.UserRUNumbers.set_size(1, static_cast<int>(userRU.size()));
    for (std::size_t k = 0; k < userRU.size(); ++k) {
        // User 0 of the old allocation is the pattern for every new user, so the new row is built
        // aside and handed over only after the loop. Coding, APEP length and MCS chosen in su20
        // therefore survive, while STA-IDs count up from 0.
        ZD::b_wlanEHTUser user = cfg.User[0];
        user.STAID = static_cast<double>(k);
        user.RUNumber = userRU[k];
        u[static_cast<int>(k)] = user;
        cfg.UserRUNumbers[static_cast<int>(k)] = userRU[k];
    }
    cfg.set_RU(r);
    cfg.set_User(u);
}

// The init variants differ in bandwidth, and a member pointer lets one loop run them through the
// same checks. Whatever the variant, the result is one RU that holds user 1, and a user that
// refers back to RU 1.
TEST(EHTConfig, SingleUserInitsBuildTheWholeBandRU)
{
    struct Case {
        void (ZD::d_wlanEHTMUConfig::*init)(ZuvevuriruZedudored*, double, double, double, double, bool);
        bool dup;
        const char* bandwidth;
        std::vector<double> sizes;
        double mcs;
    };
    // DUP mode changes the MCS from 0 to 14. It also changes the RU at 80 MHz, where 968 tones
    // replace the usual 996, while the 20 MHz RU keeps its 242.
    const Case cases[] = {
        {&ZD::d_wlanEHTMUConfig::init, false, "CBW20", {242}, 0},
        {&ZD::d_wlanEHTMUConfig::init, true, "CBW20", {242}, 14},
        {&ZD::d_wlanEHTMUConfig::b_init, false, "CBW40", {484}, 0},
        {&ZD::d_wlanEHTMUConfig::c_init, false, "CBW80", {996}, 0},
        {&ZD::d_wlanEHTMUConfig::c_init, true, "CBW80", {968}, 14},
        {&ZD::d_wlanEHTMUConfig::d_init, true, "CBW160", {1992}, 14},
        {&ZD::d_wlanEHTMUConfig::e_init, false, "CBW320", {3984}, 0},
    };
    for (const Case& c : cases) {
        ZD::d_wlanEHTMUConfig cfg;
        (cfg.*c.init)(nullptr, 0.8, 2.0, 2.0, 0.0, c.dup);
        SCOPED_TRACE(c.bandwidth);
        EXPECT_EQ(str(cfg.ChannelBandwidth), c.bandwidth);
        // The row lengths are asserted, not just expected, because the lines below index element
        // 0.
        ASSERT_EQ(cfg.RU.numel(), 1);
        ASSERT_EQ(cfg.User.numel(), 1);
        EXPECT_EQ(values(cfg.RU[0].Size), c.sizes);
        EXPECT_EQ(values(cfg.RU[0].Index), std::vector<double>{1});
        EXPECT_EQ(values(cfg.RU[0].UserNumbers), std::vector<double>{1});
        const ZD::b_wlanEHTUser& u = cfg.User[0];
        EXPECT_EQ(u.APEPLength, 100.0);
        EXPECT_EQ(u.MCS, c.mcs);
        EXPECT_EQ(u.ChannelCoding, ChannelCoding::LDPC);
        EXPECT_EQ(u.STAID, 0.0);
        EXPECT_EQ(u.PostFECPaddingSeed, 1.0);
        EXPECT_EQ(u.RUNumber, 1.0);
        EXPECT_EQ(cfg.EHTDUPMode, c.dup);
        EXPECT_FALSE(cfg.IsOFDMA);
        EXPECT_EQ(cfg.PreEHTCyclicShifts, -75.0);
        EXPECT_EQ(cfg.NumTransmitAntennas, 2.0);
        EXPECT_EQ(cfg.compressionMode(), 1.0);
    }
}

// Covers configurations on the receive side, whose bandwidth may come as a shortened text. A
// unique beginning is completed whatever its case: cbw8 becomes CBW80, and CBW1 can only be
// CBW160. A text that begins no bandwidth name is stored as five blanks.
TEST(EHTConfig, ReceiveTemplatesCompleteTheirBandwidth)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {{"cbw8", "CBW80"}, {"CBW1", "CBW160"}, {"x", "     "}, {"CBW", "CBW40"}};
    for (const Case& c : cases) {
        ZD::e_wlanEHTMUConfig cfg;
        // A preset bandwidth makes the ambiguous case visible: CBW begins several names, and the
        // value expected after init is this same CBW40.
        cfg.ChannelBandwidth = text("CBW40");
        cfg.init(nullptr, text(c.given));
        EXPECT_EQ(str(cfg.ChannelBandwidth), c.stored) << c.given;
    }
    ZD::d_wlanEHTMUConfig rx;
    // Set before f_init to show that the call writes bandwidth, guard interval and LTF type but
    // leaves the antenna count as the caller chose it.
    rx.NumTransmitAntennas = 3.0;
    rx.f_init(nullptr);
    EXPECT_EQ(str(rx.ChannelBandwidth), "CBW20");
    EXPECT_EQ(rx.GuardInterval, 3.2);
    EXPECT_EQ(rx.EHTLTFType, 4.0);
    EXPECT_EQ(rx.NumTransmitAntennas, 3.0);

    // Two 320 MHz variants that differ in their RUs: this one has none after init, so code that
    // indexes RU[0] must not be given it, while the one below brings a single 3984-tone RU.
    ZD::b_wlanEHTMUConfig ref;
    ref.init(nullptr);
    EXPECT_EQ(str(ref.ChannelBandwidth), "CBW320");
    EXPECT_EQ(ref.RU.numel(), 0);
    EXPECT_EQ(ref.PuncturedSubchannels.numel(), 8);
    ZD::wlanEHTMUConfig set;
    set.init(nullptr);
    ASSERT_EQ(set.RU.numel(), 1);
    EXPECT_EQ(values(set.RU[0].Size), std::vector<double>{3984});
}

TEST(EHTConfig, ChannelCodingTextsComplete)
{
    struct Case {
        const char* given;
        ChannelCoding expected;
    };
    // A misspelt text must not turn into BCC silently.
    const Case cases[] = {{"LDPC", ChannelCoding::LDPC},      {"lDpC", ChannelCoding::LDPC},
                          {"ldp", ChannelCoding::LDPC},       {"bcc", ChannelCoding::BCC},
                          {"B", ChannelCoding::BCC},          {"LDPCX", ChannelCoding::Unresolved},
                          {"turbo", ChannelCoding::Unresolved}, {"", ChannelCoding::Unresolved}};
    for (const Case& c : cases) {
        ZD::b_wlanEHTUser u;
        // Starting from LDPC means that a BCC or Unresolved result can only have come from the
        // setter.
        u.ChannelCoding = ChannelCoding::LDPC;
        u.set_ChannelCoding(text(c.given));
        EXPECT_EQ(u.ChannelCoding, c.expected) << '"' << c.given << '"';
    }
    ZD::d_wlanEHTMUConfig cfg = su20(0.8, 2.0, ChannelCoding::BCC, 100, 0);
    coder::array<double, 2> lengths;
    EXPECT_TRUE(cfg.validateConfig(lengths));
    // A blank inside the word keeps it from matching, so the coding becomes Unresolved. The same
    // configuration passed validation just before, which leaves the coding as the only reason for
    // the refusal.
    cfg.User[0].set_ChannelCoding(text("bc c"));
    EXPECT_FALSE(cfg.validateConfig(lengths));
    ZD::b_wlanEHTUser d;
    // Called without an argument, the setters write defaults. The STA-ID default is 1, unlike the
    // 0 that the single-user inits give their user.
    d.set_ChannelCoding();
    d.set_STAID();
    d.set_APEPLength();
    EXPECT_EQ(d.ChannelCoding, ChannelCoding::LDPC);
    EXPECT_EQ(d.STAID, 1.0);
    EXPECT_EQ(d.APEPLength, 100.0);
}

// The padding process of the EHT PHY worked by hand for a few users.
TEST(EHTCodingParameters, PaddingOfSingleUsers)
{
    // B is 8 * 100 data bits plus 16 service and 6 tail bits. The padding P splits into whole
    // octets for the MAC and a rest below 8 bits for the PHY: 27 = 24 + 3 and 13 = 8 + 5. The MAC
    // octets lengthen the PSDU, so 100 becomes 103 in the first case and 101 in the second.
    struct Case {
        std::vector<double> sizes;
        double mcs;
        bool dup;
        double nsd, ncbps, ndbps, ncbpsShort, aInit, nsym, a, macPad, phyPad, postFEC, psdu;
    };
    // 242 tones, MCS 0: N_DBPS = 234 * 1/2 = 117, B = 822, excess 3 -> a_init 1
    //   (N_DBPS,short 30), N_SYM 8, P = 7*117 + 30 - 822 = 27, post-FEC 234 - 60.
    // 484+242 at MCS 15 (DCM, BPSK): N_SD 702/2, N_DBPS floor(351/2) = 175,
    //   N_CBPS,short 90, excess 822 mod 175 = 122 -> a_init ceil(122/45) = 3,
    //   N_SYM 5, P = 4*175 + 135 - 822 = 13, post-FEC 351 - 270.
    const Case cases[] = {
        {{242}, 0, false, 234, 234, 117, 60, 1, 8, 1, 24, 3, 174, 103},
        {{484, 242}, 15, false, 351, 351, 175, 90, 3, 5, 3, 8, 5, 81, 101},
    };
    for (const Case& c : cases) {
        ZD::d_wlanEHTMUConfig cfg = su20(0.8, 2.0, ChannelCoding::BCC, 100, c.mcs);
        // The RU is created without sizes and filled in afterwards, because ru() takes initializer
        // lists and the sizes of a case are a vector known only at run time.
        setAllocation(cfg, {ru(std::initializer_list<double>(), {}, {1})}, {1});
        cfg.RU[0].Size.set_size(1, static_cast<int>(c.sizes.size()));
        for (std::size_t k = 0; k < c.sizes.size(); ++k) cfg.RU[0].Size[static_cast<int>(k)] = c.sizes[k];
        coder::array<ZD::wlan::internal::EhtCodingParameters, 1> r;
        double nsymInit, a, aInit;
        bool extra, dup;
        const double nsym = ZD::wlan::internal::ehtCodingParameters(&cfg, r, nsymInit, a, aInit, extra, dup);
        ASSERT_EQ(r.numel(), 1);
        EXPECT_EQ(r[0].NumDataSubcarriers, c.nsd);
        EXPECT_EQ(r[0].CodedBitsPerSymbol, c.ncbps);
        EXPECT_EQ(r[0].DataBitsPerSymbol, c.ndbps);
        EXPECT_EQ(r[0].CodedBitsPerShortSymbol, c.ncbpsShort);
        EXPECT_EQ(r[0].DCM, c.mcs == 15.0);
        EXPECT_EQ(aInit, c.aInit);
        EXPECT_EQ(nsym, c.nsym);
        EXPECT_EQ(a, c.a);
        EXPECT_FALSE(extra);
        EXPECT_EQ(r[0].NumMACPadBits, c.macPad);
        EXPECT_EQ(r[0].NumPHYPadBits, c.phyPad);
        EXPECT_EQ(r[0].NumPostFECPadBits, c.postFEC);
        EXPECT_EQ(r[0].PSDULength, c.psdu);
    }
}

// DUP mode is switched on by hand after an ordinary 80 MHz init, so the RU still has 996 tones
// with 980 data subcarriers. The quartering must come from the mode flag and not from the 968-tone
// RU that a DUP init would build.
TEST(EHTCodingParameters, DupModeQuartersTheSubcarriers)
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.c_init(nullptr, 0.8, 2.0, 1.0, 0.0, false);
    cfg.EHTDUPMode = true;
    cfg.User[0].MCS = 14;
    coder::array<ZD::wlan::internal::EhtCodingParameters, 1> r;
    double nsymInit, a, aInit;
    bool extra, dup;
    ZD::wlan::internal::ehtCodingParameters(&cfg, r, nsymInit, a, aInit, extra, dup);
    EXPECT_EQ(r[0].NumDataSubcarriers, 245.0);  // 980 / 4
    EXPECT_EQ(r[0].CodedBitsPerShortSymbol, 60.0);
    EXPECT_TRUE(dup);
}

TEST(EHTCodingParameters, InactiveAndSilentUsers)
{
    ZD::d_wlanEHTMUConfig cfg = su20(0.8, 2.0, ChannelCoding::BCC, 100, 0);
    // Two 106-tone RUs: the second holds the marker STA-ID with a long APEP.
    setAllocation(cfg, {ru({106}, {1}, {1}), ru({106}, {2}, {2})}, {1, 2});
    cfg.User[1].STAID = 2046;
    // Were this user counted, its 8 * 5000 + 22 = 40022 bits would need 785 symbols of 51 bits,
    // far from the 17 expected. The long APEP makes a wrongly included user impossible to miss.
    cfg.User[1].APEPLength = 5000;
    coder::array<ZD::wlan::internal::EhtCodingParameters, 1> r;
    double nsymInit, a, aInit;
    bool extra, dup;
    const double nsym = ZD::wlan::internal::ehtCodingParameters(&cfg, r, nsymInit, a, aInit, extra, dup);
    // 106 tones, MCS 0: N_DBPS 51; B = 822 -> ceil(822/51) = 17 symbols.
    EXPECT_EQ(nsym, 17.0);
    coder::array<double, 2> lengths;
    cfg.psduLength(lengths);
    EXPECT_EQ(values(lengths)[1], 0.0);

    coder::array<ZD::cell_wrap_7, 2> idx, sizes;
    coder::array<double, 2> users, sts, boost, numbers;
    double k;
    // The return value still covers both entries, while k and the lists describe only RUs with an
    // active user. Code that walks the lists must therefore be bounded by k.
    EXPECT_EQ(cfg.ruInfo(idx, sizes, users, sts, boost, numbers, k), 2.0);
    EXPECT_EQ(k, 1.0);
    EXPECT_EQ(values(numbers), std::vector<double>{1});

    // Now the last active user has nothing to send either. The symbol count drops to 0, and both
    // a-factors take the value 4 instead of keeping figures from the previous call.
    cfg.User[0].APEPLength = 0;
    cfg.psduLength(lengths);
    EXPECT_EQ(values(lengths), (std::vector<double>{0, 0}));
    EXPECT_EQ(ZD::wlan::internal::ehtCodingParameters(&cfg, r, nsymInit, a, aInit, extra, dup), 0.0);
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(aInit, 4.0);
}

TEST(EHTTiming, ConstantsAndPacketExtension)
{
    struct Case {
        double gi, ltf, symbol, ltfSymbol;
    };
    // Durations are in nanoseconds and include the guard interval. A data symbol is 12800 plus the
    // guard, so 0.8 us gives 13600. The LTF part scales with its type: 2x is 6400 + 800 = 7200,
    // and 1x with a 1.6 us guard is 3200 + 1600 = 4800.
    const Case cases[] = {{0.8, 2, 13600, 7200}, {3.2, 4, 16000, 16000}, {1.6, 1, 14400, 4800}};
    for (const Case& c : cases) {
        ZD::wlan::internal::EhtTimingParameters t;
        ZD::wlan::internal::ehtTimingRelatedConstants(c.gi, c.ltf, t);
        EXPECT_EQ(t.SymbolDuration, c.symbol);
        EXPECT_EQ(t.DurationEHTLTFSymbol, c.ltfSymbol);
        EXPECT_EQ(t.DurationPacketExtension, 0.0);
    }
    // The largest padding of the users counts, here 16 us. An a-factor of 3 leaves one of four
    // segments after the data, worth 4 us, so 16 - 4 = 12 us remain for the extension.
    coder::array<double, 1> padding;
    padding.set_size(2);
    padding[0] = 8;
    padding[1] = 16;
    ZD::wlan::internal::EhtTimingParameters t;
    ZD::wlan::internal::ehtTimingRelatedConstants(text("CBW80"), 0.8, 2, 3, padding, 5, t);
    EXPECT_EQ(t.DurationPacketExtension, 12000.0);
    // With a symbol count of 0 neither padding nor a-factor matters. The extension is then fixed
    // by bandwidth: 8 us at 320 MHz and 4 us at 160 MHz.
    ZD::wlan::internal::ehtTimingRelatedConstants(text("CBW320"), 0.8, 2, 3, padding, 0, t);
    EXPECT_EQ(t.DurationPacketExtension, 8000.0);
    ZD::wlan::internal::ehtTimingRelatedConstants(text("CBW160"), 0.8, 2, 3, padding, 0, t);
    EXPECT_EQ(t.DurationPacketExtension, 4000.0);
}

// EHT SU, 20 MHz, BCC, APEP 100, MCS 0, GI 0.8, 2x LTF, EHT-SIG MCS 0.
TEST(EHTPacket, SingleUser20MHzLayout)
{
    const ZD::d_wlanEHTMUConfig cfg = su20(0.8, 2.0, ChannelCoding::BCC, 100, 0);
    coder::array<double, 2> lengths;
    double txTime, pe;
    // The same user as in the first padding case, so 8 symbols and 103 octets. The time is in
    // microseconds, and 160 us at 20 MHz are the 3200 samples checked below.
    EXPECT_EQ(cfg.validateMCSLength(lengths, txTime, pe), 8.0);
    EXPECT_EQ(values(lengths), std::vector<double>{103});
    EXPECT_EQ(txTime, 160.0);
    EXPECT_EQ(pe, 0.0);

    ZD::wlan::internal::EhtSigCodingInfo sig;
    coder::array<ZD::cell_wrap_7, 2> lists;
    ZD::wlan::internal::ehtSIGCodingInfoLocal(&cfg, sig, lists);
    EXPECT_EQ(sig.NumEHTSIGSymbols, 2.0);

    coder::array<double, 2> samples, cp, ext;
    ZD::wlan::internal::EhtTimingParameters t;
    EXPECT_EQ(ZD::wlan::internal::ehtPacketSamplesPerSymbol(cfg, samples, cp, ext, t), 3200.0);
    // One entry per symbol, guard interval included: L-STF, L-LTF, L-SIG, RL-SIG, two U-SIG, two
    // EHT-SIG, EHT-STF and one EHT-LTF symbol of 7200 ns, which is 144 samples. These add up to
    // 1024, and the eight data symbols of 272 bring the total to 3200.
    std::vector<double> expectSamples = {160, 160, 80, 80, 80, 80, 80, 80, 80, 144};
    std::vector<double> expectCP = {0, 32, 16, 16, 16, 16, 16, 16, 0, 16};
    for (int k = 0; k < 8; ++k) {
        expectSamples.push_back(272);
        expectCP.push_back(16);
    }
    EXPECT_EQ(values(samples), expectSamples);
    EXPECT_EQ(values(cp), expectCP);
    EXPECT_EQ(values(ext), std::vector<double>(18, 0.0));

    ZD::FieldPair lstf, lltf, lsig, rlsig, usig, ehtsig, ehtstf, ehtltf;
    ZD::FieldRows data, packetExtension;
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, usig, ehtsig, ehtstf, ehtltf, data, packetExtension);
    const std::vector<std::vector<unsigned>> pairs = {
        {lstf[0], lstf[1]},   {lltf[0], lltf[1]},     {lsig[0], lsig[1]},     {rlsig[0], rlsig[1]},
        {usig[0], usig[1]},   {ehtsig[0], ehtsig[1]}, {ehtstf[0], ehtstf[1]}, {ehtltf[0], ehtltf[1]}};
    // Ranges are 1-based with both ends included, and each starts one past the end of the field
    // before it. The data range from 1025 to 3200 holds 2176 = 8 * 272 samples.
    const std::vector<std::vector<unsigned>> expected = {{1, 160},   {161, 320}, {321, 400}, {401, 480},
                                                         {481, 640}, {641, 800}, {801, 880}, {881, 1024}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(values(data), (std::vector<unsigned>{1025, 3200}));
    // A field of zero length has no row at all, so a caller has to check size(0) before it reads a
    // start index.
    EXPECT_EQ(packetExtension.size(0), 0);
}

TEST(EHTPacket, WithoutDataTheExtensionFollowsTheLTF)
{
    ZD::d_wlanEHTMUConfig cfg = su20(3.2, 4.0, ChannelCoding::LDPC, 0, 0);
    // One stream needs one EHT-LTF symbol, and these two extras make the three counted below.
    cfg.NumExtraLTFSymbols = 2;
    coder::array<double, 2> samples, cp, ext;
    ZD::wlan::internal::EhtTimingParameters t;
    // An NDP: one EHT-SIG symbol (26 bits), 3 EHT-LTF symbols, no data.
    ZD::wlan::internal::ehtPacketSamplesPerSymbol(cfg, samples, cp, ext, t);
    ASSERT_EQ(samples.numel(), 7 + 1 + 3);
    // The packet extension gets no entry of its own. Its 80 samples are added to the last symbol,
    // here an EHT-LTF of 320, and the ext row tells how many of the 400 belong to it.
    EXPECT_EQ(samples[samples.numel() - 1], 0.02 * (16000 + 4000));
    EXPECT_EQ(ext[ext.numel() - 1], 80.0);

    ZD::FieldPair lstf, lltf, lsig, rlsig, usig, ehtsig, ehtstf, ehtltf;
    ZD::FieldRows data, packetExtension;
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, usig, ehtsig, ehtstf, ehtltf, data, packetExtension);
    EXPECT_EQ(ehtsig[1], 720u);
    EXPECT_EQ(ehtltf[0], 801u);
    EXPECT_EQ(ehtltf[1], 800u + 3 * 320);
    EXPECT_EQ(data.size(0), 0);
    EXPECT_EQ(values(packetExtension), (std::vector<unsigned>{1761, 1840}));
}

TEST(EHTPacket, LTFSymbolsFollowTheLargestRUStreamTotal)
{
    struct Case {
        std::vector<double> streams;  // users of one RU
        double ltfs;
    };
    // The streams of all users in the RU are added before the LTF count is chosen. Totals above 1
    // are rounded up to an even number: 2 + 3 = 5 gives 6, 3 gives 4 and 4 + 3 = 7 gives 8.
    const Case cases[] = {{{1}, 1}, {{2, 3}, 6}, {{3}, 4}, {{4, 3}, 8}};
    for (const Case& c : cases) {
        ZD::d_wlanEHTMUConfig cfg = su20(0.8, 2.0, ChannelCoding::LDPC, 100, 0);
        std::vector<double> userRU(c.streams.size(), 1.0);
        setAllocation(cfg, {ru({242}, {1}, {})}, userRU);
        for (std::size_t k = 0; k < c.streams.size(); ++k) cfg.User[static_cast<int>(k)].NumSpaceTimeStreams = c.streams[k];
        coder::array<double, 2> samples, cp, ext;
        ZD::wlan::internal::EhtTimingParameters t;
        ZD::wlan::internal::ehtPacketSamplesPerSymbol(cfg, samples, cp, ext, t);
        int ltfs = 0;
        // EHT-LTF symbols are recognised by their shape. With a 0.8 us guard and 2x LTF they have
        // 144 samples, while data symbols have 272 and the other fields 80 or 160.
        for (int k = 0; k < samples.numel(); ++k) ltfs += samples[k] == 144.0 && cp[k] == 16.0 ? 1 : 0;
        EXPECT_EQ(ltfs, c.ltfs);
    }
}

}  // namespace
