#include <chrono>
#include <thread>

#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "platform/castrelle/usrp_front_end_discovery.h"
#include "platform/castrelle/usrp_front_end_utils.h"
#include "platform/vornique/logging_service.h"
#include "server/device_subtype_text.h"
#include "server/zuvevuriru_server.h"

namespace {

using Aspect = ZuvevuriruLoggerAspect;
using Level = ZuvevuriruLoggerLevel;

void pauseOutput() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

std::string connectionName(SDRConnectionType type) {
    switch (type) {
    case SDRConnectionType::Ethernet: return "Ethernet";
    case SDRConnectionType::USB: return "USB";
    case SDRConnectionType::PCIe: return "PCIe";
    }
    return "Unspecified";
}

std::string combinationName(SDRCombinationType type) {
    switch (type) {
    case SDRCombinationType::MIMOCable: return "MIMO Cable";
    case SDRCombinationType::Ethernet: return "Ethernet";
    case SDRCombinationType::None: break;
    }
    return "Unknown";
}

std::string positiveOrNA(int32_t value, int32_t divisor) {
    return value > 0 ? std::to_string(value / divisor) : "N/A";
}

void reportBoard(LoggingService& logger, std::size_t number, const SDRMainBoardInfo& board) {
    if (board.connectionType == SDRConnectionType::Ethernet && board.serial.empty()) {
        logger.directPrint(Aspect::Platform, Level::Warning,
                           "USRP device (IP={}) is not in the same subnet with its host side NIC. Cannot connect to "
                           "this device!",
                           board.networkInterfaces.empty() ? "N/A" : board.networkInterfaces.front().deviceAddress);
        return;
    }
    logger.directPrint(Aspect::FrontEnd, Level::Debug, "        USRP #{}: Model={}, Serial={}, FPGA={}", number,
                       printableDeviceSubtype(board.subtype), board.serial,
                       board.fpgaVersion.empty() ? "N/A" : board.fpgaVersion);
    pauseOutput();
    logger.directPrint(Aspect::FrontEnd, Level::Debug, "            Connection Type: {}",
                       connectionName(board.connectionType));
    pauseOutput();
    if (board.connectionType == SDRConnectionType::Ethernet) {
        for (const auto& link : board.networkInterfaces)
            logger.directPrint(Aspect::FrontEnd, Level::Debug,
                               "            Interface: {} Host={} Device={} Speed={}GbE MTU={}", link.interfaceName,
                               link.hostAddress, link.deviceAddress, positiveOrNA(link.speedMbps, 1000),
                               positiveOrNA(link.mtu, 1));
    }
    if (board.combinationType != SDRCombinationType::None) {
        logger.directPrint(Aspect::FrontEnd, Level::Debug, "            Combined: Type={} (Device {} of {})",
                           combinationName(board.combinationType), board.indexInCombination + 1,
                           board.numCombinedDevices);
        if (!board.combinationId.empty())
            logger.directPrint(Aspect::FrontEnd, Level::Debug, "            Combination ID: {}", board.combinationId);
    }
    pauseOutput();
}

}  // namespace

void ZuvevuriruServer::installUSRPs() {
    const auto logger = LoggingService::getInstance();
    USRPFrontEndUtils::optimizeNetworkBuffer();
    logger->directPrint(Aspect::Platform, Level::Info, "Activating support for NI USRP ...");
    pauseOutput();
    USRPFrontEndUtils::changeUHDLogLevel(Level::Info);

    const auto boards = USRPFrontEndDiscovery::getInstance()->getDevicesInfo(false, "");
    for (const auto& board : *boards) {
        if (board.serial.empty()) continue;
        const auto nic = NICPortal::getInstance()->getNIC("usrp" + board.serial);
        if (!nic) continue;
        nicList.push_back(nic);
        nicMap.emplace(nic->getReferredInterfaceName(), nic);
    }
    pauseOutput();
    logger->directPrint(Aspect::FrontEnd, Level::Info, "    {} compatible USRP devices found.", boards->size());
    for (std::size_t i = 0; i < boards->size(); ++i) reportBoard(*logger, i, (*boards)[i]);
    if (!boards->empty()) USRPFrontEndDiscovery::getInstance()->printUSRPConnectionSuggestions();
}
