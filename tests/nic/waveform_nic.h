#pragma once
// A NIC whose virtual radio carries waveforms through the baseband, for the
// tests that send frames over the medium and decode them.

#include <memory>
#include <string>
#include <vector>

#include "nic_test_support.h"

namespace nic_test {

using ReceivedFrames = test_support::Collector<ModularZuvevuriruRxFrame>;

// A NIC whose radio carries waveforms, on `frequencyHz`, with `chains` Tx and
// Rx channels, collecting what it receives.
struct WaveformNIC {
    std::shared_ptr<AbstractNIC> nic;
    std::shared_ptr<VirtualSDR> radio;
    std::shared_ptr<ReceivedFrames> received = std::make_shared<ReceivedFrames>();

    // Given a replay file, the receiver hears that file instead of the medium;
    // it receives `rxBandwidthMHz` at its nominal rate.
    WaveformNIC(const std::string& name, double frequencyHz, std::size_t chains = 1,
                const std::string& replayFile = "", uint16_t rxBandwidthMHz = 20) {
        ZuvevuriruPluginManager::pluginDir = pluginFolder("no-plugins");
        nic = NICPortal::getInstance()->getNIC(name);
        radio = virtualRadioOf(nic);
        radio->setMediumCarriage(VirtualSDR::MediumCarriage::Waveforms);
        radio->setNoiseSeed(11);
        radio->setCarrierFrequency(frequencyHz);
        std::vector<uint64_t> channels;
        for (std::size_t c = 0; c < chains; ++c) channels.push_back(c);
        radio->setTxChannels(channels);
        radio->setRxChannels(channels);
        auto sink = received;
        nic->registerGeneralHandler("collect", [sink](const ModularZuvevuriruRxFrame& frame) {
            sink->add(frame);
            return true;
        });
        radio->setRxChannelBandwidth(rxBandwidthMHz);
        radio->setRxSamplingRate(rxBandwidthMHz * 1e6);
        if (!replayFile.empty()) radio->rxSignalReplayFilePath = replayFile;
        nic->startTxService();
        nic->startRxService();
    }
    ~WaveformNIC() {
        nic->stopRxService();
        nic->stopTxService();
        if (nic->checkGeneralHandlerExist("collect")) nic->unregisterGeneralHandler("collect");
    }
};

}  // namespace nic_test
