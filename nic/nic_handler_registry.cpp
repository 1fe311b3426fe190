#include <fmt/format.h>

#include <stdexcept>

#include "nic/abstract_nic_impl.h"
#include "platform/vornique/logging_service.h"

namespace {

void warnDuplicate(const std::string& text) {
    const auto logger = LoggingService::getInstance();
    if (logger->shouldLog(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Warning))
        logger->log(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Warning, text);
}

// Keys print as numbers: a frame type is never shown as a character.
std::string keyText(uint16_t key) { return std::to_string(key); }
std::string keyText(uint8_t key) { return std::to_string(static_cast<unsigned>(key)); }
const std::string& keyText(const std::string& key) { return key; }

template <typename Map, typename Key>
bool registerIfAbsent(std::mutex& mutex, Map& map, const Key& key, const RxHandler& handler) {
    std::lock_guard lock(mutex);
    return map.emplace(key, handler).second;
}

template <typename Map, typename Key>
void eraseExisting(std::mutex& mutex, Map& map, const Key& key, const char* missingFormat) {
    std::lock_guard lock(mutex);
    if (map.erase(key) == 0) throw std::invalid_argument(fmt::format(fmt::runtime(missingFormat), keyText(key)));
}

template <typename Map, typename Key>
RxHandler copyExisting(std::mutex& mutex, const Map& map, const Key& key, const char* missingFormat) {
    std::lock_guard lock(mutex);
    const auto found = map.find(key);
    if (found == map.end()) throw std::invalid_argument(fmt::format(fmt::runtime(missingFormat), keyText(key)));
    return found->second;
}

template <typename Map, typename Key>
bool contains(std::mutex& mutex, const Map& map, const Key& key) {
    std::lock_guard lock(mutex);
    return map.count(key) != 0;
}

constexpr const char* kMissingTaskId = "Handler for TaskId {} not exists!";
constexpr const char* kMissingFrameType = "Handler for frame type {} not exists!";
constexpr const char* kMissingKey = "Handler for key {} not exists!";

}  // namespace

void AbstractNICImpl::registerTaskIdHandler(uint16_t taskId, const RxHandler& handler) {
    if (!registerIfAbsent(handlerMutex, taskIdHandlers, taskId, handler))
        warnDuplicate(fmt::format("registerTaskIdHandler with the duplicated taskId: {}.", keyText(taskId)));
}

void AbstractNICImpl::registerFrameTypeHandler(uint8_t frameType, const RxHandler& handler) {
    if (!registerIfAbsent(handlerMutex, frameTypeHandlers, frameType, handler))
        warnDuplicate(fmt::format("registerTaskIdHandler with the duplicated frame type: {}.", keyText(frameType)));
}

void AbstractNICImpl::registerGeneralHandler(const std::string& name, const RxHandler& handler) {
    if (!registerIfAbsent(handlerMutex, generalHandlers, name, handler))
        warnDuplicate(fmt::format("registerGeneralHandler with the duplicated key: {}.", name));
}

void AbstractNICImpl::unregisterTaskIdHandler(uint16_t taskId) {
    eraseExisting(handlerMutex, taskIdHandlers, taskId, kMissingTaskId);
}

void AbstractNICImpl::unregisterFrameTypeHandler(uint8_t frameType) {
    eraseExisting(handlerMutex, frameTypeHandlers, frameType, kMissingFrameType);
}

void AbstractNICImpl::unregisterGeneralHandler(const std::string& name) {
    eraseExisting(handlerMutex, generalHandlers, name, kMissingKey);
}

RxHandler AbstractNICImpl::getHandlerForTaskId(uint16_t taskId) {
    return copyExisting(handlerMutex, taskIdHandlers, taskId, kMissingTaskId);
}

RxHandler AbstractNICImpl::getHandlerForFrameType(uint8_t frameType) {
    return copyExisting(handlerMutex, frameTypeHandlers, frameType, kMissingFrameType);
}

RxHandler AbstractNICImpl::getGeneralHandler(const std::string& name) {
    return copyExisting(handlerMutex, generalHandlers, name, kMissingKey);
}

bool AbstractNICImpl::checkTaskIdHandlerExist(uint16_t taskId) { return contains(handlerMutex, taskIdHandlers, taskId); }

bool AbstractNICImpl::checkFrameTypeHandlerExist(uint8_t frameType) {
    return contains(handlerMutex, frameTypeHandlers, frameType);
}

bool AbstractNICImpl::checkGeneralHandlerExist(const std::string& name) {
    return contains(handlerMutex, generalHandlers, name);
}

ZuvevuriruFrameTxParameters& AbstractNICImpl::getUserSpecifiedTxParameters() {
    return frontEnd->getUserSpecifiedTxParameters();
}

const ZuvevuriruFrameTxParameters& AbstractNICImpl::getUserSpecifiedTxParameters() const {
    return std::as_const(*frontEnd).getUserSpecifiedTxParameters();
}
