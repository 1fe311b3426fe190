#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/castrelle/abstract_front_end.h"

// The last value given to each setter of a virtual radio.
struct VirtualSDRSettings {
    bool initialized = false;
    double txCarrierFrequencyHz = 5180e6;
    double rxCarrierFrequencyHz = 5180e6;
    std::vector<double> txCarrierFrequenciesHz;
    std::vector<double> rxCarrierFrequenciesHz;
    double txPower = 0.5;
    double rxGain = 0.5;
    std::vector<uint64_t> txChannels{0};
    std::vector<uint64_t> rxChannels{0};
    std::vector<MACAddress> sourceAddressFilter;
    std::vector<MACAddress> destinationAddressFilter;
    std::optional<double> masterClockRateHz;
    std::optional<double> txSamplingRateHz;
    std::optional<double> rxSamplingRateHz;
    std::optional<double> filterBandwidthHz;
    double txResampleRatio = 1.0;
    double rxResampleRatio = 1.0;
    double txCFO = 0.0;
    double txSFO = 0.0;
    double rxCFO = 0.0;
    double rxSFO = 0.0;
    std::optional<double> rxSensitivityDb;
    std::pair<double, double> txIQMismatch{0.0, 0.0};
    std::pair<double, double> rxIQMismatch{0.0, 0.0};
    std::optional<uint16_t> rxChannelBandwidthMHz;
    uint8_t numRxDecodingThreads = 1;
    bool rxAGC = false;
    bool bypassFIR = false;
    bool splitMode = false;
    bool mergeMode = false;
    std::vector<std::string> txAntennas;
    std::vector<std::string> rxAntennas;
    std::vector<std::string> clockSources;
    std::vector<std::string> timeSources;
    std::string clockSource = "internal";
    std::string timeSource = "internal";
    std::optional<std::pair<std::string, uint64_t>> signalFileTransmission;
};
