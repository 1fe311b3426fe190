#include <gtest/gtest.h>

#include <fstream>

#include "nic/nic_portal.h"
#include "platform/vornique/global_preference.h"
#include "server/command_execution_service.h"
#include "operator_error_expectation.h"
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
        // Where BCC is forbidden (an RU over 242 tones, an MCS above 9), the default coding is LDPC.
        {"--format HESU --cbw 40", {F::PacketFormat_HESU, 40, 3200, C::LDPC, 0, 1, 0}},
        {"--format HESU --mcs 10", {F::PacketFormat_HESU, 20, 3200, C::LDPC, 10, 1, 0}},
        {"--format EHTSU --cbw 160 --mcs 13 --sts 2 --ess 1", {F::PacketFormat_EHTSU, 160, 3200, C::LDPC, 13, 2, 1}},
        {"--format VHT --cbw 160", {F::PacketFormat_VHT, 160, 800, C::BCC, 0, 1, 0}},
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

// What the transmitter cannot send is refused with the reason and what is accepted, and the
// parameters stay as they were.
TEST_F(TxOptionTranslation, RefusedCombinationsChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"--format HE-SU --mcs 4", "invalid packet format value: HE-SU; accepted (in any case): nonHT, HT, VHT, HESU, EHTSU"},
        {"--format HEMU", "--format HEMU is refused: a multi-user PPDU needs an RU allocation"},
        {"--format ehtmu", "--format ehtmu is refused: a multi-user PPDU needs an RU allocation"},
        {"--format HESU --cbw 40 --coding BCC",
         "--coding BCC is refused for HESU at 40 MHz with MCS 0: BCC codes RUs of at most 242 tones and 40 MHz is an RU "
         "of 484 tones; use --coding LDPC"},
        {"--format EHTSU --cbw 160 --coding bcc", "--coding BCC is refused for EHTSU at 160 MHz with MCS 0: BCC codes RUs "
                                                  "of at most 242 tones and 160 MHz is an RU of 1992 tones"},
        {"--format HESU --mcs 11 --coding BCC", "BCC codes MCS 0 to 9 only, and MCS 11 is LDPC-coded; use --coding LDPC"},
        {"--format nonHT --coding LDPC", "--coding LDPC is refused for nonHT, which is BCC-coded only"},
        {"--format HT --cbw 80", "a bandwidth of 80 MHz is refused for HT; accepted (--cbw): 20, 40"},
        {"--format nonHT --cbw 40", "a bandwidth of 40 MHz is refused for nonHT; accepted (--cbw): 20"},
        {"--format EHTSU --cbw 320", "a bandwidth of 320 MHz is refused for EHTSU; accepted (--cbw): 20, 40, 80, 160 (the transmitter builds "
                                     "no 320 MHz EHT PPDU"},
        {"--mcs 8", "--mcs 8 is refused for HT; accepted: 0 to 7"},
        {"--format HESU --mcs 12", "--mcs 12 is refused for HESU; accepted: 0 to 11"},
        {"--format HESU --gi 400", "--gi 400 is refused for HESU; accepted: 800, 3200"},
        {"--format nonHT --gi 400", "--gi 400 is refused for nonHT; accepted: 800"},
        {"--format VHT --mcs 9", "VHT MCS 9 at 20 MHz with 1 space-time stream is not a valid rate"},
        {"--format VHT --cbw 80 --mcs 6 --sts 3", "VHT MCS 6 at 80 MHz with 3 space-time streams is not a valid rate"},
        {"--format HESU --cbw 40 --extended-range", "--extended-range is refused for HESU at 40 MHz"},
        {"--format VHT --extended-range", "--extended-range is refused for VHT at 20 MHz"},
        {"--format VHT --high-doppler", "--high-doppler is refused for VHT: midambles exist in HESU PPDUs only"},
    };
    for (const auto& [sentence, text] : cases) {
        ZuvevuriruFrameTxParameters parameters;
        apply(parameters, "--mcs 4");
        const auto before = parameters.toString();
        expectOperatorError([&] { apply(parameters, sentence); }, sentence, text);
        EXPECT_EQ(parameters.toString(), before) << sentence;
    }
    // A receiver's preset wider than any PPDU the transmitter builds stands.
    ZuvevuriruFrameTxParameters receiver;
    receiver.applyPreset("TR_CBW_320_EHTSU");
    EXPECT_NO_THROW(apply(receiver, ""));
    EXPECT_EQ(static_cast<unsigned>(receiver.cbw), 320U);
    // Their neighbours that the standard allows pass.
    for (const char* sentence : {"--format VHT --mcs 9 --sts 3", "--format VHT --cbw 40 --mcs 9", "--format HESU --gi 800",
                                 "--format HESU --extended-range --high-doppler 20", "--format HESU --mcs 9 --coding BCC"}) {
        ZuvevuriruFrameTxParameters parameters;
        EXPECT_NO_THROW(apply(parameters, sentence)) << sentence;
    }
}

TEST_F(TxOptionTranslation, HEAndPrecodingOptions) {
    ZuvevuriruFrameTxParameters parameters;
    apply(parameters, "--format HESU --high-doppler");
    EXPECT_TRUE(parameters.heHighDoppler);
    EXPECT_EQ(parameters.heMidamblePeriodicity, 10);
    apply(parameters, "--format HESU --high-doppler 20 --extended-range --precoding-for-prehe true");
    EXPECT_EQ(parameters.heMidamblePeriodicity, 20);
    EXPECT_TRUE(parameters.txHEExtendedRange);
    EXPECT_TRUE(parameters.precodingForPreHE);
    ASSERT_FALSE(parameters.precoding.has_value());
    apply(parameters, "--format HESU --precoding-distance 12.5");
    ASSERT_TRUE(parameters.precoding.has_value());
    EXPECT_DOUBLE_EQ(parameters.precoding->distance, 12.5);
    // Per-user lists that were emptied get their first entry back.
    parameters.mcs.clear();
    parameters.coding.clear();
    apply(parameters, "--format HESU --mcs 2");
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
