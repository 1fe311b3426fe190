#pragma once
// The 24-byte IEEE 802.11 MAC header and the platform's 16-byte frame header that follows it.

#include "frame/frame_enums.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

struct ZuvevuriruFrameHeader {
    static constexpr uint32_t kMagicValue = 0x20150315;
    static constexpr uint32_t kCurrentVersion = 0x20201110;

    uint32_t magicValue = kMagicValue;
    uint32_t version = kCurrentVersion;
    ZuvevuriruDeviceType deviceType = ZuvevuriruDeviceType::QCA9300;
    uint8_t numSegments = 0;
    uint8_t frameType = 0;
    uint16_t taskId = 0;
    uint16_t txId = 0;

    // The 16 bytes at `buffer` as a header when they start with the magic value. Given a length,
    // fewer than 16 bytes give an empty optional and nothing is read.
    static std::optional<ZuvevuriruFrameHeader> fromBuffer(const uint8_t* buffer,
                                                           std::optional<uint32_t> length = std::nullopt);

    // Throws the error of DeviceType2String for an unrecognised device type.
    std::string toString() const;
};
static_assert(sizeof(ZuvevuriruFrameHeader) == 16 && std::is_standard_layout_v<ZuvevuriruFrameHeader>);

// 802.11 frame control field, low bit first.
struct ieee80211_mac_frame_header_frame_control_field {
    uint16_t protocol : 2 = 0;
    uint16_t type : 2 = 0;
    uint16_t subtype : 4 = 14;
    uint16_t toDS : 1 = 0;
    uint16_t fromDS : 1 = 0;
    uint16_t moreFrags : 1 = 0;
    uint16_t retry : 1 = 0;
    uint16_t pwrMgmt : 1 = 0;
    uint16_t moreData : 1 = 0;
    uint16_t protect : 1 = 0;
    uint16_t order : 1 = 1;

    // The name of the frame's type and subtype, e.g. "[MF]Beacon".
    std::string getTypeString() const;
};
static_assert(sizeof(ieee80211_mac_frame_header_frame_control_field) == 2);

struct ieee80211_mac_frame_header {
    ieee80211_mac_frame_header_frame_control_field fc;
    uint16_t dur = 0;
    uint8_t addr1[6] = {0x00, 0x16, 0xEA, 0x12, 0x34, 0x56};
    uint8_t addr2[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t addr3[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t seq = 0;  // bits 0-3 fragment number, bits 4-15 sequence number

    // Reads the header at `buffer`: all 24 bytes for management and data frames, only the fields
    // that a control frame of its subtype carries (at most 16 bytes) otherwise. Without a length
    // the caller supplies the bytes; with a length, no byte beyond it is read and the members it
    // does not reach keep their defaults.
    static ieee80211_mac_frame_header createFromBuffer(const uint8_t* buffer,
                                                       std::optional<uint32_t> length = std::nullopt);

    std::string toString() const;
};
static_assert(sizeof(ieee80211_mac_frame_header) == 24 && std::is_standard_layout_v<ieee80211_mac_frame_header>);

std::ostream& operator<<(std::ostream& os, const ZuvevuriruFrameHeader& header);
std::ostream& operator<<(std::ostream& os, const ieee80211_mac_frame_header& header);
std::ostream& operator<<(std::ostream& os, const ieee80211_mac_frame_header_frame_control_field& fc);

// Six bytes as lower-case hexadecimal pairs separated by ':'.
std::string macAddressToString(const uint8_t* address);
