// Tx parameters into format configurations: the texts, the MCS forms, the
// spatial mapping rules, the HT extension-stream matrix and the precoding
// matrix installed as the Custom mapping.
#include "baseband/tx/waveform/tx_parameters_builders.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/tx/tx_test_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace {

using ZD::coder::array;

using txtest::row;

array<CodingSchemeEnum, 2> codings(std::initializer_list<CodingSchemeEnum> v)
{
    array<CodingSchemeEnum, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    int i = 0;
    for (CodingSchemeEnum x : v) r[i++] = x;
    return r;
}

std::string str(const array<char, 2>& t) { return std::string(ZD::config::view(t)); }

constexpr CodingSchemeEnum BCC = CodingSchemeEnum::BCC;
constexpr CodingSchemeEnum LDPC = CodingSchemeEnum::LDPC;

TEST(TxParametersBuilders, NonHTKeepsAnMCSOfItsTableAndRefusesOthers)
{
    ZD::wlanNonHTConfig cfg;
    b_TxParameters::makeNonHTConfig(row({7}), 2, CBWEnum::CBW40, 1500, cfg);
    EXPECT_EQ(cfg.MCS, 7.0);
    EXPECT_EQ(cfg.PSDULength, 1500.0);
    EXPECT_EQ(cfg.NumTransmitAntennas, 2.0);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW40");
    for (double bad : {8.0, -1.0, 2.5, std::nan("")}) {
        try {
            b_TxParameters::makeNonHTConfig(row({bad}), 1, CBWEnum::CBW20, 100, cfg);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("MCS"), std::string::npos) << e.what();
        }
    }
}

struct HTBuild {
    ZuvevuriruZedudored engine;
    PrecodingParameters precoding;
    ZD::wlanHTConfig cfg;

    void build(double mcs, array<double, 2>& sts, double antennas, double ess,
               const array<double, 2>& mpdus = row({100}), CodingSchemeEnum coding = BCC)
    {
        b_TxParameters::makeHTConfig(&engine, row({mcs}), sts, antennas, CBWEnum::CBW20, GIEnum::GI400,
                                     codings({coding}), ess, false, precoding, mpdus, cfg);
    }
};

TEST(TxParametersBuilders, HTFormsItsMCSFromTheStreamsAndCapsThemAtFour)
{
    HTBuild b;
    array<double, 2> sts = row({5});
    b.build(3, sts, 1, 0);
    EXPECT_EQ(sts[0], 4.0);  // written back into the caller's list
    EXPECT_EQ(b.cfg.NumSpaceTimeStreams, 4.0);
    EXPECT_EQ(b.cfg.MCS, 27.0);
    EXPECT_EQ(b.cfg.NumTransmitAntennas, 4.0);
    EXPECT_EQ(str(b.cfg.GuardInterval), "Short");
    EXPECT_FALSE(b.cfg.AggregatedMPDU);
    EXPECT_EQ(b.cfg.PSDULength, 100.0);
    array<double, 2> one = row({1});
    b.build(0, one, 1, 0, row({1500, 300}), LDPC);
    EXPECT_TRUE(b.cfg.AggregatedMPDU);
    EXPECT_EQ(b.cfg.PSDULength, 1024.0);
    EXPECT_EQ(str(b.cfg.ChannelCoding), "LDPC");
    array<double, 2> s = row({1});
    EXPECT_THROW(b.build(8, s, 1, 0), std::invalid_argument);
    EXPECT_THROW(b_TxParameters::makeHTConfig(&b.engine, row({0}), s, 1, CBWEnum::CBW80, GIEnum::GI800, codings({BCC}),
                                              0, false, b.precoding, row({100}), b.cfg),
                 std::invalid_argument);
}

