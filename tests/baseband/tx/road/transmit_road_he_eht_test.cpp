// The HE and EHT branches of the transmit road: each format is sent, its
// configuration carries the A-MPDU length as APEP length (4-octet delimiter,
// the MPDU with its FCS, padding to 4 octets: 100 octets -> 108), the
// waveform is as long as the configuration's packet, no MPDU list gives a
// no-data packet of the single-user formats, and what a PPDU cannot carry is
// refused with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "baseband/config/parameters/timing_eht.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/tx/road/tx_road_state.h"
#include "baseband/tx/waveform/tx_parameters_builders.h"
#include "tests/baseband/tx/road/transmit_road_test_support.h"
#include "tests/baseband/tx/tx_test_arrays.h"

namespace {

using ZD::coder::array;

using txtest::RoadRun;
using txtest::row;
using txtest::run;

TxParameters parameters(std::uint8_t format, CBWEnum cbw, int users, double mcs, CodingSchemeEnum coding)
{
    TxParameters p = txtest::roadParameters(format, users, mcs, coding);
    p.cbw = cbw;
    return p;
}

// Lists of one 100-octet MPDU for `users` users (0: no list at all).
array<ZD::cell_wrap_2, 1> mpduLists(int users) { return txtest::mpduLists(users, 1, 100, 3); }

template <typename Config>
double packetSamples(const Config& cfg)
{
    array<double, 2> lengths, prefixes, appended;
    if constexpr (std::is_same_v<Config, ZD::wlanHESUConfig> || std::is_same_v<Config, ZD::wlanHEMUConfig>) {
        ZD::wlan::internal::HeTimingParameters t;
        return ZD::wlan::internal::hePacketSamplesPerSymbol(cfg, lengths, prefixes, appended, t);
    } else {
        ZD::wlan::internal::EhtTimingParameters t;
        return ZD::wlan::internal::ehtPacketSamplesPerSymbol(cfg, lengths, prefixes, appended, t);
    }
}

TEST(TransmitRoadHEEHT, HESingleUserAndExtendedRange)
{
    ZuvevuriruZedudored engine;
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        TxParameters p = parameters(3, CBWEnum::CBW20, 1, 2, CodingSchemeEnum::BCC);
        p.txHEExtendedRange = extended;
        const RoadRun r = run(engine, mpduLists(1), p);
        ASSERT_EQ(r.refusal, "");
        EXPECT_EQ(r.configurations.heSU.APEPLength, 108.0);
        EXPECT_EQ(r.configurations.heSU.isExtendedRangeFormat(), extended);
        EXPECT_EQ(r.waveform.size(0), packetSamples(r.configurations.heSU));
        EXPECT_EQ(r.waveform.size(1), 1);
    }
}

TEST(TransmitRoadHEEHT, NoMPDUListGivesANoDataPacket)
{
    ZuvevuriruZedudored engine;
    // HE: pre-HE fields and HE-STF 36 us, one 4x HE-LTF of 13.6 us, 4 us extension.
    TxParameters he = parameters(3, CBWEnum::CBW20, 1, 0, CodingSchemeEnum::BCC);
    RoadRun r = run(engine, mpduLists(0), he);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.configurations.heSU.APEPLength, 0.0);
    EXPECT_EQ(r.waveform.size(0), (36000 + 13600 + 4000) / 50);
    // EHT at 80 MHz: 32 us, one EHT-SIG symbol, EHT-STF, one 4x EHT-LTF, 4 us extension.
    TxParameters eht = parameters(5, CBWEnum::CBW80, 1, 0, CodingSchemeEnum::LDPC);
    r = run(engine, mpduLists(0), eht);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.waveform.size(0), (32000 + 4000 + 4000 + 13600 + 4000) * 80 / 1000);
}

