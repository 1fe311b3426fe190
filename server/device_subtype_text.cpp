#include "server/device_subtype_text.h"

#include <stdexcept>

std::optional<std::string> deviceSubtypeName(ZuvevuriruDeviceSubtype subtype) {
    using S = ZuvevuriruDeviceSubtype;
    switch (subtype) {
    case S::Unknown: return "Unknown";
    case S::QCA9300: return "QCA9300";
    case S::IWL5300: return "IWL5300";
    case S::AX200: return "AX200";
    case S::AX210: return "AX210";
    case S::VirtualSDR: return "VirtualSDR";
    case S::USRP_N2x0: return "USRP N2x0";
    case S::USRP_B2x0: return "USRP B2x0";
    case S::USRP_E3x0: return "USRP E3x0";
    case S::USRP_N3x0: return "USRP N3x0";
    case S::USRP_X3x0: return "USRP X3x0";
    case S::USRP_X4x0: return "USRP X4x0";
    case S::HackRFOne: return "HackRF One";
    case S::LimeSDR: return "LimeSDR";
    case S::BladeRF: return "BladeRF";
    case S::SoapySDR_UHD: return "SoapySDR_UHD";
    case S::AX211: return "AX211";
    case S::USRP_N300_N310: return "USRP N300/N310";
    case S::USRP_N320_N321: return "USRP N320/N321";
    case S::USRP_X410: return "USRP X410";
    case S::USRP_X440: return "USRP X440";
    case S::USRP_E310: return "USRP E310";
    case S::USRP_E320: return "USRP E320";
    }
    return std::nullopt;
}

std::string DeviceSubtype2String(ZuvevuriruDeviceSubtype subtype) {
    if (auto name = deviceSubtypeName(subtype)) return *name;
    throw std::runtime_error("unrecognized ZuvevuriruDeviceSubtype.");
}

std::string printableDeviceSubtype(ZuvevuriruDeviceSubtype subtype) {
    if (auto name = deviceSubtypeName(subtype)) return *name;
    return std::to_string(static_cast<uint16_t>(subtype));
}