TEST(TxParametersBuilders, HTSpatialMappingRules)
{
    struct Case {
        double antennas;
        double streams;
        double expectAntennas;
        const char* mapping;
    };
    for (const Case& c : {Case{1, 1, 1, "Direct"}, Case{2, 2, 2, "Hadamard"}, Case{1, 3, 3, "Hadamard"},
                          Case{4, 2, 4, "Hadamard"}}) {
        HTBuild b;
        array<double, 2> sts = row({c.streams});
        b.build(0, sts, c.antennas, 0);
        EXPECT_EQ(b.cfg.NumTransmitAntennas, c.expectAntennas);
        EXPECT_EQ(str(b.cfg.SpatialMapping), c.mapping) << c.antennas << " x " << c.streams;
    }
}

TEST(TxParametersBuilders, HTExtensionStreamsMapOntoTheFirstAntennas)
{
    HTBuild b;
    array<double, 2> sts = row({4});
    b.build(0, sts, 2, 1);
    EXPECT_EQ(b.cfg.NumExtensionStreams, 1.0);
    EXPECT_EQ(b.cfg.NumTransmitAntennas, 4.0);
    EXPECT_EQ(str(b.cfg.SpatialMapping), "Custom");
    ASSERT_EQ(b.cfg.SpatialMappingMatrix.size(0), 5);
    ASSERT_EQ(b.cfg.SpatialMappingMatrix.size(1), 4);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool one = r == c || (r == 4 && c == 0);
            EXPECT_EQ(b.cfg.SpatialMappingMatrix.at(r, c, 0).re, one ? 1.0 : 0.0) << r << "," << c;
        }
    }
    // Over the HT-LTF budget: no extension stream, and active precoding is ignored.
    HTBuild d;
    d.precoding.txDistance = 10.0;
    array<double, 2> two = row({2});
    d.build(0, two, 2, 3);
    EXPECT_EQ(d.cfg.NumExtensionStreams, 0.0);
    EXPECT_EQ(d.cfg.NumTransmitAntennas, 4.0);
    ASSERT_EQ(d.cfg.SpatialMappingMatrix.size(0), 2);
    EXPECT_EQ(d.cfg.SpatialMappingMatrix.at(1, 1, 0).re, 1.0);
    EXPECT_EQ(d.cfg.SpatialMappingMatrix.at(0, 1, 0).re, 0.0);
}

TEST(TxParametersBuilders, EveryHTBuildDrawsOnceFromTheEngineStream)
{
    HTBuild b;
    ZuvevuriruZedudored reference;
    for (int i = 0; i < 3; ++i) {
        array<double, 2> sts = row({1});
        b.build(0, sts, 1, 0);
        EXPECT_EQ(b.cfg.SpatialMappingMatrix.size(0), static_cast<int>(ZD::randi(&reference)));
        EXPECT_EQ(b.cfg.SpatialMappingMatrix.size(1), 4);
    }
}

TEST(TxParametersBuilders, HTPrecodingInstallsTheSteeringMatrixOfItsTones)
{
    HTBuild b;
    b.precoding.txDistance = 30.0;
    array<double, 2> sts = row({1});
    b.build(0, sts, 2, 0);
    EXPECT_EQ(str(b.cfg.SpatialMapping), "Custom");
    ASSERT_EQ(b.precoding.subcarrierIndices.numel(), 56);
    EXPECT_EQ(b.precoding.subcarrierIndices[0], -28.0);
    EXPECT_EQ(b.precoding.subcarrierIndices[55], 28.0);
    EXPECT_EQ(b.precoding.subcarrierSpacing, 312500.0);
    EXPECT_EQ(b.precoding.numTxAntennas, 2.0);
    EXPECT_EQ(b.cfg.SpatialMappingMatrix.size(0), 56);
    EXPECT_EQ(b.cfg.SpatialMappingMatrix.size(1), 1);
    EXPECT_EQ(b.cfg.SpatialMappingMatrix.size(2), 2);
}

