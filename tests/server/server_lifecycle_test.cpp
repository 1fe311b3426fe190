#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "nic/abstract_nic.h"
#include "platform/castrelle/usrp_front_end_discovery.h"
#include "platform/vornique/logging_service.h"
#include "server/zuvevuriru_server.h"
#include "server_test_environment.h"

namespace {

// Collects every message of the logging service while it lives.
class CapturedLog {
public:
    CapturedLog() {
        logger->setLevelAll(ZuvevuriruLoggerLevel::VeryVerbose);
        previous = logger->setSink([this](ZuvevuriruLoggerAspect, ZuvevuriruLoggerLevel, const std::string& text) {
            std::lock_guard lock(mutex);
            lines.push_back(text);
        });
    }
    ~CapturedLog() {
        logger->setSink(previous);
        logger->setLevelAll(ZuvevuriruLoggerLevel::Info);
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    std::shared_ptr<LoggingService> logger = LoggingService::getInstance();
    LoggingService::Sink previous;
    std::mutex mutex;
    std::vector<std::string> lines;
};

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

SDRMainBoardInfo board(std::string serial, SDRConnectionType connection, ZuvevuriruDeviceSubtype subtype) {
    SDRMainBoardInfo info;
    info.serial = std::move(serial);
    info.connectionType = connection;
    info.subtype = subtype;
    return info;
}

// The server is one per process: this test walks it through its whole life.
TEST(ServerLifecycle, StartRegistersBoardsThenStopsInOrder) {
    // The front-end stand-in opens no USRP, so only boards without a serial (which get no NIC)
    // can be discovered here.
    auto reachable = board("", SDRConnectionType::Ethernet, ZuvevuriruDeviceSubtype::USRP_X3x0);
    reachable.fpgaVersion = "38.0";
    reachable.networkInterfaces = {{"192.168.40.2", "enp1s0", "192.168.40.1", 10000, 0}};
    reachable.combinationType = SDRCombinationType::MIMOCable;
    reachable.numCombinedDevices = 2;
    reachable.indexInCombination = 1;
    reachable.combinationId = "pair-A";
    auto unreachable = board("", SDRConnectionType::Ethernet, ZuvevuriruDeviceSubtype::USRP_N2x0);
    unreachable.networkInterfaces = {{"10.9.9.9", "eth1", "", 1000, 1500}};
    const auto usbWithoutSerial = board("", SDRConnectionType::USB, ZuvevuriruDeviceSubtype::USRP_B2x0);
    const auto newerKind = board("", SDRConnectionType::PCIe, static_cast<ZuvevuriruDeviceSubtype>(777));
    USRPFrontEndDiscovery::getInstance()->setScriptedBoards({reachable, unreachable, usbWithoutSerial, newerKind});

    const auto server = ZuvevuriruServer::getInstance();
    server->daemonBlocking();  // a server that never started does not block
    std::vector<std::string> lines;
    {
        CapturedLog log;
        server->startService();
        lines = log.snapshot();
    }
    ASSERT_TRUE(server->isServiceRunning());
    USRPFrontEndDiscovery::getInstance()->setScriptedBoards({});

    // Boards without a serial get no NIC; a subtype without a name does not stop the start.
    EXPECT_TRUE(server->allNICs().empty());

    const char* const expectedLines[] = {
        "Zuvevuriru Platform version: 2025.0408.2050",
        "    4 compatible USRP devices found.",
        "USRP device (IP=192.168.40.2) is not in the same subnet with its host side NIC. Cannot connect to this device!",
        "USRP device (IP=10.9.9.9) is not in the same subnet with its host side NIC. Cannot connect to this device!",
        "        USRP #2: Model=USRP B2x0, Serial=, FPGA=N/A",
        "            Connection Type: USB",
        "        USRP #3: Model=777, Serial=, FPGA=N/A",
        "            Connection Type: PCIe",
    };
    for (const auto* line : expectedLines) EXPECT_TRUE(contains(lines, line)) << line;
    EXPECT_FALSE(contains(lines, "        USRP #1: Model=USRP N2x0, Serial=, FPGA=N/A"));

    // A second start does nothing.
    {
        CapturedLog log;
        server->startService();
        EXPECT_TRUE(log.snapshot().empty());
    }

    std::thread daemon([&] { server->daemonBlocking(); });
    {
        CapturedLog log;
        server->stopService();
        lines = log.snapshot();
    }
    daemon.join();
    EXPECT_FALSE(server->isServiceRunning());
    const std::vector<std::string> order{"Initiating Zuvevuriru shutdown sequence...", "Resetting signal handlers ...",
                                         "Sending finalization command to all plugins...", "Uninstalling all plugins...",
                                         "Stopping all NICs...", "Stopping Zuvevuriru daemon thread..."};
    auto position = lines.begin();
    for (const auto& line : order) {
        position = std::find(position, lines.end(), line);
        ASSERT_NE(position, lines.end()) << line;
    }
}

}  // namespace
