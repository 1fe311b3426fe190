#include "frame/tx_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(TxParameters, DefaultText) {
    const ZuvevuriruFrameTxParameters p;
    EXPECT_EQ(p.preset, FrontEndModePreset::DEFAULT);
    EXPECT_EQ(p.toString(),
              "tx_param[preset=DEFAULT, type=HT, CBW=20, MCS=0, numSTS=1, Coding=BCC, GI=0.8us, numESS=0, "
              "sounding(11n)=1, prefix=8us, postfix=0us]");
}

TEST(TxParameters, FormatDependentText) {
    struct Case {
        PacketFormatEnum format;
        bool highDoppler;
        uint8_t periodicity;
        const char* middle;
    };
    const Case cases[] = {
        {PacketFormatEnum::PacketFormat_HESU, false, 20, ", HiDoppler=0, ER=1"},
        {PacketFormatEnum::PacketFormat_HESU, true, 20, ", HiDoppler=20, ER=1"},
        {PacketFormatEnum::PacketFormat_EHTSU, false, 10, ", numESS=2"},
        {PacketFormatEnum::PacketFormat_VHT, false, 10, ""},
        {PacketFormatEnum::PacketFormat_NonHT, false, 10, ""},
    };
    for (const auto& c : cases) {
        ZuvevuriruFrameTxParameters p;
        p.preset = nullptr;
        p.frameFormat = c.format;
        p.heHighDoppler = c.highDoppler;
        p.heMidamblePeriodicity = c.periodicity;
        p.txHEExtendedRange = true;
        p.numExtraSounding = 2;
        p.cbw = ChannelBandwidthEnum::CBW_160;
        p.mcs = {11, 3};
        p.coding = {ChannelCodingEnum::LDPC};
        p.guardInterval = GuardIntervalEnum::GI_3200;
        p.postfixPaddingTime = 0.002;
        EXPECT_EQ(p.toString(), std::string("tx_param[preset=NULL, type=") + PacketFormat2String(c.format) +
                                    ", CBW=160, MCS=11, numSTS=1, Coding=LDPC, GI=3.2us" + c.middle +
                                    ", prefix=8us, postfix=2000us]");
    }
}

TEST(TxParameters, TextFailuresAndOddValues) {
    ZuvevuriruFrameTxParameters p;
    p.cbw = static_cast<ChannelBandwidthEnum>(5);
    p.coding = {static_cast<ChannelCodingEnum>(7)};
    p.mcs.clear();
    p.numSTS.clear();
    const std::string text = p.toString();
    EXPECT_NE(text.find("CBW=Unknown Channel Bandwidth (CBW), MCS=N/A, numSTS=N/A, Coding=Unknown"), std::string::npos);
    p.coding.clear();
    EXPECT_NO_THROW(p.toString());
    p.guardInterval = static_cast<GuardIntervalEnum>(100);
    EXPECT_THROW(
        {
            try {
                p.toString();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Unsupported GuardIntervalEnum...");
                throw;
            }
        },
        std::runtime_error);
    p.guardInterval = GuardIntervalEnum::GI_800;
    p.frameFormat = static_cast<PacketFormatEnum>(9);
    EXPECT_THROW(p.toString(), std::runtime_error);
}

TEST(TxParameters, ApplyPresetByObjectAndName) {
    struct Case {
        std::string name;
        PacketFormatEnum format;
        ChannelBandwidthEnum cbw;
        ChannelCodingEnum coding;
        double samplingRate, resampleRatio;
        GuardIntervalEnum gi;
    };
    const Case cases[] = {
        {"TR_CBW_160_EHTSU", PacketFormatEnum::PacketFormat_EHTSU, ChannelBandwidthEnum::CBW_160,
         ChannelCodingEnum::LDPC, 200, 1.25, GuardIntervalEnum::GI_3200},
        {"TX_CBW_20_HT", PacketFormatEnum::PacketFormat_HT, ChannelBandwidthEnum::CBW_20, ChannelCodingEnum::BCC, 20,
         1.0, GuardIntervalEnum::GI_400},
        {"TX_CBW_80_HESU", PacketFormatEnum::PacketFormat_HESU, ChannelBandwidthEnum::CBW_80, ChannelCodingEnum::LDPC,
         100, 1.25, GuardIntervalEnum::GI_3200},
        {"TX_CBW_20_NONHT", PacketFormatEnum::PacketFormat_NonHT, ChannelBandwidthEnum::CBW_20,
         ChannelCodingEnum::BCC, 20, 1.0, GuardIntervalEnum::GI_400},
    };
    for (const auto& c : cases) {
        for (bool byName : {true, false}) {
            ZuvevuriruFrameTxParameters p;
            p.guardInterval = GuardIntervalEnum::GI_400;
            p.coding = {ChannelCodingEnum::BCC, ChannelCodingEnum::BCC};
            const auto& preset = FrontEndModePreset::getPresetMap().at(c.name);
            if (byName)
                p.applyPreset(c.name);
            else
                p.applyPreset(preset);
            SCOPED_TRACE(c.name);
            EXPECT_EQ(p.preset, preset);
            EXPECT_EQ(p.frameFormat, c.format);
            EXPECT_EQ(p.cbw, c.cbw);
            EXPECT_EQ(p.coding, std::vector<ChannelCodingEnum>{c.coding});
            EXPECT_EQ(p.samplingRate, c.samplingRate);  // MHz, as the preset holds it
            EXPECT_EQ(p.resampleRatio, c.resampleRatio);
            EXPECT_EQ(p.guardInterval, c.gi);
        }
    }
}

TEST(TxParameters, ReceiveOnlyPresetSetsOnlyThePointer) {
    ZuvevuriruFrameTxParameters p;
    const ZuvevuriruFrameTxParameters before;
    p.applyPreset("RX_CBW_80");
    EXPECT_EQ(p.preset, FrontEndModePreset::RX_CBW_80);
    EXPECT_EQ(p.samplingRate, before.samplingRate);
    EXPECT_EQ(p.cbw, before.cbw);
    EXPECT_EQ(p.frameFormat, before.frameFormat);
    EXPECT_EQ(p.resampleRatio, before.resampleRatio);
}

TEST(TxParameters, UnknownPresetNameThrowsAndChangesNothing) {
    ZuvevuriruFrameTxParameters p;
    try {
        p.applyPreset("tr_cbw_20_ht");
        FAIL();
    } catch (const std::invalid_argument& e) {
        // One line, as the command line's refusal, naming the text and every accepted name.
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("invalid frontend mode preset name: tr_cbw_20_ht; accepted: DEFAULT, ", 0), 0U) << message;
        for (const auto& [name, preset] : FrontEndModePreset::getPresetMap())
            EXPECT_NE(message.find(name), std::string::npos) << name;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(" (--list-presets describes them)")) << message;
    }
    EXPECT_EQ(p.preset, FrontEndModePreset::DEFAULT);
}

TEST(TxParameters, CopiesCarryPrecodingOnlyWhenPresent) {
    ZuvevuriruFrameTxParameters with;
    with.precoding.emplace();
    with.precoding->distance = 3.5;
    EXPECT_EQ(with.precoding->auxiliaryFlag, 1);
    EXPECT_EQ(with.precoding->precodingMatrix.majority, SignalMatrixStorageMajority::Undefined);
    ZuvevuriruFrameTxParameters copy = with;
    ASSERT_TRUE(copy.precoding);
    EXPECT_EQ(copy.precoding->distance, 3.5);
    copy = ZuvevuriruFrameTxParameters{};
    EXPECT_FALSE(copy.precoding);
}

}  // namespace
