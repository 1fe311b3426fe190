#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Board subtypes as the front-end library reports them (16 bits).
enum class ZuvevuriruDeviceSubtype : uint16_t {
    Unknown = 0,
    QCA9300 = 1,
    IWL5300 = 2,
    AX200 = 3,
    AX210 = 4,
    VirtualSDR = 5,
    USRP_N2x0 = 6,
    USRP_B2x0 = 8,
    USRP_E3x0 = 9,
    USRP_N3x0 = 10,
    USRP_X3x0 = 11,
    USRP_X4x0 = 12,
    HackRFOne = 13,
    LimeSDR = 14,
    BladeRF = 15,
    SoapySDR_UHD = 16,
    AX211 = 17,
    USRP_N300_N310 = 310,
    USRP_N320_N321 = 320,
    USRP_X410 = 410,
    USRP_X440 = 440,
    USRP_E310 = 1310,
    USRP_E320 = 1320,
};

enum class SDRConnectionType : uint8_t { Ethernet = 0, USB = 1, PCIe = 2 };
enum class SDRCombinationType : uint8_t { None = 0, MIMOCable = 1, Ethernet = 2 };

struct SDRNetworkInterface {
    std::string deviceAddress;
    std::string interfaceName;
    std::string hostAddress;
    int32_t speedMbps = 0;
    int32_t mtu = 0;
};

// One SDR motherboard.
struct SDRMainBoardInfo {
    std::string name;
    std::string serial;
    std::string model;
    std::string description;
    std::string fpgaVersion;
    ZuvevuriruDeviceSubtype subtype = ZuvevuriruDeviceSubtype::Unknown;
    SDRConnectionType connectionType = SDRConnectionType::Ethernet;
    std::vector<SDRNetworkInterface> networkInterfaces;
    SDRCombinationType combinationType = SDRCombinationType::None;
    uint8_t numCombinedDevices = 0;
    uint8_t indexInCombination = 0;
    std::string combinationId;
};

// One radio front end (daughterboard) and the channels it serves.
struct SDRFrontEndRecord {
    std::string name;
    std::string label;
    std::vector<uint8_t> txChannels;
    std::vector<uint8_t> rxChannels;
};

// A front end and the text naming its motherboard.
struct SDRMainBoardFrontEndEntry {
    std::string frontEndName;
    std::string mainBoard;
};
