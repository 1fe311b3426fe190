#pragma once
// Enumerations shared by the frame records, the segments, the CSI model and the presets.
// Their numeric values and widths are part of the stored records.

#include <cstdint>
#include <ostream>
#include <string>

enum class ZuvevuriruDeviceType : uint16_t {
    IWL5300 = 0x5300,
    QCA9300 = 0x9300,
    IWLMVM_AX200 = 0x2000,
    IWLMVM_AX210 = 0x2100,
    MAC80211Compatible = 0x0802,
    USRP = 0x1234,
    VirtualSDR = 0x1000,
    SoapySDR = 0x24D2,
    Unknown = 0x0404,
};

enum class PacketFormatEnum : int8_t {
    PacketFormat_Unknown = -1,
    PacketFormat_NonHT = 0,
    PacketFormat_HT = 1,
    PacketFormat_VHT = 2,
    PacketFormat_HESU = 3,
    PacketFormat_HEMU = 4,
    PacketFormat_EHTSU = 5,
    PacketFormat_EHTMU = 6,
};

// The value is the bandwidth in MHz.
enum class ChannelBandwidthEnum : uint16_t {
    CBW_20 = 20,
    CBW_40 = 40,
    CBW_80 = 80,
    CBW_160 = 160,
    CBW_320 = 320,
};

enum class ChannelCodingEnum : uint8_t {
    BCC = 0,
    LDPC = 1,
};

// The value is the guard interval in nanoseconds.
enum class GuardIntervalEnum : uint16_t {
    GI_400 = 400,
    GI_800 = 800,
    GI_1600 = 1600,
    GI_3200 = 3200,
};

// Throws std::runtime_error "unrecognized ZuvevuriruDeviceType." for an unlisted value.
std::string DeviceType2String(ZuvevuriruDeviceType type);

// Throws std::runtime_error "Unsupported packet format." for an unlisted value.
std::string PacketFormat2String(PacketFormatEnum format);

// Writes the bandwidth in MHz, or "Unknown Channel Bandwidth (CBW)"; never throws.
std::ostream& operator<<(std::ostream& os, const ChannelBandwidthEnum& cbw);

// "BCC", "LDPC" or "Unknown".
std::string ChannelCoding2String(ChannelCodingEnum coding);

// "0.4us" ... "3.2us"; throws std::runtime_error "Unsupported GuardIntervalEnum..." otherwise.
std::string GuardInterval2String(GuardIntervalEnum gi);
