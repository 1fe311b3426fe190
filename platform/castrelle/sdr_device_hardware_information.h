#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/castrelle/sdr_main_board_info.h"

// What an SDR reports about its hardware. `board` selects a motherboard of a
// combined device; the platform always asks for board 0.
class SDRDeviceHardwareInformation {
public:
    using Range = std::pair<double, double>;

    virtual ~SDRDeviceHardwareInformation() = default;

    virtual std::vector<SDRMainBoardInfo> getMainBoardsInfo() = 0;
    virtual SDRMainBoardInfo getMainBoardInfo(std::size_t board = 0) = 0;
    virtual std::vector<uint8_t> getTxChannels(std::size_t board = 0) = 0;
    virtual std::vector<uint8_t> getRxChannels(std::size_t board = 0) = 0;
    virtual std::vector<std::string> getTxAntennas(uint8_t channel, std::size_t board = 0) = 0;
    virtual std::vector<std::string> getRxAntennas(uint8_t channel, std::size_t board = 0) = 0;
    virtual Range getTxGainRange(uint8_t channel, std::size_t board = 0) = 0;            // dB
    virtual Range getRxGainRange(uint8_t channel, std::size_t board = 0) = 0;            // dB
    virtual Range getTxFrequencyRange(uint8_t channel, std::size_t board = 0) = 0;       // Hz
    virtual Range getRxFrequencyRange(uint8_t channel, std::size_t board = 0) = 0;       // Hz
    virtual Range getTxSamplingRateRange(uint8_t channel, std::size_t board = 0) = 0;    // Hz
    virtual Range getRxSamplingRateRange(uint8_t channel, std::size_t board = 0) = 0;    // Hz
    virtual std::vector<double> getMasterClockRates(std::size_t board = 0) = 0;          // Hz
    // One entry per position in the Rx channel list.
    virtual std::vector<bool> getRxAGCSupport(std::size_t board = 0) = 0;
    virtual std::vector<SDRFrontEndRecord> getFrontEnds(std::size_t board = 0) = 0;
    // Per motherboard, its front ends.
    virtual std::vector<std::vector<SDRMainBoardFrontEndEntry>> getMainBoardFrontEnds() = 0;
    virtual void refreshHardwareInformation() = 0;

    // A printable sheet of everything above; built by the service library from the getters.
    std::string hardwareInformationSheet();
};
