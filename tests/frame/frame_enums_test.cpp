/*
 * Fixes the texts and storage sizes of the frame enums. Values are cast from raw integers, as they
 * would arrive from a buffer, and the conversions differ in how they treat an unlisted one: some
 * throw, others return a text.
 */
#include "frame/frame_enums.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

TEST(FrameEnums, DeviceTypeTexts) {
    // 0x0404 is a listed value whose text happens to be "Unknown"; unlisted values such as 0x1235
    // throw instead.
    const std::pair<uint16_t, const char*> cases[] = {
        {0x5300, "IWL5300"}, {0x9300, "QCA9300"}, {0x2000, "AX200"},
        {0x2100, "AX210"},   {0x0802, "MAC80211 Compatible NIC"}, {0x1234, "USRP(SDR)"},
        {0x1000, "Virtual(SDR)"}, {0x24D2, "SoapySDR Compatible SDR"}, {0x0404, "Unknown"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DeviceType2String(static_cast<ZuvevuriruDeviceType>(value)), text) << value;
    for (uint16_t bad : {0x0000, 0x1235, 0xFFFF}) {
        try {
            DeviceType2String(static_cast<ZuvevuriruDeviceType>(bad));
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unrecognized ZuvevuriruDeviceType.");
        }
    }
}

TEST(FrameEnums, PacketFormatTexts) {
    const std::pair<int8_t, const char*> cases[] = {
        {-1, "Unknown"}, {0, "NonHT"}, {1, "HT"}, {2, "VHT"}, {3, "HE-SU"}, {4, "HE-MU"}, {5, "EHT-SU"}, {6, "EHT-MU"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PacketFormat2String(static_cast<PacketFormatEnum>(value)), text) << int{value};
    // Covers both sides of the valid range -1 to 6. Braces widen the value to int in the messages,
    // since an int8_t would be streamed as a character.
    for (int8_t bad : {int8_t{7}, int8_t{-2}, int8_t{127}}) {
        try {
            PacketFormat2String(static_cast<PacketFormatEnum>(bad));
            ADD_FAILURE() << int{bad};
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unsupported packet format.");
        }
    }
}

// An unlisted bandwidth yields a text and does not throw, so streaming one cannot interrupt
// logging.
TEST(FrameEnums, BandwidthStreamText) {
    const std::pair<uint16_t, const char*> cases[] = {
        {20, "20"}, {40, "40"}, {80, "80"}, {160, "160"}, {320, "320"},
        {5, "Unknown Channel Bandwidth (CBW)"}, {0, "Unknown Channel Bandwidth (CBW)"},
    };
    for (const auto& [value, text] : cases) {
        std::ostringstream os;
        os << static_cast<ChannelBandwidthEnum>(value);
        EXPECT_EQ(os.str(), text);
    }
}

TEST(FrameEnums, StorageWidths) {
    // These enums are written to buffers at their own size, so a wider underlying type would shift
    // the fields behind them. The static_assert stops the build in that case.
    static_assert(sizeof(ZuvevuriruDeviceType) == 2 && sizeof(PacketFormatEnum) == 1 &&
                  sizeof(ChannelBandwidthEnum) == 2 && sizeof(ChannelCodingEnum) == 1 &&
                  sizeof(GuardIntervalEnum) == 2);
    // An unlisted coding value gives a text, while an unlisted guard interval throws.
    EXPECT_EQ(ChannelCoding2String(static_cast<ChannelCodingEnum>(2)), "Unknown");
    EXPECT_EQ(GuardInterval2String(GuardIntervalEnum::GI_3200), "3.2us");
    EXPECT_THROW(GuardInterval2String(static_cast<GuardIntervalEnum>(0)), std::runtime_error);
}

}  // namespace
