#include <chrono>
#include <stdexcept>
#include <thread>

#include "nic/abstract_nic_impl.h"
#include "nic/csi_live_plotter.h"
#include "nic/frame_log_text.h"
#include "nic/plugin_manager.h"
#include "nic/tagged_thread_pool.h"
#include "platform/vornique/logging_service.h"

namespace {

void logNICError(const std::string& interfaceName, const std::string& text) {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Error,
                                               "{}: {}", interfaceName, text);
}

}  // namespace

// The virtual base is built by the most-derived class; this initialiser serves
// only when AbstractNICImpl is itself the most-derived one.
AbstractNICImpl::AbstractNICImpl(const std::string& interfaceName) : AbstractNIC(interfaceName) {}

void AbstractNICImpl::startRxService() {
    if (!frontEnd) throw std::runtime_error("Tx/Rx Frontend not supplied.");
    if (isRxServiceStarted()) return;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(rxQueueMutex);
        rxServiceStarted = true;
        generation = ++rxLoopGeneration;
    }
    auto self = std::dynamic_pointer_cast<AbstractNICImpl>(shared_from_this());
    nicThreadPool().AddJob([self, generation] { self->rxServiceLoop(generation); });
    frontEnd->registerRxHandle([this](const ModularZuvevuriruRxFrame& frame) { concatenateFrameSequence(frame); });
    frontEnd->startRxService();
}

void AbstractNICImpl::stopRxService() {
    if (!rxServiceStarted) return;
    if (!frontEnd) throw std::runtime_error("Tx/Rx Frontend not supplied.");
    frontEnd->stopRxService();
    {
        std::lock_guard lock(rxQueueMutex);
        rxQueue.clear();
    }
    {
        std::lock_guard lock(handlerMutex);
        generalHandlers.clear();
    }
    {
        std::lock_guard lock(rxQueueMutex);
        rxServiceStarted = false;
    }
    rxQueueCondition.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void AbstractNICImpl::pauseRx() {
    if (isRxServiceStarted()) frontEnd->pauseRx();
}

void AbstractNICImpl::resumeRx() {
    if (isRxServiceStarted()) frontEnd->resumeRx();
}

bool AbstractNICImpl::isRxServiceStarted() const { return rxServiceStarted; }

void AbstractNICImpl::enqueueRxFrame(const ModularZuvevuriruRxFrame& frame) {
    std::lock_guard lock(rxQueueMutex);
    rxQueue.push_back(frame);
    rxQueueCondition.notify_all();
}

// Runs on the front end's receive thread; nothing it meets may leave through it.
void AbstractNICImpl::concatenateFrameSequence(const ModularZuvevuriruRxFrame& frame) {
    if (frame.cargoSegments.empty() || !frame.frameHeader) {
        enqueueRxFrame(frame);
        return;
    }
    const auto reportDrop = [this](const std::string& reason) { logNICError(getReferredInterfaceName(), reason); };
    try {
        for (const auto& joined : fragmentReassembler.addFragment(frame, reportDrop)) {
            const auto logger = LoggingService::getInstance();
            if (logger->shouldLog(ZuvevuriruLoggerAspect::NIC, ZuvevuriruLoggerLevel::Debug)) {
                logger->log(ZuvevuriruLoggerAspect::NIC, ZuvevuriruLoggerLevel::Debug,
                            fmt::format("{}({})<--(Merged) {}", getReferredInterfaceName(),
                                        DeviceType2String(deviceType), frameLogText(joined)));
            }
            enqueueRxFrame(joined);
        }
    } catch (const std::exception& e) {
        reportDrop(std::string("fragment dropped: ") + e.what());
    }
}

// The queue's mutex guards the queue, the running flag and the generation, so a
// frame queued or a stop made between the loop's check and its wait still wakes
// it. A loop whose generation was followed by a restart ends.
void AbstractNICImpl::rxServiceLoop(std::uint64_t generation) {
    std::unique_lock lock(rxQueueMutex);
    const auto running = [&] { return rxServiceStarted && rxLoopGeneration == generation; };
    while (running()) {
        rxQueueCondition.wait(lock, [&] { return !rxQueue.empty() || !running(); });
        while (running() && !rxQueue.empty()) {
            // Taken out of the queue before it is dispatched: a stop that clears
            // the queue meanwhile cannot make the loop drop the next frame.
            const ModularZuvevuriruRxFrame front = std::move(rxQueue.front());
            rxQueue.pop_front();
            lock.unlock();
            dispatchGuarded(front);
            lock.lock();
        }
    }
}

void AbstractNICImpl::dispatchGuarded(const ModularZuvevuriruRxFrame& frame) {
    try {
        processRxFramesByHandlers(frame);
    } catch (const std::exception& e) {
        logNICError(getReferredInterfaceName(), std::string("received frame dropped: ") + e.what());
    } catch (...) {
        logNICError(getReferredInterfaceName(), "received frame dropped: unknown error.");
    }
}

void AbstractNICImpl::processRxFramesByHandlers(const ModularZuvevuriruRxFrame& frame) {
    {
        std::lock_guard lock(handlerMutex);
        for (const auto& [name, handler] : generalHandlers) handler(frame);
    }
    if (frame.frameHeader && checkTaskIdHandlerExist(frame.frameHeader->taskId)) {
        const auto logger = LoggingService::getInstance();
        const bool verbose = logger->shouldLog(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose);
        if (verbose)
            logger->log(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose,
                        fmt::format("Call TaskId handler {} for Frame: {}", frame.frameHeader->taskId, frameLogText(frame)));
        const bool handled = getHandlerForTaskId(frame.frameHeader->taskId)(frame);
        if (!handled && checkFrameTypeHandlerExist(frame.frameHeader->frameType)) {
            if (verbose)
                logger->log(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose,
                            fmt::format("Call Frame Type handler {} for Frame: {}",
                                        static_cast<unsigned>(frame.frameHeader->frameType), frameLogText(frame)));
            getHandlerForFrameType(frame.frameHeader->frameType)(frame);
        }
    }
    if (pluginManager) pluginManager->callRxHandles(frame);
    // Only an interface whose plot was switched on has a plotter; it draws from its own copy of the CSI.
    if (const auto plotter = CSILivePlotter::findInstance(getReferredInterfaceName());
        plotter && plotter->isPlotServiceOn())
        plotter->plotFrameAsync(frame);
}
