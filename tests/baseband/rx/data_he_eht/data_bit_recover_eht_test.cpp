#include "baseband/rx/data_he_eht/data_bit_recover_he_eht.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"
#include "baseband/rx/signalling_eht/eht_sig_recover.h"
#include "baseband/rx/signalling_eht/u_sig_recover.h"
#include "baseband/tx/data_eht/eht_data.h"
#include "baseband/tx/fields_eht/eht_ltf.h"
#include "tests/baseband/rx/signalling_eht/eht_sig_loop_support.h"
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

// The user's configuration as the receiver recovers it from U-SIG and EHT-SIG
// of the transmit road's preamble.
ZD::wlanEHTRecoveryConfig recoveredUser(ZuvevuriruZedudored& engine, const ZD::d_wlanEHTMUConfig& tx)
{
    const eht_loop::Air air = eht_loop::transmit(engine, tx);
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(tx.ChannelBandwidth);
    array<double, 2> lengths;
    double txTime = 0.0, pe = 0.0;
    tx.validateMCSLength(lengths, txTime, pe);
    cfg.set_LSIGLength(ZD::wlan::internal::ehtLSIGLength(txTime));
    std::mt19937 rng(24);
    const eht_loop::Receiver r = eht_loop::receivePreamble(engine, air, cfg, 0.0f, rng);
    trackingRecoveryConfig options{};
    const char soft[4] = {'s', 'o', 'f', 't'};
    for (int i = 0; i < 4; ++i) options.DemapperDecision[static_cast<std::size_t>(i)] = soft[i];
    array<signed char, 2> bits;
    array<bool, 2> failed;
    ehtUSIGBitRecover_mod(r.usig, r.noiseVar, options, bits, failed);
    EXPECT_FALSE(cfg.interpretUSIGBits(bits, failed));
    const array<creal32_T, 3> sig = eht_loop::equaliseEHTSIG(engine, air, r, cfg, 0.0f, rng);
    array<signed char, 3> common;
    array<signed char, 2> userBits;
    array<bool, 3> flags;
    array<ZD::wlanEHTRecoveryConfig, 2> users;
    wlanEHTSIGBitRecover_mod(&engine, sig, r.noiseVar, cfg, common, userBits, flags, users);
    EXPECT_EQ(users.numel(), 1);
    return users.numel() > 0 ? users[0] : cfg;
}

struct Case {
    int mhz;
    double mcs;
    double apep;
    const char* decision;
    double ltfType = 4;
};

// EHT SU data fields of the transmit road (LDPC, one stream) decoded back to
// their PSDU bits through the EHT-LTF estimate and the equaliser; the
// recovered scrambler value is the transmitter's whole 11-bit initial value.
TEST(EhtDataBitRecover, TransmitRoadFieldsComeBackBitExact)
{
    const std::vector<Case> cases = {
        {20, 0, 200, "soft"}, {40, 7, 800, "soft"}, {80, 11, 1500, "hard"}, {80, 15, 300, "soft"},
        {160, 13, 4000, "soft"}, {80, 9, 2000, "soft", 2}, {80, 14, 400, "soft"},
    };
    ZuvevuriruZedudored engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mhz) + " MHz MCS " + std::to_string(c.mcs));
        ZD::d_wlanEHTMUConfig tx = hedata::ehtSU(engine, c.mhz, c.mcs, c.apep, c.mcs == 14);
        tx.EHTLTFType = c.ltfType;
        if (c.ltfType == 2) tx.GuardInterval = 1.6;
        const ZD::wlanEHTRecoveryConfig cfg = recoveredUser(engine, tx);
        array<double, 2> lengths;
        double txTime = 0.0, pe = 0.0;
        tx.validateMCSLength(lengths, txTime, pe);
        const array<ZD::cell_wrap_10, 2> psdus = hedata::psduList({lengths[0]});
        array<double, 2> seed;
        seed.set_size(1, 1);
        seed[0] = 1601;  // 11 bits: 110 0100 0001
        array<creal_T, 2> data, ltf;
        ZD::wlan::internal::ehtData(&engine, psdus, tx, seed, data);
        ZD::wlan::internal::ehtLTF(&engine, tx, ltf);

        array<double, 1> active, bins, dataPositions, pilots;
        double rate = 0, cp = 0, subchannels = 0, tones = 0;
        const double nfft = ZD::wlanEHTOFDMInfo(&engine, &cfg, active, bins, dataPositions, pilots, rate, cp,
                                                subchannels, tones);
        array<creal32_T, 3> ltfDemod, dataDemod, est, eq;
        array<ZD::SingleComplexCubeCell, 2> cells;
        ZD::wlan::internal::ehtLTFDemodulate(&engine, single(ltf), cfg.EHTLTFType, nfft, cp, tones, bins, ltfDemod);
        ZD::wlanEHTLTFChannelEstimate_mod(&engine, ltfDemod, cfg, est, cells);
        ASSERT_EQ(cells.numel(), 1);
        for (const creal32_T& v : cells[0].f1) ASSERT_TRUE(std::isfinite(v.re) && std::isfinite(v.im));
        ZD::wlan::internal::ehtLTFDemodulate(&engine, single(data), 4, nfft, cp, tones, bins, dataDemod);
        ZD::wlanEHTEqualize(dataDemod, est, 1e-4f, &cfg, eq);
        array<creal32_T, 3> dataTones;
        const int nd = dataPositions.size(0), rows = eq.size(0), cols = eq.size(1) * eq.size(2);
        dataTones.set_size(nd, eq.size(1), eq.size(2));
        for (int k = 0; k < cols; ++k) {
            for (int j = 0; j < nd; ++j) dataTones[j + nd * k] = eq[static_cast<int>(dataPositions[j]) - 1 + rows * k];
        }
        array<signed char, 1> out;
        const int recovered = wlanEHTDataBitRecover_mod(&engine, dataTones, unitCsi(dataTones), 1e-4f, &cfg,
                                                        zdtest::text("layered"), 0.75, 0.5, 12, true, c.decision, out);
        EXPECT_EQ(recovered, 1601);
        ASSERT_EQ(out.numel(), psdus[0].f1.numel());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), psdus[0].f1.begin()));
    }
}

}  // namespace
