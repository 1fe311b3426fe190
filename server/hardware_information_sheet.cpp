#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/castrelle/sdr_device_hardware_information.h"
#include "server/device_subtype_text.h"

namespace {

const std::string kStarRule(100, '*');
const std::string kDashRule = "*" + std::string(98, '-');

std::string connectionText(SDRConnectionType type) {
    switch (type) {
    case SDRConnectionType::Ethernet: return "Ethernet";
    case SDRConnectionType::USB: return "USB";
    case SDRConnectionType::PCIe: return "PCIe";
    }
    return "Unknown";
}

std::string channelList(const std::vector<uint8_t>& channels) {
    if (channels.empty()) return "N/A";
    std::string text = "[";
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(channels[i]);
    }
    return text + "]";
}

std::string antennaList(const std::vector<std::string>& antennas) {
    if (antennas.empty()) return "None";
    std::string text;
    for (std::size_t i = 0; i < antennas.size(); ++i) {
        if (i > 0) text += ", ";
        text += antennas[i].empty() ? "None" : antennas[i];
    }
    return text;
}

struct ChannelMapping {
    std::string frontEnd = "N/A";
    std::string motherboard = "N/A";
};

ChannelMapping mappingOf(uint8_t channel, bool tx, const std::vector<SDRFrontEndRecord>& frontEnds,
                         const std::vector<std::vector<SDRMainBoardFrontEndEntry>>& boards,
                         const std::string& subtypeText) {
    ChannelMapping mapping;
    std::string frontEndName;
    for (const auto& record : frontEnds) {
        const auto& channels = tx ? record.txChannels : record.rxChannels;
        if (std::find(channels.begin(), channels.end(), channel) == channels.end()) continue;
        frontEndName = record.name;
        mapping.frontEnd = record.label.empty() ? record.name : record.name + " (" + record.label + ")";
        break;
    }
    for (const auto& board : boards) {
        for (const auto& entry : board) {
            if (entry.frontEndName == frontEndName) {
                mapping.motherboard = entry.mainBoard + " (" + subtypeText + ")";
                return mapping;
            }
        }
    }
    return mapping;
}

void writeRange(std::ostringstream& out, const char* label, SDRDeviceHardwareInformation::Range range, double scale,
                int decimals, const char* unit) {
    out << "*   " << label << " -> " << std::fixed << std::setprecision(decimals) << range.first / scale << " to "
        << range.second / scale << ' ' << unit << '\n'
        << std::defaultfloat << std::setprecision(6);
}

}  // namespace

std::string SDRDeviceHardwareInformation::hardwareInformationSheet() {
    const auto mainBoard = getMainBoardInfo(0);
    const auto boards = getMainBoardsInfo();
    const auto clockRates = getMasterClockRates(0);
    const auto txChannels = getTxChannels(0);
    const auto rxChannels = getRxChannels(0);
    const auto frontEnds = getFrontEnds(0);
    const auto boardFrontEnds = getMainBoardFrontEnds();
    const auto subtypeText = printableDeviceSubtype(mainBoard.subtype);

    std::ostringstream out;
    out << '\n' << kStarRule << '\n';
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const auto& board = boards[i];
        out << "* Board " << i << ": " << board.name << " [Serial: " << board.serial << ", Model: " << board.model
            << ", FPGA: " << board.fpgaVersion << ", Subtype: " << printableDeviceSubtype(board.subtype) << "]\n";
        out << "* Connection: " << connectionText(board.connectionType) << '\n';
        if (board.connectionType == SDRConnectionType::Ethernet) {
            for (const auto& link : board.networkInterfaces)
                out << "*   Interface: " << link.interfaceName << "=" << link.deviceAddress
                    << "  Speed=" << link.speedMbps / 1000 << "GbE  MTU=" << link.mtu << '\n';
        }
    }
    out << kDashRule << '\n';
    out << "* Supported Master Clock Rates: [";
    if (!clockRates.empty()) {
        const auto [low, high] = std::minmax_element(clockRates.begin(), clockRates.end());
        out << *low / 1e6 << " MHz, " << *high / 1e6 << " MHz";
    }
    out << "]\n";
    out << "* Available Channel #: Tx (Transmit)=" << channelList(txChannels)
        << ", and Rx (Receive)=" << channelList(rxChannels) << '\n';
    out << kDashRule << '\n';
    out << "* <Motherboard -> Channel # (Tx/Rx) -> Tx/Rx FrontEnd -> Available Antennas> Mapping: \n";
    for (const auto channel : txChannels) {
        const auto mapping = mappingOf(channel, true, frontEnds, boardFrontEnds, subtypeText);
        out << "* " << mapping.motherboard << " -> " << static_cast<int>(channel) << " (Tx) -> " << mapping.frontEnd
            << " -> " << antennaList(getTxAntennas(channel, 0)) << '\n';
    }
    for (const auto channel : rxChannels) {
        const auto mapping = mappingOf(channel, false, frontEnds, boardFrontEnds, subtypeText);
        out << "* " << mapping.motherboard << " -> " << static_cast<int>(channel) << " (Rx) -> " << mapping.frontEnd
            << " -> " << antennaList(getRxAntennas(channel, 0)) << '\n';
    }
    out << kDashRule << '\n';
    out << "* Channel Capabilities:\n";
    for (const auto channel : txChannels) {
        out << "* # " << static_cast<int>(channel) << " (Tx):\n";
        writeRange(out, "Gain", getTxGainRange(channel, 0), 1.0, 1, "dB");
        writeRange(out, "Carrier Frequency", getTxFrequencyRange(channel, 0), 1e6, 1, "MHz");
        writeRange(out, "Sampling Rate", getTxSamplingRateRange(channel, 0), 1e6, 2, "MHz");
    }
    const auto agcSupport = getRxAGCSupport(0);
    for (std::size_t k = 0; k < rxChannels.size(); ++k) {
        const auto channel = rxChannels[k];
        out << "* # " << static_cast<int>(channel) << " (Rx):\n";
        writeRange(out, "Gain", getRxGainRange(channel, 0), 1.0, 1, "dB");
        writeRange(out, "Carrier Frequency", getRxFrequencyRange(channel, 0), 1e6, 1, "MHz");
        writeRange(out, "Sampling Rate", getRxSamplingRateRange(channel, 0), 1e6, 2, "MHz");
        out << "*   AGC -> " << (k < agcSupport.size() && agcSupport[k] ? "Supported" : "Not Supported") << '\n';
    }
    out << kStarRule << '\n';
    return out.str();
}
