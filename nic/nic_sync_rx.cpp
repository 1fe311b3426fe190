#include <atomic>
#include <condition_variable>
#include <mutex>

#include "nic/abstract_nic_impl.h"
#include "platform/vornique/logging_service.h"

namespace {

// Counts every synchronous receive of the process; names unnamed ones.
std::atomic<int32_t> syncReceiveCounter{0};
std::atomic<uint64_t> syncReceiveTokens{0};

void logSyncReceive(const char* format, const std::string& interfaceName, const std::string& handlerName) {
    const auto logger = LoggingService::getInstance();
    if (logger->shouldLog(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Debug))
        logger->log(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Debug,
                    fmt::format(fmt::runtime(format), interfaceName, handlerName));
}

}  // namespace

// The temporary general handler of one synchronous receive. It keeps the latest
// matching frame in its own state, which the waiting caller watches.
struct AbstractNICImpl::SyncReceiveHandler {
    struct State {
        std::mutex mutex;
        std::condition_variable condition;
        std::optional<ModularZuvevuriruRxFrame> result;
    };

    RxHandler condition;
    std::shared_ptr<State> state;
    uint64_t token;

    bool operator()(const ModularZuvevuriruRxFrame& frame) const {
        if (condition && condition(frame)) {
            {
                std::lock_guard lock(state->mutex);
                state->result = frame;
            }
            state->condition.notify_all();
        }
        return false;
    }
};

std::string AbstractNICImpl::registerUniqueGeneralHandler(const std::string& name, const RxHandler& handler) {
    std::lock_guard lock(handlerMutex);
    std::string candidate = name;
    for (int suffix = 1; generalHandlers.count(candidate) != 0; ++suffix) candidate = name + "#" + std::to_string(suffix);
    generalHandlers.emplace(candidate, handler);
    return candidate;
}

void AbstractNICImpl::unregisterSyncReceiveHandler(const std::string& name, uint64_t token) {
    std::lock_guard lock(handlerMutex);
    const auto found = generalHandlers.find(name);
    if (found == generalHandlers.end()) return;  // a stop of the receive service removed it already
    const auto* own = found->second.target<SyncReceiveHandler>();
    if (own != nullptr && own->token == token) generalHandlers.erase(found);
}

std::optional<ModularZuvevuriruRxFrame> AbstractNICImpl::syncRxConditionally(const RxHandler& condition,
                                                                             const std::chrono::milliseconds& timeout,
                                                                             std::optional<std::string> handlerName) {
    std::lock_guard serialise(syncRxMutex);
    const std::string requestedName =
        handlerName.value_or("Conditional" + std::to_string(syncReceiveCounter.load()));
    logSyncReceive("{} syncRxConditionally register handler for condition: {}.", getReferredInterfaceName(),
                   requestedName);

    auto state = std::make_shared<SyncReceiveHandler::State>();
    const uint64_t token = ++syncReceiveTokens;
    const std::string name = registerUniqueGeneralHandler(requestedName, SyncReceiveHandler{condition, state, token});
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    bool matched = false;
    {
        std::unique_lock lock(state->mutex);
        matched = state->condition.wait_until(lock, deadline, [&] { return state->result.has_value(); });
    }
    logSyncReceive(matched ? "{} syncRxConditionally succeeded for condition: {}."
                           : "{} syncRxConditionally timed out for condition: {}.",
                   getReferredInterfaceName(), name);
    unregisterSyncReceiveHandler(name, token);
    ++syncReceiveCounter;
    // Read after the handler is gone: a later match until then replaces an earlier one.
    std::lock_guard lock(state->mutex);
    return state->result;
}

std::optional<ModularZuvevuriruRxFrame> AbstractNICImpl::syncRxWaitTaskId(uint16_t taskId, uint32_t timeoutMs) {
    return syncRxConditionally(
        [taskId](const ModularZuvevuriruRxFrame& frame) { return frame.frameHeader && frame.frameHeader->taskId == taskId; },
        std::chrono::milliseconds(timeoutMs), "taskId[" + std::to_string(taskId) + "]");
}
