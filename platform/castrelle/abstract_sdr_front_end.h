#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/castrelle/abstract_front_end.h"
#include "platform/castrelle/sdr_device_hardware_information.h"

// A software-defined radio: the common front end, its hardware information, and
// the settings only an SDR has. Rates and frequencies are in Hz unless noted.
class AbstractSDRFrontEnd : public AbstractFrontEnd, public SDRDeviceHardwareInformation {
public:
    // The packet detection threshold (dB above the noise floor) of a radio that
    // is given none; the option --rx-sensitivity documents it.
    static constexpr double kDefaultRxSensitivityDb = 6.0;

    virtual void initializeSDRDevice() = 0;
    virtual void setMasterClockRate(double rate) = 0;
    virtual void setTxSamplingRate(double rate) = 0;
    virtual void setRxSamplingRate(double rate) = 0;
    virtual void setFilterBandwidth(double bandwidth) = 0;
    virtual void setTxResampleRatio(double ratio) = 0;
    virtual void setRxResampleRatio(double ratio) = 0;
    virtual void setTxCFO(double cfo) = 0;
    virtual void setTxSFO(double sfo) = 0;
    virtual void setRxCFO(double cfo) = 0;
    virtual void setRxSFO(double sfo) = 0;
    virtual void setRxSensitivity(double sensitivityDb) = 0;
    // Amplitude in dB, phase in degrees.
    virtual void setTxIQMismatch(double amplitudeDb, double phaseDegrees) = 0;
    virtual void setRxIQMismatch(double amplitudeDb, double phaseDegrees) = 0;
    // One frequency per channel.
    virtual void setTxCarrierFrequencies(const std::vector<double>& frequencies) = 0;
    virtual void setRxCarrierFrequencies(const std::vector<double>& frequencies) = 0;
    virtual void setRxChannelBandwidth(uint16_t bandwidthMHz) = 0;
    virtual void setNumRxDecodingThreads(uint8_t threads) = 0;
    virtual void setRxAGC(bool enabled) = 0;
    virtual void setBypassFIR(bool enabled) = 0;
    virtual void setSplitMode(bool enabled) = 0;
    virtual void setMergeMode(bool enabled) = 0;
    // One entry per channel (antennas) or per motherboard (sources).
    virtual void setTxAntennas(const std::vector<std::string>& antennas) = 0;
    virtual void setRxAntennas(const std::vector<std::string>& antennas) = 0;
    virtual void setClockSources(const std::vector<std::string>& sources) = 0;
    virtual void setTimeSources(const std::vector<std::string>& sources) = 0;
    virtual void setClockSource(const std::string& source) = 0;
    virtual void setTimeSource(const std::string& source) = 0;

    virtual void setTxSignalDumpFilePath(const std::string& path) { txSignalDumpFilePath = path; }
    virtual void setRxSignalDumpFilePath(const std::string& path) { rxSignalDumpFilePath = path; }

    std::optional<std::string> txSignalDumpFilePath;
    std::optional<std::string> rxSignalDumpFilePath;
    std::optional<int> txSignalReplayDelay;  // ms
    std::optional<double> rxSignalDumpDelayedStart;
    std::optional<std::string> rxSignalReplayFilePath;

protected:
    using AbstractFrontEnd::AbstractFrontEnd;
};
