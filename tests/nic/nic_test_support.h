#pragma once
// Helpers shared by the NIC tests: log capture, frame collection, frames, NICs.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/payload_segment.h"
#include "frame/tx_frame.h"
#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "nic/plugin_manager.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_rx_frame_builder.h"
#include "platform/castrelle/virtual_sdr.h"
#include "platform/vornique/logging_service.h"
#include "tests/platform/collector.h"
#include "tests/platform/log_capture.h"

namespace nic_test {

using namespace std::chrono_literals;

inline std::string pluginFolder(const std::string& name) { return std::string(ZUV_TEST_PLUGIN_ROOT) + "/" + name; }

using test_support::LogCapture;

using test_support::Collector;

inline uint16_t taskOf(const ModularZuvevuriruRxFrame& frame) {
    return frame.frameHeader ? frame.frameHeader->taskId : 0;
}

// A platform frame of the task carrying one Payload segment of `payloadBytes` data bytes.
inline ModularZuvevuriruTxFrame taskFrame(uint16_t taskId, uint8_t frameType = 0, std::size_t payloadBytes = 16) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(taskId).setZuvevuriruFrameType(frameType).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    std::string data(payloadBytes, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131 + taskId) & 0xFF);
    frame.addSegment(std::make_shared<PayloadSegment>("task " + std::to_string(taskId), data));
    return frame;
}

// The received record of a transmitted frame, as a virtual radio delivers it.
inline ModularZuvevuriruRxFrame receivedCopy(const ModularZuvevuriruTxFrame& frame) {
    VirtualTransmission transmission;
    transmission.mpdus = frame.toBuffer();
    VirtualReception reception;
    reception.centerFreqMHz = 5180;
    auto received = buildVirtualRxFrame(transmission, reception);
    EXPECT_TRUE(received.has_value());
    return received.value_or(ModularZuvevuriruRxFrame{});
}

inline std::shared_ptr<VirtualSDR> virtualRadioOf(const std::shared_ptr<AbstractNIC>& nic) {
    return std::dynamic_pointer_cast<VirtualSDR>(nic->getFrontEnd());
}

// The NIC of `name`, created with the plugins of `folder` (a missing folder
// means none), tuned to `frequencyHz`, carrying frame records.
inline std::shared_ptr<AbstractNIC> nicOn(const std::string& name, double frequencyHz,
                                          const std::string& folder = "no-plugins") {
    ZuvevuriruPluginManager::pluginDir = pluginFolder(folder);
    auto nic = NICPortal::getInstance()->getNIC(name);
    // These tests look at the NIC layer: frames travel as records, past the baseband.
    virtualRadioOf(nic)->setMediumCarriage(VirtualSDR::MediumCarriage::FrameRecords);
    virtualRadioOf(nic)->setCarrierFrequency(frequencyHz);
    return nic;
}

// Stops a NIC's services when the test ends, whatever way it ends.
class ServiceGuard {
public:
    explicit ServiceGuard(std::shared_ptr<AbstractNIC> nic) : nic(std::move(nic)) {
        this->nic->startTxService();
        this->nic->startRxService();
    }
    ~ServiceGuard() {
        nic->stopRxService();
        nic->stopTxService();
    }

private:
    std::shared_ptr<AbstractNIC> nic;
};

}  // namespace nic_test
