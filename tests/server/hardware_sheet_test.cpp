#include <gtest/gtest.h>

#include "platform/castrelle/sdr_device_hardware_information.h"
#include "server/device_subtype_text.h"

namespace {

// Hardware information with every answer set by the test.
class ScriptedHardware : public SDRDeviceHardwareInformation {
public:
    std::vector<SDRMainBoardInfo> boards{SDRMainBoardInfo{}};
    std::vector<uint8_t> tx, rx;
    std::vector<double> clockRates;
    std::vector<bool> agc;
    std::vector<SDRFrontEndRecord> frontEnds;
    std::vector<std::vector<SDRMainBoardFrontEndEntry>> boardFrontEnds;
    Range gain{0.0, 89.76}, frequency{70e6, 6e9}, rate{0.2e6, 61.44e6};

    std::vector<SDRMainBoardInfo> getMainBoardsInfo() override { return boards; }
    SDRMainBoardInfo getMainBoardInfo(std::size_t) override { return boards.front(); }
    std::vector<uint8_t> getTxChannels(std::size_t) override { return tx; }
    std::vector<uint8_t> getRxChannels(std::size_t) override { return rx; }
    std::vector<std::string> getTxAntennas(uint8_t, std::size_t) override { return {"TX/RX", ""}; }
    std::vector<std::string> getRxAntennas(uint8_t, std::size_t) override { return {}; }
    Range getTxGainRange(uint8_t, std::size_t) override { return gain; }
    Range getRxGainRange(uint8_t, std::size_t) override { return gain; }
    Range getTxFrequencyRange(uint8_t, std::size_t) override { return frequency; }
    Range getRxFrequencyRange(uint8_t, std::size_t) override { return frequency; }
    Range getTxSamplingRateRange(uint8_t, std::size_t) override { return rate; }
    Range getRxSamplingRateRange(uint8_t, std::size_t) override { return rate; }
    std::vector<double> getMasterClockRates(std::size_t) override { return clockRates; }
    std::vector<bool> getRxAGCSupport(std::size_t) override { return agc; }
    std::vector<SDRFrontEndRecord> getFrontEnds(std::size_t) override { return frontEnds; }
    std::vector<std::vector<SDRMainBoardFrontEndEntry>> getMainBoardFrontEnds() override { return boardFrontEnds; }
    void refreshHardwareInformation() override {}
};

const std::string kStars(100, '*');
const std::string kDashes = "*" + std::string(98, '-');

TEST(HardwareSheet, FullSheetOfAnEthernetBoard) {
    ScriptedHardware hw;
    auto& board = hw.boards.front();
    board.name = "X310";
    board.serial = "S1";
    board.model = "x310";
    board.fpgaVersion = "38.0";
    board.subtype = ZuvevuriruDeviceSubtype::USRP_X3x0;
    board.networkInterfaces = {{"192.168.40.2", "enp1s0", "192.168.40.1", 10000, 9000}};
    hw.tx = {0};
    hw.rx = {0, 1};
    hw.clockRates = {245.76e6, 200e6};
    hw.agc = {false, true};
    hw.frontEnds = {{"A", "UBX-160", {0}, {0}}, {"B", "", {}, {1}}};
    hw.boardFrontEnds = {{{"A", "mb0"}, {"B", "mb0"}}};

    const std::string expected = "\n" + kStars + "\n" +
        "* Board 0: X310 [Serial: S1, Model: x310, FPGA: 38.0, Subtype: USRP X3x0]\n"
        "* Connection: Ethernet\n"
        "*   Interface: enp1s0=192.168.40.2  Speed=10GbE  MTU=9000\n" + kDashes + "\n" +
        "* Supported Master Clock Rates: [200 MHz, 245.76 MHz]\n"
        "* Available Channel #: Tx (Transmit)=[0], and Rx (Receive)=[0, 1]\n" + kDashes + "\n" +
        "* <Motherboard -> Channel # (Tx/Rx) -> Tx/Rx FrontEnd -> Available Antennas> Mapping: \n"
        "* mb0 (USRP X3x0) -> 0 (Tx) -> A (UBX-160) -> TX/RX, None\n"
        "* mb0 (USRP X3x0) -> 0 (Rx) -> A (UBX-160) -> None\n"
        "* mb0 (USRP X3x0) -> 1 (Rx) -> B -> None\n" + kDashes + "\n" +
        "* Channel Capabilities:\n"
        "* # 0 (Tx):\n*   Gain -> 0.0 to 89.8 dB\n*   Carrier Frequency -> 70.0 to 6000.0 MHz\n"
        "*   Sampling Rate -> 0.20 to 61.44 MHz\n"
        "* # 0 (Rx):\n*   Gain -> 0.0 to 89.8 dB\n*   Carrier Frequency -> 70.0 to 6000.0 MHz\n"
        "*   Sampling Rate -> 0.20 to 61.44 MHz\n*   AGC -> Not Supported\n"
        "* # 1 (Rx):\n*   Gain -> 0.0 to 89.8 dB\n*   Carrier Frequency -> 70.0 to 6000.0 MHz\n"
        "*   Sampling Rate -> 0.20 to 61.44 MHz\n*   AGC -> Supported\n" + kStars + "\n";
    EXPECT_EQ(hw.hardwareInformationSheet(), expected);
}

TEST(HardwareSheet, EdgeCases) {
    ScriptedHardware hw;
    hw.boards.front().connectionType = SDRConnectionType::USB;
    hw.boards.front().networkInterfaces = {{"10.0.0.2", "eth0", "", 1000, 1500}};
    hw.boards.front().subtype = static_cast<ZuvevuriruDeviceSubtype>(7);
    hw.rx = {3};
    hw.clockRates = {100e6};
    const auto sheet = hw.hardwareInformationSheet();
    EXPECT_NE(sheet.find("* Connection: USB\n" + kDashes), std::string::npos) << sheet;  // no interface lines
    EXPECT_NE(sheet.find("Subtype: 7]"), std::string::npos);  // a subtype without a name is its number
    EXPECT_NE(sheet.find("[100 MHz, 100 MHz]"), std::string::npos);
    EXPECT_NE(sheet.find("Tx (Transmit)=N/A, and Rx (Receive)=[3]"), std::string::npos);
    EXPECT_EQ(sheet.find("(Tx)"), std::string::npos);
    EXPECT_NE(sheet.find("* N/A -> 3 (Rx) -> N/A -> None\n"), std::string::npos);
    EXPECT_NE(sheet.find("*   AGC -> Not Supported"), std::string::npos);  // no AGC bit for position 0

    hw.clockRates.clear();
    EXPECT_NE(hw.hardwareInformationSheet().find("Master Clock Rates: []"), std::string::npos);
    // A channel served by no front end matches a motherboard entry with an empty name.
    hw.boardFrontEnds = {{{"", "mbX"}}};
    EXPECT_NE(hw.hardwareInformationSheet().find("* mbX (7) -> 3 (Rx) -> N/A"), std::string::npos);
}

TEST(DeviceSubtypeText, NamesAndUnknownValues) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0, "Unknown"},   {1, "QCA9300"},          {5, "VirtualSDR"},      {6, "USRP N2x0"},
        {8, "USRP B2x0"}, {13, "HackRF One"},       {17, "AX211"},          {310, "USRP N300/N310"},
        {320, "USRP N320/N321"}, {440, "USRP X440"}, {1310, "USRP E310"},   {1320, "USRP E320"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DeviceSubtype2String(static_cast<ZuvevuriruDeviceSubtype>(value)), text) << value;
    for (const uint16_t value : {7, 18, 311, 65535}) {
        EXPECT_THROW(DeviceSubtype2String(static_cast<ZuvevuriruDeviceSubtype>(value)), std::runtime_error);
        EXPECT_EQ(printableDeviceSubtype(static_cast<ZuvevuriruDeviceSubtype>(value)), std::to_string(value));
    }
}

}  // namespace