TEST(TransmitRoadHEEHT, HEMultiUserOneListForAllOrOnePerUser)
{
    ZuvevuriruZedudored engine;
    TxParameters p = parameters(4, CBWEnum::CBW20, 2, 3, CodingSchemeEnum::BCC);
    p.allocationIndex = row({192, 192});
    p.guardInterval = GIEnum::GI3200;
    for (int lists : {1, 2}) {
        SCOPED_TRACE(lists);
        const RoadRun r = run(engine, mpduLists(lists), p);
        ASSERT_EQ(r.refusal, "");
        const ZD::wlanHEMUConfig& cfg = r.configurations.heMU;
        ASSERT_EQ(cfg.User.numel(), 2);
        for (int u = 0; u < 2; ++u) EXPECT_EQ(cfg.User[u].APEPLength, 108.0);
        for (int i = 0; i < cfg.RU.numel(); ++i) EXPECT_EQ(ZD::config::view(cfg.RU[i].SpatialMapping), "Hadamard");
        EXPECT_EQ(r.waveform.size(0), packetSamples(cfg));
    }
    // A user without MPDUs sends nothing; the other is sent.
    array<ZD::cell_wrap_2, 1> two = mpduLists(2);
    two[1].f1.set_size(1, 0);
    const RoadRun r = run(engine, two, p);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.configurations.heMU.User[1].APEPLength, 0.0);
    EXPECT_EQ(r.waveform.size(0), packetSamples(r.configurations.heMU));
}

TEST(TransmitRoadHEEHT, EHTSingleAndMultiUser)
{
    ZuvevuriruZedudored engine;
    for (CBWEnum cbw : {CBWEnum::CBW20, CBWEnum::CBW160}) {
        SCOPED_TRACE(static_cast<int>(cbw));
        const TxParameters p = parameters(5, cbw, 1, 9, CodingSchemeEnum::LDPC);
        const RoadRun r = run(engine, mpduLists(1), p);
        ASSERT_EQ(r.refusal, "");
        // The EHT SU configuration is not handed back: build it as the road does.
        ZD::d_wlanEHTMUConfig cfg;
        if (cbw == CBWEnum::CBW160) {
            b_TxParameters::makeEHTSUConfig1632(&engine, p.mcs, p.numSTS, 1, cbw, p.guardInterval, 0, false, 4,
                                                p.precoding, cfg);
        } else {
            b_TxParameters::makeEHTSUConfig248(&engine, p.mcs, p.numSTS, 1, cbw, p.guardInterval, p.coding, 0, false,
                                               4, p.precoding, cfg);
        }
        cfg.User[0].APEPLength = 108.0;
        EXPECT_EQ(r.waveform.size(0), packetSamples(cfg));
    }
    TxParameters mu = parameters(6, CBWEnum::CBW20, 9, 4, CodingSchemeEnum::LDPC);
    mu.allocationIndex = row({0});  // nine 26-tone RUs
    const RoadRun r = run(engine, mpduLists(1), mu);
    ASSERT_EQ(r.refusal, "");
    const ZD::c_wlanEHTMUConfig& cfg = r.configurations.ehtMUTransmit;
    ASSERT_EQ(cfg.User.numel(), 9);
    for (int u = 0; u < 9; ++u) EXPECT_EQ(cfg.User[u].APEPLength, 108.0);
    EXPECT_EQ(r.waveform.size(0), packetSamples(cfg));
}

TEST(TransmitRoadHEEHT, Refusals)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* reason;
        std::function<TxParameters()> make;
        int lists;
    };
    const Case cases[] = {
        {"MPDU lists of 2 users for 9",
         [] {
             TxParameters p = parameters(4, CBWEnum::CBW20, 9, 0, CodingSchemeEnum::BCC);
             p.allocationIndex = row({0});
             return p;
         },
         2},
        {"no MPDU list",
         [] {
             TxParameters p = parameters(6, CBWEnum::CBW20, 9, 0, CodingSchemeEnum::LDPC);
             p.allocationIndex = row({0});
             return p;
         },
         0},
        {"BCC on an RU of 484 tones", [] { return parameters(3, CBWEnum::CBW40, 1, 0, CodingSchemeEnum::BCC); }, 1},
        {"1.6 us guard interval with HE-LTF type 4",
         [] {
             TxParameters p = parameters(3, CBWEnum::CBW20, 1, 0, CodingSchemeEnum::BCC);
             p.guardInterval = GIEnum::GI1600;
             return p;
         },
         1},
        {"320", [] { return parameters(5, CBWEnum::CBW320, 1, 13, CodingSchemeEnum::LDPC); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const RoadRun r = run(engine, mpduLists(c.lists), c.make());
        EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << r.refusal;
        EXPECT_EQ(r.waveform.numel(), 0);
    }
}

}  // namespace
