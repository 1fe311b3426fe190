#include <gtest/gtest.h>

#include <fstream>

#include "nic/nic_portal.h"
#include "platform/vornique/global_preference.h"
#include "server/command_execution_service.h"
#include "server/tx_option_translation.h"
#include "server_test_environment.h"

namespace {

struct Expected {
    PacketFormatEnum format;
    uint16_t cbw;
    uint16_t gi;
    ChannelCodingEnum coding;
    uint8_t mcs;
    uint8_t sts;
    uint8_t ess;
};

void expectParameters(const ZuvevuriruFrameTxParameters& p, const Expected& e, const std::string& sentence) {
    EXPECT_EQ(p.frameFormat, e.format) << sentence;
    EXPECT_EQ(static_cast<uint16_t>(p.cbw), e.cbw) << sentence;
    EXPECT_EQ(static_cast<uint16_t>(p.guardInterval), e.gi) << sentence;
    EXPECT_EQ(p.coding.front(), e.coding) << sentence;
    EXPECT_EQ(p.mcs.front(), e.mcs) << sentence;
    EXPECT_EQ(p.numSTS.front(), e.sts) << sentence;
    EXPECT_EQ(p.numExtraSounding, e.ess) << sentence;
}

class TxOptionTranslation : public ::testing::Test {
protected:
    void apply(ZuvevuriruFrameTxParameters& parameters, const std::string& sentence) {
        applyTxOptions(parameters, service.parseSentence(sentence).values);
    }
    CommandExecutionServiceImpl service;
};

using F = PacketFormatEnum;
using C = ChannelCodingEnum;

TEST_F(TxOptionTranslation, DefaultPresetTakesFormatBandwidthAndCoding) {
    const std::pair<const char*, Expected> cases[] = {
        {"", {F::PacketFormat_HT, 20, 800, C::BCC, 0, 1, 0}},
        {"--format VHT --cbw 80", {F::PacketFormat_VHT, 80, 800, C::BCC, 0, 1, 0}},
        {"--format nonht", {F::PacketFormat_NonHT, 20, 800, C::BCC, 0, 1, 0}},
        {"--format hesu --coding ldpc", {F::PacketFormat_HESU, 20, 3200, C::LDPC, 0, 1, 0}},
        {"--format HESU --gi 800", {F::PacketFormat_HESU, 20, 800, C::BCC, 0, 1, 0}},
        {"--format HEMU", {F::PacketFormat_HEMU, 20, 3200, C::BCC, 0, 1, 0}},
        {"--format EHTSU --cbw 320 --mcs 13 --sts 2 --ess 1", {F::PacketFormat_EHTSU, 320, 3200, C::BCC, 13, 2, 1}},
        {"--mcs 259 --sts 257", {F::PacketFormat_HT, 20, 800, C::BCC, 3, 1, 0}},  // cut to the low 8 bits
        {"--gi 400", {F::PacketFormat_HT, 20, 400, C::BCC, 0, 1, 0}},
    };
    for (const auto& [sentence, expected] : cases) {
        ZuvevuriruFrameTxParameters parameters;
        apply(parameters, sentence);
        expectParameters(parameters, expected, sentence);
    }
}

TEST_F(TxOptionTranslation, EverySentenceRestoresTheDefaultsItOmits) {
    ZuvevuriruFrameTxParameters parameters;
    apply(parameters, "--format VHT --cbw 80 --coding LDPC --mcs 7 --sts 2 --ess 1 --prefer-ampdu");
    EXPECT_TRUE(parameters.preferAMPDU);
    apply(parameters, "");
    expectParameters(parameters, {F::PacketFormat_HT, 20, 800, C::BCC, 0, 1, 0}, "second sentence");
    EXPECT_FALSE(parameters.preferAMPDU);
}

TEST_F(TxOptionTranslation, OtherPresetKeepsFormatBandwidthAndCoding) {
    ZuvevuriruFrameTxParameters parameters;
    parameters.applyPreset("TR_CBW_40_HT");
    ASSERT_NE(parameters.preset, FrontEndModePreset::DEFAULT);
    const auto before = parameters;
    apply(parameters, "--format VHT --cbw 80 --coding LDPC --gi 400 --mcs 5 --sts 2 --ess 1");
    EXPECT_EQ(parameters.frameFormat, before.frameFormat);
    EXPECT_EQ(parameters.cbw, before.cbw);
    EXPECT_EQ(parameters.coding, before.coding);
    EXPECT_EQ(static_cast<uint16_t>(parameters.guardInterval), 400);
    EXPECT_EQ(parameters.mcs.front(), 5);
    EXPECT_EQ(parameters.numSTS.front(), 2);
    EXPECT_EQ(parameters.numExtraSounding, 1);
}

TEST_F(TxOptionTranslation, UnknownFormatChangesNothingAndUnknownCodingIsIgnored) {
    ZuvevuriruFrameTxParameters parameters;
    apply(parameters, "--mcs 4");
    try {
        apply(parameters, "--format HE-SU --mcs 9");
        FAIL() << "no error for an unknown format";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "[Tessarine]: invalid packet format value: HE-SU.\n");
    }
    EXPECT_EQ(parameters.mcs.front(), 4);
    apply(parameters, "--coding LDPC");
    apply(parameters, "--coding Turbo");
    EXPECT_EQ(parameters.coding.front(), C::LDPC);
}

