#include "frame/frame_enums.h"

#include <stdexcept>

std::string DeviceType2String(ZuvevuriruDeviceType type) {
    switch (type) {
        case ZuvevuriruDeviceType::IWL5300: return "IWL5300";
        case ZuvevuriruDeviceType::QCA9300: return "QCA9300";
        case ZuvevuriruDeviceType::IWLMVM_AX200: return "AX200";
        case ZuvevuriruDeviceType::IWLMVM_AX210: return "AX210";
        case ZuvevuriruDeviceType::MAC80211Compatible: return "MAC80211 Compatible NIC";
        case ZuvevuriruDeviceType::USRP: return "USRP(SDR)";
        case ZuvevuriruDeviceType::VirtualSDR: return "Virtual(SDR)";
        case ZuvevuriruDeviceType::SoapySDR: return "SoapySDR Compatible SDR";
        case ZuvevuriruDeviceType::Unknown: return "Unknown";
    }
    throw std::runtime_error("unrecognized ZuvevuriruDeviceType.");
}

std::string PacketFormat2String(PacketFormatEnum format) {
    switch (format) {
        case PacketFormatEnum::PacketFormat_Unknown: return "Unknown";
        case PacketFormatEnum::PacketFormat_NonHT: return "NonHT";
        case PacketFormatEnum::PacketFormat_HT: return "HT";
        case PacketFormatEnum::PacketFormat_VHT: return "VHT";
        case PacketFormatEnum::PacketFormat_HESU: return "HE-SU";
        case PacketFormatEnum::PacketFormat_HEMU: return "HE-MU";
        case PacketFormatEnum::PacketFormat_EHTSU: return "EHT-SU";
        case PacketFormatEnum::PacketFormat_EHTMU: return "EHT-MU";
    }
    throw std::runtime_error("Unsupported packet format.");
}

std::ostream& operator<<(std::ostream& os, const ChannelBandwidthEnum& cbw) {
    switch (cbw) {
        case ChannelBandwidthEnum::CBW_20:
        case ChannelBandwidthEnum::CBW_40:
        case ChannelBandwidthEnum::CBW_80:
        case ChannelBandwidthEnum::CBW_160:
        case ChannelBandwidthEnum::CBW_320:
            return os << static_cast<unsigned>(cbw);
    }
    return os << "Unknown Channel Bandwidth (CBW)";
}

std::string ChannelCoding2String(ChannelCodingEnum coding) {
    switch (coding) {
        case ChannelCodingEnum::BCC: return "BCC";
        case ChannelCodingEnum::LDPC: return "LDPC";
    }
    return "Unknown";
}

std::string GuardInterval2String(GuardIntervalEnum gi) {
    switch (gi) {
        case GuardIntervalEnum::GI_400: return "0.4us";
        case GuardIntervalEnum::GI_800: return "0.8us";
        case GuardIntervalEnum::GI_1600: return "1.6us";
        case GuardIntervalEnum::GI_3200: return "3.2us";
    }
    throw std::runtime_error("Unsupported GuardIntervalEnum...");
}
