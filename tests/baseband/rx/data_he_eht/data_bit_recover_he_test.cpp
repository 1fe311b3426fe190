#include "baseband/rx/data_he_eht/data_bit_recover_he_eht.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/signalling_he/he_demodulate.h"
#include "baseband/tx/data_he/he_data.h"
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"
#include "tests/baseband/rx/data_he_eht/unit_csi.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"

namespace {

using ZD::coder::array;

array<creal32_T, 2> single(const array<creal_T, 2>& y)
{
    array<creal32_T, 2> out;
    out.set_size(y.size(0), y.size(1));
    for (int i = 0; i < y.numel(); ++i) out[i] = {static_cast<float>(y[i].re), static_cast<float>(y[i].im)};
    return out;
}

struct Received {
    std::vector<signed char> psdu;
    int seed = -1;
};

// The receiver's configuration from the transmitted HE-SIG-A bits and L-SIG
// length.
ZD::wlanHERecoveryConfig recoveredConfig(const ZD::wlanHESUConfig& tx)
{
    std::array<signed char, 52> bits{};
    ZD::wlan::internal::heSIGABits(tx, bits.data());
    array<signed char, 1> sigA;
    sigA.set_size(52);
    std::copy(bits.begin(), bits.end(), sigA.begin());
    double txTime = 0.0;
    const double length = ZD::wlan::internal::heLSIGLength(tx, txTime);
    ZD::wlanHERecoveryConfig cfg;
    cfg.init(tx.ChannelBandwidth, length);
    if (tx.ExtendedRange) cfg.set_PacketFormat();
    EXPECT_FALSE(cfg.interpretHESIGABits(sigA));
    return cfg;
}

// The transmit road's HE SU data field and HE-LTF, the receiver's
// configuration from the transmitted HE-SIG-A bits and L-SIG length, then the
// HE-LTF estimate, equalisation, the data tones and the bit recovery.
Received loop(ZuvevuriruZedudored& engine, const ZD::wlanHESUConfig& tx, const array<ZD::cell_wrap_10, 2>& psdus,
              double seed, const char* decision)
{
    array<double, 2> scrambler;
    scrambler.set_size(1, 1);
    scrambler[0] = seed;
    array<creal_T, 2> data, ltf;
    ZD::wlan::internal::heData(&engine, psdus, tx, scrambler, data);
    ZD::wlan::internal::heLTF(&engine, tx, ltf);
    const ZD::wlanHERecoveryConfig cfg = recoveredConfig(tx);
    const double ru[2] = {cfg.RUSize, cfg.RUIndex};
    array<creal32_T, 3> ltfDemod, dataDemod, est, eq;
    ZD::wlanHEDemodulate(&engine, single(ltf), cfg.ChannelBandwidth, cfg.GuardInterval, cfg.HELTFType, ru, ltfDemod);
    ZD::heLTFChannelEstimate(&engine, ltfDemod, &cfg, est);
    ZD::wlanHEDemodulate(&engine, single(data), cfg.ChannelBandwidth, cfg.GuardInterval, 4, ru, dataDemod);
    ZD::heEqualizeCombine(dataDemod, est, 1e-4f, &cfg, eq);
    array<double, 1> active, bins, dataPositions, pilots;
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    ZD::wlanHEOFDMInfo(&engine, cfg.ChannelBandwidth, cfg.GuardInterval, ru, active, bins, dataPositions, pilots, rate,
                       cp, subchannels, tones);
    // One symbol more than the field has: ignored, and cut from the array.
    array<creal32_T, 3> dataTones;
    const int nd = dataPositions.size(0), rows = eq.size(0), nsym = eq.size(1), nss = eq.size(2);
    dataTones.set_size(nd, nsym + 1, nss);
    for (int ss = 0; ss < nss; ++ss) {
        for (int n = 0; n <= nsym; ++n) {
            for (int j = 0; j < nd; ++j) {
                dataTones[j + nd * (n + (nsym + 1) * ss)] =
                    n < nsym ? eq[static_cast<int>(dataPositions[j]) - 1 + rows * (n + nsym * ss)] : creal32_T{9, 9};
            }
        }
    }
    array<signed char, 1> out;
    Received r;
    r.seed = wlanHEDataBitRecover_mod(&engine, dataTones, unitCsi(dataTones), 1e-4f, cfg, zdtest::text("norm"), 0.75,
                                      0.5, 12, true, decision, out);
    EXPECT_EQ(dataTones.size(1), nsym);
    const creal32_T last = dataTones[dataTones.numel() - 1];
    const creal32_T want = eq[static_cast<int>(dataPositions[nd - 1]) - 1 + rows * (nsym * nss - 1)];
    EXPECT_EQ(last.re, want.re);
    EXPECT_EQ(last.im, want.im);
    r.psdu.assign(out.begin(), out.end());
    return r;
}

double psduLength(const ZD::wlanHESUConfig& cfg)
{
    ZD::wlan::internal::HeCodingParameters r;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra);
    return r.PSDULength;
}