TEST_F(TxOptionTranslation, HEAndPrecodingOptions) {
    ZuvevuriruFrameTxParameters parameters;
    apply(parameters, "--high-doppler");
    EXPECT_TRUE(parameters.heHighDoppler);
    EXPECT_EQ(parameters.heMidamblePeriodicity, 10);
    apply(parameters, "--high-doppler 20 --extended-range --precoding-for-prehe true");
    EXPECT_EQ(parameters.heMidamblePeriodicity, 20);
    EXPECT_TRUE(parameters.txHEExtendedRange);
    EXPECT_TRUE(parameters.precodingForPreHE);
    ASSERT_FALSE(parameters.precoding.has_value());
    apply(parameters, "--precoding-distance 12.5");
    ASSERT_TRUE(parameters.precoding.has_value());
    EXPECT_DOUBLE_EQ(parameters.precoding->distance, 12.5);
    // Per-user lists that were emptied get their first entry back.
    parameters.mcs.clear();
    parameters.coding.clear();
    apply(parameters, "--mcs 2");
    EXPECT_EQ(parameters.mcs, std::vector<uint8_t>{2});
    EXPECT_EQ(parameters.coding, std::vector<ChannelCodingEnum>{C::BCC});
}

TEST_F(TxOptionTranslation, FixedPowerScalePreference) {
    const auto main = GlobalPreference::getInstance("main");
    ZuvevuriruFrameTxParameters parameters;
    parameters.txPowerScale = 0.25;
    main->remove("bb_tx_use_fixed_power_scale");
    apply(parameters, "");
    EXPECT_EQ(parameters.txPowerScale, 0.25);
    main->setBool("bb_tx_use_fixed_power_scale", false);
    apply(parameters, "");
    EXPECT_EQ(parameters.txPowerScale, 0.25);
    main->setBool("bb_tx_use_fixed_power_scale", true);
    main->setDouble("bb_tx_fixed_power_scale", 0.7);
    apply(parameters, "");
    EXPECT_EQ(parameters.txPowerScale, 0.7);
    main->remove("bb_tx_use_fixed_power_scale");
    main->remove("bb_tx_fixed_power_scale");
}

TEST_F(TxOptionTranslation, NICKeepsTheUpdatedParameters) {
    const auto nic = NICPortal::getInstance()->getNIC("virtualsdr7");
    const auto copy = updateUserSpecifiedTxParameters(nic, service.parseSentence("--format VHT --mcs 6").values);
    EXPECT_EQ(copy.frameFormat, F::PacketFormat_VHT);
    EXPECT_EQ(nic->getUserSpecifiedTxParameters().frameFormat, F::PacketFormat_VHT);
    EXPECT_EQ(nic->getUserSpecifiedTxParameters().mcs.front(), 6);
}

}  // namespace
