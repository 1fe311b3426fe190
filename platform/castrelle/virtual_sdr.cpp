#include "platform/castrelle/virtual_sdr.h"

#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>

#include "baseband/api/baseband_wrapper.h"
#include "platform/castrelle/virtual_rx_decoding.h"
#include "platform/castrelle/virtual_rx_frame_builder.h"
#include "platform/castrelle/virtual_sdr_support.h"
#include "platform/vornique/logging_service.h"

using namespace virtual_sdr;

namespace {

// The radio whose receive loop runs on the calling thread, if any.
thread_local const VirtualSDR* receiveThreadOwner = nullptr;

std::string describe(double v) { return fmt::format("{}", v); }
std::string describe(bool v) { return v ? "true" : "false"; }
std::string describe(uint8_t v) { return std::to_string(v); }
std::string describe(uint16_t v) { return std::to_string(v); }
std::string describe(uint64_t v) { return std::to_string(v); }
std::string describe(const std::string& v) { return v; }
std::string describe(const MACAddress& a) {
    return fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", a[0], a[1], a[2], a[3], a[4], a[5]);
}
template <typename T>
std::string describe(const std::vector<T>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + describe(values[i]);
    return "[" + text + "]";
}

VirtualTransmission describeTransmission(const ModularZuvevuriruTxFrame& frame) {
    const auto& p = frame.txParameters;
    VirtualTransmission t;
    t.mpdus = frame.toBuffer();
    t.format = p.frameFormat;
    t.cbw = p.cbw;
    t.guardInterval = p.guardInterval;
    t.mcs = p.mcs.empty() ? 0 : p.mcs.front();
    t.numSTS = p.numSTS.empty() ? 1 : p.numSTS.front();
    t.numESS = p.numExtraSounding;
    t.numUsers = static_cast<uint8_t>(std::max<std::size_t>(1, p.mcs.size()));
    return t;
}

}  // namespace

VirtualSDR::VirtualSDR(const std::string& interfaceName)
    : AbstractSDRFrontEnd(interfaceName, ZuvevuriruDeviceType::VirtualSDR),
      baseband(std::make_shared<BasebandWrapper>(1)),
      noise(std::hash<std::string>{}(interfaceName)) {}

VirtualSDR::~VirtualSDR() {
    stopSignalFileReplay();
    {
        std::lock_guard lock(rxQueueMutex);
        rxThreadStopping = true;
    }
    rxQueueCondition.notify_all();
    if (rxThread.joinable()) rxThread.join();
    // A receive thread stopped from inside it ends on its own; it uses the radio until then.
    if (receiveThreadOwner != this && !RxDecodingLanes::onLaneOf(this)) {
        std::unique_lock lock(rxQueueMutex);
        rxLoopEnded.wait(lock, [this] { return !rxLoopRunning; });
    }
}

template <typename... Args>
void VirtualSDR::record(const char* name, const Args&... args) {
    // Called with stateMutex held.
    std::vector<std::string> parts{describe(args)...};
    std::string text = name;
    text += "(";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
    text += ")";
    recordedCalls.push_back(std::move(text));
}

void VirtualSDR::setHardware(const VirtualSDRHardware& replacement) {
    std::lock_guard lock(stateMutex);
    hardware = replacement;
    auto keepExisting = [](std::vector<uint64_t>& channels, std::size_t count) {
        std::erase_if(channels, [count](uint64_t c) { return c >= count; });
    };
    keepExisting(settings.txChannels, hardware.txAntennas.size());
    keepExisting(settings.rxChannels, hardware.rxAntennas.size());
}

VirtualSDRSettings VirtualSDR::getSettings() const {
    std::lock_guard lock(stateMutex);
    return settings;
}

std::vector<std::string> VirtualSDR::getRecordedCalls() const {
    std::lock_guard lock(stateMutex);
    return recordedCalls;
}

void VirtualSDR::clearRecordedCalls() {
    std::lock_guard lock(stateMutex);
    recordedCalls.clear();
}

// ---- transmit -------------------------------------------------------------------------------