TEST(TxParametersBuilders, ASteeringMatrixOfTooFewStreamsIsRefused)
{
    // The distance source steers one stream; two cannot be mapped with it.
    HTBuild b;
    b.precoding.txDistance = 30.0;
    array<double, 2> sts = row({2});
    EXPECT_THROW(b.build(0, sts, 2, 0), std::invalid_argument);
    PrecodingParameters explicitMatrix;
    explicitMatrix.steeringMatrix.set_size(56, 2, 1);  // two streams, one antenna
    explicitMatrix.steeringMatrix[0] = {1.0, 0.0};
    ZD::wlanVHTConfig cfg;
    EXPECT_THROW(b_TxParameters::makeVHTConfig(row({0}), row({2}), 2, CBWEnum::CBW20, GIEnum::GI800, codings({BCC}),
                                               0, 0, explicitMatrix, cfg),
                 std::invalid_argument);
}

TEST(TxParametersBuilders, VHTMappingUsersAndCodings)
{
    struct Case {
        double antennas;
        double ess;
        const char* mapping;
    };
    for (const Case& c : {Case{2, 0, "Direct"}, Case{3, 0, "Hadamard"}, Case{3, 1, "Direct"}}) {
        PrecodingParameters precoding;
        ZD::wlanVHTConfig cfg;
        b_TxParameters::makeVHTConfig(row({5}), row({2}), c.antennas, CBWEnum::CBW80, GIEnum::GI800,
                                      codings({LDPC}), c.ess, 0, precoding, cfg);
        EXPECT_EQ(str(cfg.SpatialMapping), c.mapping);
        EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
        EXPECT_EQ(str(cfg.GuardInterval), "Long");
    }
    PrecodingParameters precoding;
    ZD::wlanVHTConfig cfg;
    b_TxParameters::makeVHTConfig(row({1, 2, 3}), row({1, 1, 2}), 4, CBWEnum::CBW40, GIEnum::GI400,
                                  codings({BCC, LDPC, BCC}), 0, 5, precoding, cfg);
    EXPECT_EQ(cfg.NumUsers, 3.0);
    ASSERT_EQ(cfg.UserPositions.numel(), 3);
    ASSERT_EQ(cfg.ChannelCoding.numel(), 3);
    for (int u = 0; u < 3; ++u) EXPECT_EQ(cfg.UserPositions[u], u);
    EXPECT_EQ(str(cfg.ChannelCoding[1].f1), "LDPC");
    EXPECT_EQ(str(cfg.ChannelCoding[2].f1), "BCC");
    EXPECT_THROW(b_TxParameters::makeVHTConfig(row({10}), row({1}), 1, CBWEnum::CBW20, GIEnum::GI800,
                                               codings({BCC}), 0, 0, precoding, cfg),
                 std::invalid_argument);
}