struct Case {
    const char* name;
    const char* cbw;
    double mcs, streams;
    const char* coding;
    bool dcm, stbc;
    double apep;
    const char* decision;
    bool extendedRange106 = false;
};

// HE SU data fields of the transmit road decoded back to their PSDU bits
// (noise-free, Direct mapping, one antenna per stream). The recovered
// scrambler value is the transmitter's initial value.
TEST(HeDataBitRecover, TransmitRoadFieldsComeBackBitExact)
{
    const std::vector<Case> cases = {
        {"BCC MCS 0", "CBW20", 0, 1, "BCC", false, false, 100, "soft"},
        {"BCC MCS 0 hard", "CBW20", 0, 1, "BCC", false, false, 100, "hard"},
        {"BCC MCS 1 DCM", "CBW20", 1, 1, "BCC", true, false, 60, "soft"},
        {"BCC MCS 4 DCM", "CBW20", 4, 1, "BCC", true, false, 300, "soft"},
        {"LDPC MCS 7", "CBW20", 7, 1, "LDPC", false, false, 500, "soft"},
        {"LDPC MCS 11 two streams", "CBW40", 11, 2, "LDPC", false, false, 1200, "soft"},
        {"LDPC MCS 5 hard", "CBW20", 5, 1, "LDPC", false, false, 400, "hard"},
        {"LDPC MCS 3 STBC", "CBW20", 3, 2, "LDPC", false, true, 300, "soft"},
        {"BCC MCS 2 STBC", "CBW20", 2, 2, "BCC", false, true, 200, "soft"},
        {"LDPC MCS 9 160 MHz", "CBW160", 9, 1, "LDPC", false, false, 3000, "soft"},
        {"extended range 242 BCC MCS 0 DCM", "CBW20", 0, 1, "BCC", true, false, 120, "soft"},
        {"extended range 106 BCC MCS 0", "CBW20", 0, 1, "BCC", false, false, 90, "soft", true},
        // N_SD 51, N_CBPS 51, N_DBPS 25: post-FEC blocks of N_DBPS / R = 50.
        {"extended range 106 BCC MCS 0 DCM", "CBW20", 0, 1, "BCC", true, false, 40, "soft", true},
        {"extended range 106 BCC MCS 0 DCM hard", "CBW20", 0, 1, "BCC", true, false, 77, "hard", true},
    };
    ZuvevuriruZedudored engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZD::wlanHESUConfig tx = hedata::heSU(c.cbw, c.mcs, c.stbc ? 1 : c.streams, c.coding, 3.2, c.apep, c.streams);
        tx.DCM = c.dcm;
        tx.STBC = c.stbc;
        if (c.stbc) tx.NumSpaceTimeStreams = 2;
        if (std::string(c.name).rfind("extended range", 0) == 0) tx.ExtendedRange = true;
        tx.Upper106ToneRU = c.extendedRange106;
        const array<ZD::cell_wrap_10, 2> psdus = hedata::psduList({psduLength(tx)});
        const Received r = loop(engine, tx, psdus, 93, c.decision);
        EXPECT_EQ(r.seed, 93);
        ASSERT_EQ(r.psdu.size(), static_cast<std::size_t>(psdus[0].f1.numel()));
        EXPECT_TRUE(std::equal(r.psdu.begin(), r.psdu.end(), psdus[0].f1.begin()));
    }
}

// Counts from the air are checked before they index anything: a signalled
// length of more data symbols than were received, and a stream count of none.
TEST(HeDataBitRecover, SignalledCountsBeyondTheReceivedSymbolsAreRefused)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanHERecoveryConfig cfg = recoveredConfig(hedata::heSU("CBW20", 0, 1, "BCC", 3.2, 300));
    double txTime = 0.0, pe = 0.0;
    ASSERT_GT(cfg.validateConfig(txTime, pe), 2.0);
    array<creal32_T, 3> symbols;
    symbols.set_size(234, 2, 1);
    array<signed char, 1> out;
    EXPECT_THROW(wlanHEDataBitRecover_mod(&engine, symbols, unitCsi(symbols), 0.1f, cfg, zdtest::text("bp"), 0.75, 0.5,
                                          12, true, "soft", out),
                 std::invalid_argument);
    symbols.set_size(234, 400, 0);
    EXPECT_THROW(wlanHEDataBitRecover_mod(&engine, symbols, unitCsi(symbols), 0.1f, cfg, zdtest::text("bp"), 0.75, 0.5,
                                          12, true, "soft", out),
                 std::invalid_argument);
}

}  // namespace