void VirtualSDR::startTxService() { txStarted = true; txPaused = false; }
void VirtualSDR::stopTxService() { txStarted = false; txPaused = false; }
void VirtualSDR::pauseTx() { txPaused = true; }
void VirtualSDR::resumeTx() { txPaused = false; }
bool VirtualSDR::isTxServiceStarted() { return txStarted; }

int VirtualSDR::transmitFrame(const ModularZuvevuriruTxFrame& frame) { return sendOnMedium({&frame}, 1); }

int VirtualSDR::transmitFramesInBatch(const std::vector<const ModularZuvevuriruTxFrame*>& frames, uint32_t repeat) {
    return sendOnMedium(frames, repeat);
}

int VirtualSDR::sendOnMedium(const std::vector<const ModularZuvevuriruTxFrame*>& frames, uint32_t repeat) {
    const auto count = static_cast<uint64_t>(std::count_if(frames.begin(), frames.end(), [](auto f) { return f; }));
    if (!txStarted || txPaused) {
        noteUnsentFrames(count, txStarted ? "the Tx service is paused" : "the Tx service is stopped");
        return 1;
    }
    uint64_t refused = 0;  // noted one by one as the baseband refuses them
    try {
        std::vector<std::shared_ptr<const VirtualTransmission>> transmissions;
        transmissions.reserve(frames.size());
        for (const auto* frame : frames) {
            if (frame == nullptr) continue;
            if (carriage == MediumCarriage::FrameRecords) {
                transmissions.push_back(std::make_shared<const VirtualTransmission>(describeTransmission(*frame)));
            } else if (auto waveform = waveformOf(*frame)) {
                transmissions.push_back(std::move(waveform));
            } else {
                ++refused;
            }
        }
        if (transmissions.empty()) return 1;
        const int64_t frequency = frequencyKey(getSettings().txCarrierFrequencyHz);
        for (uint32_t r = 0; r < repeat; ++r) {
            for (const auto& transmission : transmissions) {
                if (transmission->numAntennas > 0) recordTransmission(*transmission);
                VirtualMedium::getInstance().broadcast(frequency, transmission);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        noteUnsentFrames(count - refused, e.what());
        logFrontEndError(getReferredInterfaceName(), std::string("frame not transmitted: ") + e.what());
        return 1;
    } catch (...) {
        noteUnsentFrames(count - refused, "an unknown failure");
        logFrontEndError(getReferredInterfaceName(), "frame not transmitted.");
        return 1;
    }
}

// ---- receive --------------------------------------------------------------------------------

void VirtualSDR::startRxService() {
    std::lock_guard serviceLock(rxServiceMutex);
    if (rxStarted) return;
    {
        // A receive thread that a handler stopped from inside it may still be
        // ending; the new one starts when it has. From that very thread the
        // start cannot wait.
        std::unique_lock lock(rxQueueMutex);
        if (receiveThreadOwner != this && !RxDecodingLanes::onLaneOf(this))
            rxLoopEnded.wait(lock, [this] { return !rxLoopRunning; });
        rxThreadStopping = false;
        rxLoopRunning = true;
    }
    rxPaused = false;
    prepareReceiveInput();
    rxStarted = true;
    rxThread = std::thread([this] { receiveLoop(); });
    if (!rxReplay) reattachReceiver();
}

void VirtualSDR::stopRxService() {
    std::lock_guard serviceLock(rxServiceMutex);
    if (!rxStarted) return;
    rxStarted = false;
    VirtualMedium::getInstance().detach(this);
    {
        std::lock_guard lock(rxQueueMutex);
        rxThreadStopping = true;
        rxQueue.clear();
    }
    rxQueueCondition.notify_all();
    // A handle that stops its own front end cannot wait for its own thread,
    // nor for the receive thread that waits for the lane it runs on.
    if (receiveThreadOwner == this || RxDecodingLanes::onLaneOf(this))
        rxThread.detach();
    else if (rxThread.joinable())
        rxThread.join();
}

void VirtualSDR::pauseRx() { rxPaused = true; }
void VirtualSDR::resumeRx() { rxPaused = false; }

void VirtualSDR::reattachReceiver() {
    if (!rxStarted) return;
    VirtualMedium::getInstance().attach(shared_from_this(), frequencyKey(getSettings().rxCarrierFrequencyHz));
}

void VirtualSDR::receiveTransmission(const std::shared_ptr<const VirtualTransmission>& transmission) {
    if (rxPaused) {
        ++droppedTransmissions;
        return;
    }
    {
        std::lock_guard lock(rxQueueMutex);
        if (rxThreadStopping || rxQueue.size() >= kMaxPendingTransmissions) {
            ++droppedTransmissions;
            return;
        }
        rxQueue.push_back(transmission);
    }
    rxQueueCondition.notify_one();
}

bool VirtualSDR::passesAddressFilters(const std::vector<std::vector<uint8_t>>& mpdus) const {
    std::lock_guard lock(stateMutex);
    if (settings.sourceAddressFilter.empty() && settings.destinationAddressFilter.empty()) return true;
    if (mpdus.empty() || mpdus.front().size() < 16) return false;
    const auto& mpdu = mpdus.front();
    auto listed = [&mpdu](const std::vector<MACAddress>& filter, std::size_t offset) {
        if (filter.empty()) return true;
        return std::any_of(filter.begin(), filter.end(), [&](const MACAddress& address) {
            return std::equal(address.begin(), address.end(), mpdu.begin() + static_cast<std::ptrdiff_t>(offset));
        });
    };
    return listed(settings.destinationAddressFilter, 4) && listed(settings.sourceAddressFilter, 10);
}

VirtualReception VirtualSDR::currentReception() {
    VirtualReception reception;
    std::lock_guard lock(stateMutex);
    reception.timestampNs = steadyNanoseconds();
    reception.systemNs = nanosecondsSinceEpoch(std::chrono::system_clock::now());
    reception.centerFreqMHz = frequencyMHz(settings.rxCarrierFrequencyHz);
    reception.numRx = static_cast<uint8_t>(std::popcount(chainMask(settings.rxChannels, hardware.rxAntennas.size())));
    reception.noiseFloorDbm = hardware.noiseFloorDbm;
    reception.rssDbm = hardware.rssDbm;
    return reception;
}

void VirtualSDR::deliver(const ModularZuvevuriruRxFrame& frame) {
    if (!passesAddressFilters(frame.mpdus)) {
        ++droppedTransmissions;
        return;
    }
    try {
        deliverToRxHandle(frame);
    } catch (const std::exception& e) {
        logFrontEndError(getReferredInterfaceName(), std::string("received frame dropped: ") + e.what());
    } catch (...) {
        logFrontEndError(getReferredInterfaceName(), "received frame dropped.");
    }
}

void VirtualSDR::deliverFrameRecord(const VirtualTransmission& transmission) {
    const auto reception = currentReception();
    if (reception.numRx == 0) {
        ++droppedTransmissions;
        return;
    }
    try {
        if (auto frame = buildVirtualRxFrame(transmission, reception)) deliver(*frame);
    } catch (const std::exception& e) {
        logFrontEndError(getReferredInterfaceName(), std::string("received frame dropped: ") + e.what());
    }
}

void VirtualSDR::receiveLoop() {
    const std::string threadName = ("vrx-" + getReferredInterfaceName()).substr(0, 15);
    pthread_setname_np(pthread_self(), threadName.c_str());
    receiveThreadOwner = this;
    // The loop has ended once its lanes have; the blocks they hold are
    // dropped, as the queue is.
    struct LoopEnd {
        VirtualSDR& radio;
        ~LoopEnd() {
            radio.rxLanes.reset();
            {
                std::lock_guard lock(radio.rxQueueMutex);
                radio.rxLoopRunning = false;
            }
            radio.rxLoopEnded.notify_all();
        }
    } loopEnd{*this};
    if (rxResetDecoders.size() > 1)
        rxLanes = std::make_unique<RxDecodingLanes>(
            static_cast<uint8_t>(rxResetDecoders.size()), this,
            [this](uint8_t lane, HeardBlock& block) { decodeBlock(lane, block); },
            [this](HeardBlock& block) { deliverBlock(block); });
    if (rxReplay) replayLoop(*rxReplay);
    while (true) {
        std::shared_ptr<const VirtualTransmission> transmission;
        {
            std::unique_lock lock(rxQueueMutex);
            rxQueueCondition.wait(lock, [this] { return rxThreadStopping || !rxQueue.empty(); });
            if (rxThreadStopping) return;
            transmission = rxQueue.takeFront();
        }
        if (rxPaused) {
            ++droppedTransmissions;
            continue;
        }
        if (transmission->numAntennas == 0) {
            deliverFrameRecord(*transmission);
        } else {
            hearSamples(transmission->samples.data(), transmission->samples.size() / transmission->numAntennas,
                        transmission->numAntennas);
        }
    }
}

// ---- common settings ------------------------------------------------------------------------

void VirtualSDR::setCarrierFrequency(double frequencyHz) {
    {
        std::lock_guard lock(stateMutex);
        record("setCarrierFrequency", frequencyHz);
        settings.txCarrierFrequencyHz = settings.rxCarrierFrequencyHz = frequencyHz;
    }
    reattachReceiver();
}

void VirtualSDR::setTxCarrierFrequencies(const std::vector<double>& frequencies) {
    std::lock_guard lock(stateMutex);
    record("setTxCarrierFrequencies", frequencies);
    settings.txCarrierFrequenciesHz = frequencies;
    if (!frequencies.empty()) settings.txCarrierFrequencyHz = frequencies.front();
}

void VirtualSDR::setRxCarrierFrequencies(const std::vector<double>& frequencies) {
    {
        std::lock_guard lock(stateMutex);
        record("setRxCarrierFrequencies", frequencies);
        settings.rxCarrierFrequenciesHz = frequencies;
        if (!frequencies.empty()) settings.rxCarrierFrequencyHz = frequencies.front();
    }
    reattachReceiver();
}

uint8_t VirtualSDR::getTxChainMask() {
    std::lock_guard lock(stateMutex);
    return chainMask(settings.txChannels, hardware.txAntennas.size());
}

uint8_t VirtualSDR::getRxChainMask() {
    std::lock_guard lock(stateMutex);
    return chainMask(settings.rxChannels, hardware.rxAntennas.size());
}

#define ZUV_VIRTUAL_SDR_SETTER(method, type, field)  \
    void VirtualSDR::method(type value) {            \
        std::lock_guard lock(stateMutex);            \
        record(#method, value);                      \
        settings.field = value;                      \
    }

ZUV_VIRTUAL_SDR_SETTER(setTxPower, double, txPower)
ZUV_VIRTUAL_SDR_SETTER(setRxGain, double, rxGain)
ZUV_VIRTUAL_SDR_SETTER(setTxChannels, const std::vector<uint64_t>&, txChannels)
ZUV_VIRTUAL_SDR_SETTER(setRxChannels, const std::vector<uint64_t>&, rxChannels)
ZUV_VIRTUAL_SDR_SETTER(setSourceAddressFilter, const std::vector<MACAddress>&, sourceAddressFilter)
ZUV_VIRTUAL_SDR_SETTER(setDestinationAddressFilter, const std::vector<MACAddress>&, destinationAddressFilter)
ZUV_VIRTUAL_SDR_SETTER(setMasterClockRate, double, masterClockRateHz)
ZUV_VIRTUAL_SDR_SETTER(setTxSamplingRate, double, txSamplingRateHz)
ZUV_VIRTUAL_SDR_SETTER(setRxSamplingRate, double, rxSamplingRateHz)
ZUV_VIRTUAL_SDR_SETTER(setFilterBandwidth, double, filterBandwidthHz)
ZUV_VIRTUAL_SDR_SETTER(setTxResampleRatio, double, txResampleRatio)
ZUV_VIRTUAL_SDR_SETTER(setRxResampleRatio, double, rxResampleRatio)
ZUV_VIRTUAL_SDR_SETTER(setTxCFO, double, txCFO)
ZUV_VIRTUAL_SDR_SETTER(setTxSFO, double, txSFO)
ZUV_VIRTUAL_SDR_SETTER(setRxCFO, double, rxCFO)
ZUV_VIRTUAL_SDR_SETTER(setRxSFO, double, rxSFO)
ZUV_VIRTUAL_SDR_SETTER(setRxSensitivity, double, rxSensitivityDb)
ZUV_VIRTUAL_SDR_SETTER(setRxChannelBandwidth, uint16_t, rxChannelBandwidthMHz)
ZUV_VIRTUAL_SDR_SETTER(setNumRxDecodingThreads, uint8_t, numRxDecodingThreads)
ZUV_VIRTUAL_SDR_SETTER(setRxAGC, bool, rxAGC)
ZUV_VIRTUAL_SDR_SETTER(setBypassFIR, bool, bypassFIR)
ZUV_VIRTUAL_SDR_SETTER(setSplitMode, bool, splitMode)
ZUV_VIRTUAL_SDR_SETTER(setMergeMode, bool, mergeMode)
ZUV_VIRTUAL_SDR_SETTER(setTxAntennas, const std::vector<std::string>&, txAntennas)
ZUV_VIRTUAL_SDR_SETTER(setRxAntennas, const std::vector<std::string>&, rxAntennas)
ZUV_VIRTUAL_SDR_SETTER(setClockSources, const std::vector<std::string>&, clockSources)
ZUV_VIRTUAL_SDR_SETTER(setTimeSources, const std::vector<std::string>&, timeSources)
ZUV_VIRTUAL_SDR_SETTER(setClockSource, const std::string&, clockSource)
ZUV_VIRTUAL_SDR_SETTER(setTimeSource, const std::string&, timeSource)

#undef ZUV_VIRTUAL_SDR_SETTER

void VirtualSDR::setTxIQMismatch(double amplitudeDb, double phaseDegrees) {
    std::lock_guard lock(stateMutex);
    record("setTxIQMismatch", amplitudeDb, phaseDegrees);
    settings.txIQMismatch = {amplitudeDb, phaseDegrees};
}

void VirtualSDR::setRxIQMismatch(double amplitudeDb, double phaseDegrees) {
    std::lock_guard lock(stateMutex);
    record("setRxIQMismatch", amplitudeDb, phaseDegrees);
    settings.rxIQMismatch = {amplitudeDb, phaseDegrees};
}

void VirtualSDR::transmitSignalsFromFile(const std::string& path, uint64_t repeat) {
    {
        std::lock_guard lock(stateMutex);
        record("transmitSignalsFromFile", path, repeat);
        settings.signalFileTransmission = std::make_pair(path, repeat);
    }
    startSignalFileReplay(path, loadSignalFile(path), repeat);
}

void VirtualSDR::setTxSignalDumpFilePath(const std::string& path) {
    SignalFileInfo info;
    {
        std::lock_guard lock(stateMutex);
        record("setTxSignalDumpFilePath", path);
        AbstractSDRFrontEnd::setTxSignalDumpFilePath(path);
        info.samplingRate = settings.txSamplingRateHz.value_or(20e6);  // until the first waveform
        info.carrierFrequency = settings.txCarrierFrequencyHz;
        info.numChannels = std::max(1, std::popcount(chainMask(settings.txChannels, hardware.txAntennas.size())));
    }
    auto writer = openSignalFile(path, info);
    std::lock_guard lock(dumpMutex);
    txDump = std::move(writer);
    txDumpStart = std::chrono::steady_clock::now();
}

void VirtualSDR::setRxSignalDumpFilePath(const std::string& path) {
    SignalFileInfo info;
    {
        std::lock_guard lock(stateMutex);
        record("setRxSignalDumpFilePath", path);
        AbstractSDRFrontEnd::setRxSignalDumpFilePath(path);
        info.samplingRate = basebandRxParameters(settings, 0, false).samplingRate;
        info.carrierFrequency = settings.rxCarrierFrequencyHz;
        info.numChannels = std::max(1, std::popcount(chainMask(settings.rxChannels, hardware.rxAntennas.size())));
    }
    auto writer = openSignalFile(path, info);
    std::lock_guard lock(dumpMutex);
    rxDump = std::move(writer);
}

void VirtualSDR::initializeSDRDevice() {
    std::lock_guard lock(stateMutex);
    record("initializeSDRDevice");
    settings.initialized = true;
}

// ---- hardware information -------------------------------------------------------------------

std::vector<SDRMainBoardInfo> VirtualSDR::getMainBoardsInfo() { return {getMainBoardInfo(0)}; }

SDRMainBoardInfo VirtualSDR::getMainBoardInfo(std::size_t) {
    SDRMainBoardInfo board;
    board.name = getReferredInterfaceName();
    board.model = "VirtualSDR";
    board.subtype = ZuvevuriruDeviceSubtype::VirtualSDR;
    board.connectionType = SDRConnectionType::PCIe;
    return board;
}

std::vector<uint8_t> VirtualSDR::getTxChannels(std::size_t) {
    std::lock_guard lock(stateMutex);
    std::vector<uint8_t> channels(hardware.txAntennas.size());
    for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = static_cast<uint8_t>(i);
    return channels;
}

std::vector<uint8_t> VirtualSDR::getRxChannels(std::size_t) {
    std::lock_guard lock(stateMutex);
    std::vector<uint8_t> channels(hardware.rxAntennas.size());
    for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = static_cast<uint8_t>(i);
    return channels;
}

std::vector<std::string> VirtualSDR::getTxAntennas(uint8_t channel, std::size_t) {
    std::lock_guard lock(stateMutex);
    return channel < hardware.txAntennas.size() ? hardware.txAntennas[channel] : std::vector<std::string>{};
}

std::vector<std::string> VirtualSDR::getRxAntennas(uint8_t channel, std::size_t) {
    std::lock_guard lock(stateMutex);
    return channel < hardware.rxAntennas.size() ? hardware.rxAntennas[channel] : std::vector<std::string>{};
}

#define ZUV_VIRTUAL_SDR_RANGE(method, field)                  \
    VirtualSDR::Range VirtualSDR::method(uint8_t, std::size_t) { \
        std::lock_guard lock(stateMutex);                        \
        return hardware.field;                                   \
    }

ZUV_VIRTUAL_SDR_RANGE(getTxGainRange, gainRangeDb)
ZUV_VIRTUAL_SDR_RANGE(getRxGainRange, gainRangeDb)
ZUV_VIRTUAL_SDR_RANGE(getTxFrequencyRange, frequencyRangeHz)
ZUV_VIRTUAL_SDR_RANGE(getRxFrequencyRange, frequencyRangeHz)
ZUV_VIRTUAL_SDR_RANGE(getTxSamplingRateRange, samplingRateRangeHz)
ZUV_VIRTUAL_SDR_RANGE(getRxSamplingRateRange, samplingRateRangeHz)

#undef ZUV_VIRTUAL_SDR_RANGE

std::vector<double> VirtualSDR::getMasterClockRates(std::size_t) {
    std::lock_guard lock(stateMutex);
    return hardware.masterClockRatesHz;
}

// The virtual radio has an automatic gain control on every Rx channel.
std::vector<bool> VirtualSDR::getRxAGCSupport(std::size_t) {
    std::lock_guard lock(stateMutex);
    return std::vector<bool>(hardware.rxAntennas.size(), true);
}

// One front end serves every channel.
std::vector<SDRFrontEndRecord> VirtualSDR::getFrontEnds(std::size_t board) {
    return {SDRFrontEndRecord{"VirtualFrontEnd", "", getTxChannels(board), getRxChannels(board)}};
}

std::vector<std::vector<SDRMainBoardFrontEndEntry>> VirtualSDR::getMainBoardFrontEnds() {
    return {{SDRMainBoardFrontEndEntry{"VirtualFrontEnd", getReferredInterfaceName()}}};
}

void VirtualSDR::refreshHardwareInformation() {
    std::lock_guard lock(stateMutex);
    record("refreshHardwareInformation");
}