TEST(TxParametersBuilders, EHTSUCodingAndMapping)
{
    ZuvevuriruZedudored engine;
    const PrecodingParameters none;
    struct Case {
        CBWEnum cbw;
        double mcs;
        double streams;
        double antennas;
        CodingSchemeEnum coding;
        ZD::wlan::type::ChannelCoding expectCoding;
        std::uint8_t expectMapping;
    };
    using CC = ZD::wlan::type::ChannelCoding;
    for (const Case& c : {Case{CBWEnum::CBW80, 9, 2, 2, BCC, CC::BCC, 0}, Case{CBWEnum::CBW80, 10, 2, 2, BCC, CC::LDPC, 0},
                          Case{CBWEnum::CBW80, 9, 5, 8, BCC, CC::LDPC, 1}, Case{CBWEnum::CBW20, 3, 1, 2, BCC, CC::BCC, 1},
                          Case{CBWEnum::CBW10, 3, 1, 1, BCC, CC::BCC, 0}}) {
        ZD::d_wlanEHTMUConfig cfg;
        b_TxParameters::makeEHTSUConfig248(&engine, row({c.mcs}), row({c.streams}), c.antennas, c.cbw,
                                           GIEnum::GI800, codings({c.coding}), 0, false, 2, none, cfg);
        ASSERT_EQ(cfg.User.numel(), 1);
        EXPECT_EQ(cfg.User[0].ChannelCoding, c.expectCoding) << c.mcs << " " << c.streams;
        EXPECT_EQ(cfg.User[0].STAID, 1.0);
        EXPECT_EQ(cfg.User[0].APEPLength, 100.0);
        EXPECT_EQ(cfg.RU[0].SpatialMapping, c.expectMapping) << c.antennas << " " << c.streams;
        if (c.cbw == CBWEnum::CBW10) {
            EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
        }
    }
    // The distance and phased-array sources need the tones of the format,
    // which the EHT SU builders do not fill in: their matrix maps nothing.
    PrecodingParameters distance;
    distance.txDistance = 5.0;
    ZD::d_wlanEHTMUConfig steered;
    EXPECT_THROW(b_TxParameters::makeEHTSUConfig248(&engine, row({3}), row({1}), 2, CBWEnum::CBW20, GIEnum::GI800,
                                                    codings({BCC}), 0, false, 2, distance, steered),
                 std::invalid_argument);
    ZD::d_wlanEHTMUConfig wide;
    b_TxParameters::makeEHTSUConfig1632(&engine, row({3}), row({1}), 1, CBWEnum::CBW160, GIEnum::GI800, 0, false, 2,
                                        none, wide);
    EXPECT_EQ(wide.User[0].ChannelCoding, CC::LDPC);
    EXPECT_EQ(str(wide.ChannelBandwidth), "CBW160");
    EXPECT_THROW(b_TxParameters::makeEHTSUConfig1632(&engine, row({16}), row({1}), 1, CBWEnum::CBW320,
                                                     GIEnum::GI800, 0, false, 2, none, wide),
                 std::invalid_argument);
}

TEST(TxParametersBuilders, MultiUserBuildersNumberTheirUsersAndUseHadamard)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHEMUConfig he;
    // Allocation 0: nine 26-tone RUs of one user each.
    const array<double, 2> mcs = row({0, 1, 2, 3, 4, 5, 6, 7, 8});
    const array<double, 2> sts = row({1, 1, 1, 1, 1, 1, 1, 1, 1});
    const array<CodingSchemeEnum, 2> cod = codings({BCC, LDPC, BCC, BCC, BCC, BCC, BCC, BCC, BCC});
    b_TxParameters::makeHEMUConfig(mcs, sts, 2, GIEnum::GI800, cod, row({0}), 2, 0, he);
    ASSERT_EQ(he.User.numel(), 9);
    for (int u = 0; u < 9; ++u) {
        EXPECT_EQ(he.User[u].STAID, u + 1.0);
        EXPECT_EQ(he.User[u].APEPLength, 100.0);
        EXPECT_EQ(he.User[u].MCS, static_cast<double>(u));
    }
    EXPECT_EQ(str(he.User[1].ChannelCoding), "LDPC");
    for (int r = 0; r < he.RU.numel(); ++r) EXPECT_EQ(str(he.RU[r].SpatialMapping), "Hadamard");
    EXPECT_THROW(b_TxParameters::makeHEMUConfig(row({0, 1}), sts, 2, GIEnum::GI800, cod, row({0}), 2, 0, he),
                 std::invalid_argument);  // nine users, two MCS entries

    ZD::c_wlanEHTMUConfig eht;
    b_TxParameters::makeEHTMUConfig(&engine, mcs, sts, 2, GIEnum::GI800, cod, 0, row({0}), 0, false, 2, eht);
    ASSERT_GT(eht.User.numel(), 0);
    for (int u = 0; u < eht.User.numel(); ++u) EXPECT_EQ(eht.User[u].STAID, u + 1.0);
    for (int r = 0; r < eht.RU.numel(); ++r) EXPECT_EQ(eht.RU[r].SpatialMapping, 1);
}

}  // namespace
