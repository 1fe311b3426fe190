#include "platform/castrelle/abstract_front_end.h"

AbstractFrontEnd::AbstractFrontEnd(std::string referredInterfaceName, ZuvevuriruDeviceType frontEndType)
    : referredInterfaceName(std::move(referredInterfaceName)), frontEndType(frontEndType) {}

void AbstractFrontEnd::registerRxHandle(const RxHandle& handle) {
    auto replacement = std::make_shared<const RxHandle>(handle);
    std::lock_guard lock(rxHandleMutex);
    rxHandle = std::move(replacement);
}

ModularZuvevuriruTxFrame AbstractFrontEnd::initializeTxFrame() {
    ModularZuvevuriruTxFrame frame;
    frame.setTxParameters(userSpecifiedTxParameters);
    frame.setDeviceType(frontEndType);
    return frame;
}

void AbstractFrontEnd::deliverToRxHandle(const ModularZuvevuriruRxFrame& frame) {
    std::shared_ptr<const RxHandle> handle;
    {
        std::lock_guard lock(rxHandleMutex);
        handle = rxHandle;
    }
    if (handle && *handle) (*handle)(frame);
}

AbstractFrontEnd::UnsentFrames AbstractFrontEnd::getUnsentFrames() const {
    std::lock_guard lock(unsentMutex);
    return unsent;
}

bool AbstractFrontEnd::noteUnsentFrames(uint64_t count, const std::string& reason) {
    std::lock_guard lock(unsentMutex);
    const bool newReason = unsent.count == 0 || unsent.lastReason != reason;
    unsent.count += count;
    unsent.lastReason = reason;
    return newReason;
}

AbstractFrontEnd::UnsentFrames AbstractFrontEnd::getRefusedReplays() const {
    std::lock_guard lock(unsentMutex);
    return refusedReplays;
}

void AbstractFrontEnd::noteRefusedReplay(const std::string& reason) {
    std::lock_guard lock(unsentMutex);
    ++refusedReplays.count;
    refusedReplays.lastReason = reason;
}
