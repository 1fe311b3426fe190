#include <chrono>
#include <exception>
#include <thread>

#include "nic/abstract_nic_impl.h"
#include "nic/nic_split_settings.h"
#include "platform/vornique/logging_service.h"

namespace {

bool isSDRDevice(ZuvevuriruDeviceType type) {
    return type == ZuvevuriruDeviceType::USRP || type == ZuvevuriruDeviceType::SoapySDR ||
           type == ZuvevuriruDeviceType::VirtualSDR;
}

std::vector<ModularZuvevuriruTxFrame> splitForTransmission(const ModularZuvevuriruTxFrame& frame,
                                                           ZuvevuriruDeviceType deviceType,
                                                           const NICSplitSettings& settings) {
    std::optional<uint16_t> maxAMPDUFrames;
    if (isSDRDevice(deviceType) && frame.txParameters.preferAMPDU) maxAMPDUFrames = settings.ampduMaxBlocks;
    return frame.autoSplit(settings.splitLimit, std::nullopt, maxAMPDUFrames);
}

}  // namespace

template <typename Operation>
void AbstractNICImpl::transmitGuarded(const char* what, Operation&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Error,
                                                   "{}: {} dropped, the front end failed: {}",
                                                   getReferredInterfaceName(), what, e.what());
    } catch (...) {
        LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Error,
                                                   "{}: {} dropped, the front end failed.", getReferredInterfaceName(),
                                                   what);
    }
}

void AbstractNICImpl::startTxService() {
    if (isTxServiceStarted()) return;
    frontEnd->startTxService();
    txPipeline = std::make_shared<AsyncPipeline<ModularZuvevuriruTxFrame>>();
    batchTxPipeline = std::make_shared<AsyncPipeline<TxBatch>>();
    txPipeline->registerConsumer("NICTx", [this](const ModularZuvevuriruTxFrame& frame) {
        transmitGuarded("frame", [&] { frontEnd->transmitFrame(frame); });
    });
    txPipeline->startService();
    batchTxPipeline->registerConsumer("NICBatchTx", [this](const TxBatch& batch) {
        std::vector<const ModularZuvevuriruTxFrame*> frames;
        frames.reserve(batch.first.size());
        for (const auto& frame : batch.first) frames.push_back(&frame);
        transmitGuarded("batch", [&] { frontEnd->transmitFramesInBatch(frames, batch.second); });
    });
    batchTxPipeline->startService();
}

void AbstractNICImpl::stopTxService() {
    if (!isTxServiceStarted()) return;
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Detail,
                                               "Stopping Tx service for NIC {}...", getReferredInterfaceName());
    txPipeline->stopService();
    batchTxPipeline->stopService();
    frontEnd->stopTxService();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void AbstractNICImpl::pauseTx() {
    if (!isTxServiceStarted()) return;
    txPipeline->pause();
    frontEnd->pauseTx();
}

void AbstractNICImpl::resumeTx() {
    if (!isTxServiceStarted()) return;
    frontEnd->resumeTx();
    txPipeline->resume();
}

bool AbstractNICImpl::isTxServiceStarted() const {
    return frontEnd && txPipeline && frontEnd->isTxServiceStarted() && txPipeline->isRunning();
}

int AbstractNICImpl::transmitZuvevuriruFrame(const ModularZuvevuriruTxFrame& frame) {
    static const NICSplitSettings settings = NICSplitSettings::readFromPreferences();
    if (!isTxServiceStarted()) return 1;
    auto fragments = splitForTransmission(frame, deviceType, settings);
    if (isSDRDevice(deviceType) && fragments.size() != 1) {
        for (auto& fragment : fragments) fragment.txParameters.postfixPaddingTime = settings.gapDuration;
        return static_cast<int>(batchTxPipeline->send(std::make_pair(std::move(fragments), 1)));
    }
    uint64_t sequence = 0;
    for (const auto& fragment : fragments) sequence = txPipeline->send(fragment);
    return static_cast<int>(sequence);
}

int AbstractNICImpl::transmitZuvevuriruFrameSync(const ModularZuvevuriruTxFrame& frame) {
    static const NICSplitSettings settings = NICSplitSettings::readFromPreferences();
    if (!isTxServiceStarted()) return 1;
    auto fragments = splitForTransmission(frame, deviceType, settings);
    if (isSDRDevice(deviceType) && fragments.size() != 1) {
        for (auto& fragment : fragments) fragment.txParameters.postfixPaddingTime = settings.gapDuration;
        return static_cast<int>(batchTxPipeline->sendSync(std::make_pair(std::move(fragments), 1)));
    }
    if (fragments.empty()) return 0;
    for (std::size_t i = 0; i + 1 < fragments.size(); ++i) txPipeline->send(fragments[i]);
    return static_cast<int>(txPipeline->sendSync(fragments.back()));
}

// Before the first start there is no batch pipeline: nothing is queued and the
// result is 1, as for the other transmit operations of a stopped service.
int AbstractNICImpl::transmitFramesInBatch(const std::vector<ModularZuvevuriruTxFrame>& frames, uint16_t repeat) {
    if (!batchTxPipeline) return 1;
    return static_cast<int>(batchTxPipeline->sendSync(std::make_pair(frames, static_cast<uint32_t>(repeat))));
}
