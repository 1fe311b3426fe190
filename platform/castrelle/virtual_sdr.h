#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/castrelle/abstract_sdr_front_end.h"
#include "platform/castrelle/virtual_medium.h"
#include "platform/castrelle/virtual_sdr_hardware.h"
#include "platform/castrelle/virtual_sdr_settings.h"

// A software radio without hardware. Its transmissions go onto the process-wide
// virtual medium at its Tx carrier frequency; while its receive service runs it
// hears every transmission on its Rx carrier frequency (its own included) and
// delivers each as a received frame, built from the transmitted MPDUs, on its
// own receive thread. Every setter stores its value and is recorded, in order,
// in a call log.
class VirtualSDR : public AbstractSDRFrontEnd,
                   public VirtualMediumReceiver,
                   public std::enable_shared_from_this<VirtualSDR> {
public:
    // Transmissions waiting for the receive thread beyond this are dropped, as a
    // radio drops what it cannot take.
    static constexpr std::size_t kMaxPendingTransmissions = 16384;

    explicit VirtualSDR(const std::string& interfaceName);
    ~VirtualSDR() override;

    // Replaces the simulated hardware; enabled channels that no longer exist are
    // disabled.
    void setHardware(const VirtualSDRHardware& hardware);
    VirtualSDRSettings getSettings() const;
    // Every setter call so far as "name(arguments)", oldest first.
    std::vector<std::string> getRecordedCalls() const;
    void clearRecordedCalls();
    // Transmissions that reached this radio but were not delivered (paused,
    // queue full, filtered out).
    uint64_t getDroppedTransmissionCount() const { return droppedTransmissions; }

    void startTxService() override;
    void stopTxService() override;
    void pauseTx() override;
    void resumeTx() override;
    void startRxService() override;
    void stopRxService() override;
    void pauseRx() override;
    void resumeRx() override;
    bool isTxServiceStarted() override;
    int transmitFrame(const ModularZuvevuriruTxFrame& frame) override;
    int transmitFramesInBatch(const std::vector<const ModularZuvevuriruTxFrame*>& frames, uint32_t repeat) override;

    void setCarrierFrequency(double frequencyHz) override;
    void setTxPower(double power) override;
    void setRxGain(double gain) override;
    uint8_t getTxChainMask() override;
    uint8_t getRxChainMask() override;
    void setTxChannels(const std::vector<uint64_t>& channels) override;
    void setRxChannels(const std::vector<uint64_t>& channels) override;
    void setSourceAddressFilter(const std::vector<MACAddress>& addresses) override;
    void setDestinationAddressFilter(const std::vector<MACAddress>& addresses) override;
    void transmitSignalsFromFile(const std::string& path, uint64_t repeat) override;

    void initializeSDRDevice() override;
    void setMasterClockRate(double rate) override;
    void setTxSamplingRate(double rate) override;
    void setRxSamplingRate(double rate) override;
    void setFilterBandwidth(double bandwidth) override;
    void setTxResampleRatio(double ratio) override;
    void setRxResampleRatio(double ratio) override;
    void setTxCFO(double cfo) override;
    void setTxSFO(double sfo) override;
    void setRxCFO(double cfo) override;
    void setRxSFO(double sfo) override;
    void setRxSensitivity(double sensitivityDb) override;
    void setTxIQMismatch(double amplitudeDb, double phaseDegrees) override;
    void setRxIQMismatch(double amplitudeDb, double phaseDegrees) override;
    void setTxCarrierFrequencies(const std::vector<double>& frequencies) override;
    void setRxCarrierFrequencies(const std::vector<double>& frequencies) override;
    void setRxChannelBandwidth(uint16_t bandwidthMHz) override;
    void setNumRxDecodingThreads(uint8_t threads) override;
    void setRxAGC(bool enabled) override;
    void setBypassFIR(bool enabled) override;
    void setSplitMode(bool enabled) override;
    void setMergeMode(bool enabled) override;
    void setTxAntennas(const std::vector<std::string>& antennas) override;
    void setRxAntennas(const std::vector<std::string>& antennas) override;
    void setClockSources(const std::vector<std::string>& sources) override;
    void setTimeSources(const std::vector<std::string>& sources) override;
    void setClockSource(const std::string& source) override;
    void setTimeSource(const std::string& source) override;
    void setTxSignalDumpFilePath(const std::string& path) override;
    void setRxSignalDumpFilePath(const std::string& path) override;

    std::vector<SDRMainBoardInfo> getMainBoardsInfo() override;
    SDRMainBoardInfo getMainBoardInfo(std::size_t board = 0) override;
    std::vector<uint8_t> getTxChannels(std::size_t board = 0) override;
    std::vector<uint8_t> getRxChannels(std::size_t board = 0) override;
    std::vector<std::string> getTxAntennas(uint8_t channel, std::size_t board = 0) override;
    std::vector<std::string> getRxAntennas(uint8_t channel, std::size_t board = 0) override;
    Range getTxGainRange(uint8_t channel, std::size_t board = 0) override;
    Range getRxGainRange(uint8_t channel, std::size_t board = 0) override;
    Range getTxFrequencyRange(uint8_t channel, std::size_t board = 0) override;
    Range getRxFrequencyRange(uint8_t channel, std::size_t board = 0) override;
    Range getTxSamplingRateRange(uint8_t channel, std::size_t board = 0) override;
    Range getRxSamplingRateRange(uint8_t channel, std::size_t board = 0) override;
    std::vector<double> getMasterClockRates(std::size_t board = 0) override;
    std::vector<bool> getRxAGCSupport(std::size_t board = 0) override;
    std::vector<SDRFrontEndRecord> getFrontEnds(std::size_t board = 0) override;
    std::vector<std::vector<SDRMainBoardFrontEndEntry>> getMainBoardFrontEnds() override;
    void refreshHardwareInformation() override;

    void receiveTransmission(const std::shared_ptr<const VirtualTransmission>& transmission) override;

private:
    template <typename... Args>
    void record(const char* name, const Args&... args);
    int sendOnMedium(const std::vector<const ModularZuvevuriruTxFrame*>& frames, uint32_t repeat);
    void reattachReceiver();
    void receiveLoop();
    bool passesAddressFilters(const VirtualTransmission& transmission) const;

    mutable std::mutex stateMutex;  // guards hardware, settings and the call log
    VirtualSDRHardware hardware;
    VirtualSDRSettings settings;
    std::vector<std::string> recordedCalls;

    std::atomic<bool> txStarted{false};
    std::atomic<bool> txPaused{false};
    std::atomic<bool> rxStarted{false};
    std::atomic<bool> rxPaused{false};
    std::atomic<uint64_t> droppedTransmissions{0};

    std::mutex rxServiceMutex;  // serialises start and stop of the receive service
    std::mutex rxQueueMutex;
    std::condition_variable rxQueueCondition;
    std::deque<std::shared_ptr<const VirtualTransmission>> rxQueue;
    bool rxThreadStopping = false;
    std::thread rxThread;
};
