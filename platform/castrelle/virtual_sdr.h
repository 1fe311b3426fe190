#pragma once

#include <atomic>
#include <chrono>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frame/signal_file.h"

#include "platform/castrelle/abstract_sdr_front_end.h"
#include "platform/castrelle/kept_ring.h"
#include "platform/castrelle/virtual_medium.h"
#include "platform/castrelle/virtual_rx_frame_builder.h"
#include "platform/castrelle/virtual_rx_lanes.h"
#include "platform/castrelle/virtual_sdr_hardware.h"
#include "platform/castrelle/virtual_sdr_settings.h"

class BasebandWrapper;

// A software radio without hardware. A transmitted frame becomes a waveform
// through the baseband (int16 samples, one column per enabled Tx channel) and
// goes onto the process-wide virtual medium at the Tx carrier frequency; while
// its receive service runs the radio hears every transmission on its Rx carrier
// frequency (its own included), adds its seeded noise floor and decodes the
// samples, delivering a received frame per decoded PPDU: on its receive thread
// with one decoding instance, or, with more decoding threads set, on that many
// lanes with an instance each, delivering in the order the air carried them. Signals can be recorded to and replayed
// from signal files. Every setter stores its value and is recorded, in order,
// in a call log.
class VirtualSDR : public AbstractSDRFrontEnd,
                   public VirtualMediumReceiver,
                   public std::enable_shared_from_this<VirtualSDR> {
public:
    // Transmissions waiting for the receive thread beyond this are dropped, as a
    // radio drops what it cannot take.
    static constexpr std::size_t kMaxPendingTransmissions = 16384;
    // Standard deviation of the noise floor per component, on the int16 scale,
    // and the idle time heard before and after each transmission (long enough
    // after it for the decoder's data window to reach past the PPDU's end).
    static constexpr float kNoiseSigma = 8.0F;
    static constexpr double kIdleTimeBefore = 20e-6;
    static constexpr double kIdleTimeAfter = 40e-6;

    // What goes on the medium: waveforms (the radio's own way), or frame
    // records that bypass the baseband (a test seam for the layers above).
    enum class MediumCarriage { Waveforms, FrameRecords };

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
    void setMediumCarriage(MediumCarriage carriage);
    // Restarts the noise floor's generator (the default seed follows the name).
    void setNoiseSeed(uint64_t seed);
    // Frames the baseband refused to transmit, and decoding steps that failed.
    uint64_t getRefusedFrameCount() const { return refusedFrames; }
    uint64_t getDecodingErrorCount() const { return decodingErrors; }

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
    // The frame's waveform, or null when the baseband refuses it (logged once with its reason).
    std::shared_ptr<const VirtualTransmission> waveformOf(const ModularZuvevuriruTxFrame& frame);
    void recordTransmission(const VirtualTransmission& transmission);
    void prepareReceiveInput();
    void deliver(const ModularZuvevuriruRxFrame& frame);
    void reattachReceiver();
    void receiveLoop();
    void replayLoop(const SignalFileContent& file);
    // `lastOfInput`: nothing follows these samples (the end of a replayed file),
    // so their decoding waits for no samples past them.
    void hearSamples(const std::complex<int16_t>* samples, std::size_t numSamples, uint8_t numAntennas,
                     bool lastOfInput = false);
    // Fills the block's frames on decoding instance `lane`.
    void decodeBlock(uint8_t lane, HeardBlock& block);
    void deliverBlock(HeardBlock& block);
    void deliverFrameRecord(const VirtualTransmission& transmission);
    VirtualReception currentReception();
    bool passesAddressFilters(const std::vector<std::vector<uint8_t>>& mpdus) const;
    // The file's bursts onto the medium, back to back, `repeat` times; `path` names it in messages.
    void startSignalFileReplay(const std::string& path, std::shared_ptr<const SignalFileContent> file,
                               uint64_t repeat);
    void stopSignalFileReplay();

    mutable std::mutex stateMutex;  // guards hardware, settings and the call log
    VirtualSDRHardware hardware;
    VirtualSDRSettings settings;
    std::vector<std::string> recordedCalls;

    std::atomic<bool> txStarted{false};
    std::atomic<bool> txPaused{false};
    std::atomic<bool> rxStarted{false};
    std::atomic<bool> rxPaused{false};
    std::atomic<uint64_t> droppedTransmissions{0};

    std::atomic<MediumCarriage> carriage{MediumCarriage::Waveforms};
    std::atomic<uint64_t> refusedFrames{0};
    std::string lastBasebandNote;  // said once until another note comes; guarded by stateMutex
    std::atomic<uint64_t> decodingErrors{0};
    std::shared_ptr<BasebandWrapper> baseband;  // one transmit engine, a decoding instance per lane

    std::mutex dumpMutex;  // guards both recordings
    std::unique_ptr<SignalFileWriter> txDump;
    std::chrono::steady_clock::time_point txDumpStart;
    std::unique_ptr<SignalFileWriter> rxDump;
    std::chrono::steady_clock::time_point rxDumpStart;
    std::chrono::steady_clock::time_point rxServiceStart;

    // The noise floor: a table of seeded Gaussian samples, read cyclically from a
    // place the generator draws for each chain of each block.
    static constexpr std::size_t kNoiseTableSize = 1 << 16;
    std::mt19937_64 noise;
    std::vector<std::complex<int16_t>> noiseTable;
    std::mutex noiseMutex;  // a new seed may come from any thread
    // Receive thread only, but for the start-up values set by startRxService.
    int64_t rxSampleCounter = 0;
    HeardBlock rxHeard;                      // what the chains hear, decoded on this thread
    std::unique_ptr<RxDecodingLanes> rxLanes;  // the lanes, with more than one decoding thread
    // Per decoding instance, whether its next block restarts its stream; each
    // entry is its lane's alone while the receive service runs.
    std::vector<char> rxResetDecoders;
    std::shared_ptr<const SignalFileContent> rxReplay;  // set while the receive thread is stopped
    std::string rxReplayPath;                            // the file of rxReplay, for messages

    // A replay of a signal file onto the medium runs on a thread of its own that
    // holds the radio; stopping it waits until it is done.
    struct FileReplay {
        std::atomic<bool> stopping{false};
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    };
    std::mutex fileReplayMutex;
    std::shared_ptr<FileReplay> fileReplay;

    std::mutex rxServiceMutex;  // serialises start and stop of the receive service
    std::mutex rxQueueMutex;
    std::condition_variable rxQueueCondition;
    KeptRing<std::shared_ptr<const VirtualTransmission>> rxQueue;
    bool rxThreadStopping = false;
    bool rxLoopRunning = false;  // from a start until its receive loop has ended
    std::condition_variable rxLoopEnded;
    std::thread rxThread;
};
