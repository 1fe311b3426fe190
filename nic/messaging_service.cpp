#include "nic/messaging_service.h"

#include <chrono>
#include <exception>

#include "nic/tagged_thread_pool.h"
#include "platform/vornique/logging_service.h"

namespace {

constexpr std::chrono::milliseconds kCycle{50};

std::mutex registryMutex;
std::map<std::string, std::shared_ptr<ZuvevuriruMessagingService>>& registry() {
    static auto* instances = new std::map<std::string, std::shared_ptr<ZuvevuriruMessagingService>>();
    return *instances;
}

}  // namespace

ZuvevuriruMessagingService::ZuvevuriruMessagingService(std::string name) : name(std::move(name)) {}

std::shared_ptr<ZuvevuriruMessagingService> ZuvevuriruMessagingService::getInstance(const std::string& name) {
    std::lock_guard lock(registryMutex);
    auto& instances = registry();
    if (const auto found = instances.find(name); found != instances.end()) return found->second;
    std::shared_ptr<ZuvevuriruMessagingService> instance(new ZuvevuriruMessagingService(name));
    instances.emplace(name, instance);
    nicThreadPool().AddJob([instance] { instance->messagingServiceLoop(); });
    return instance;
}

ZuvevuriruMessagingService::Message ZuvevuriruMessagingService::makeMessage(const std::any& payload,
                                                                         const std::string& text1,
                                                                         const std::string& text2,
                                                                         const std::string& text3) {
    return {payload, text1, text2, text3};
}

void ZuvevuriruMessagingService::send(const boost::property_tree::ptree& tree, const std::string& text1,
                                      const std::string& text2, const std::string& text3) {
    append2MessageQueue(makeMessage(std::any(tree), text1, text2, text3));
}

void ZuvevuriruMessagingService::send(const std::string& text, const std::string& text1, const std::string& text2,
                                      const std::string& text3) {
    append2MessageQueue(makeMessage(std::any(text), text1, text2, text3));
}

void ZuvevuriruMessagingService::send(const std::vector<uint8_t>& bytes, const std::string& text1,
                                      const std::string& text2, const std::string& text3) {
    append2MessageQueue(makeMessage(std::any(bytes), text1, text2, text3));
}

void ZuvevuriruMessagingService::send(const ModularZuvevuriruRxFrame& frame, const std::string& text1,
                                      const std::string& text2, const std::string& text3) {
    append2MessageQueue(makeMessage(std::any(frame), text1, text2, text3));
}

void ZuvevuriruMessagingService::send(const ModularZuvevuriruTxFrame& frame, const std::string& text1,
                                      const std::string& text2, const std::string& text3) {
    append2MessageQueue(makeMessage(std::any(frame), text1, text2, text3));
}

void ZuvevuriruMessagingService::send(const uint8_t* bytes, uint64_t length, const std::string& text1,
                                      const std::string& text2, const std::string& text3) {
    send(std::vector<uint8_t>(bytes, bytes + length), text1, text2, text3);
}

void ZuvevuriruMessagingService::append2MessageQueue(const Message& message) {
    std::lock_guard lock(queueMutex);
    messageQueue.push_back(message);
}

void ZuvevuriruMessagingService::clearMessageQueue() {
    std::lock_guard lock(queueMutex);
    messageQueue.clear();
}

void ZuvevuriruMessagingService::registerMessageHandler(const std::string& handlerName, const Handler& handler) {
    std::lock_guard lock(handlerMutex);
    handlers.emplace(handlerName, handler);
}

void ZuvevuriruMessagingService::unregisterHandler(const std::string& handlerName) {
    std::lock_guard lock(handlerMutex);
    handlers.erase(handlerName);
}

bool ZuvevuriruMessagingService::readyToDeliver() {
    bool hasMessage = false;
    {
        std::lock_guard lock(queueMutex);
        hasMessage = !messageQueue.empty();
    }
    std::lock_guard lock(handlerMutex);
    return hasMessage && !handlers.empty();
}

void ZuvevuriruMessagingService::deliver(const Message& message) {
    std::lock_guard lock(handlerMutex);
    for (const auto& [handlerName, handler] : handlers) {
        try {
            handler(message);
        } catch (const std::exception& e) {
            LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Error,
                                                       "Messaging service {}: handler {} failed: {}", name,
                                                       handlerName, e.what());
        } catch (...) {
            LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Error,
                                                       "Messaging service {}: handler {} failed.", name,
                                                       handlerName);
        }
    }
}

void ZuvevuriruMessagingService::messagingServiceLoop() {
    std::unique_lock loopLock(loopMutex);
    while (running) {
        loopCondition.wait_until(loopLock, std::chrono::steady_clock::now() + kCycle,
                                 [this] { return readyToDeliver(); });
        while (true) {
            Message message;
            {
                std::lock_guard lock(queueMutex);
                if (messageQueue.empty()) break;
                message = std::move(messageQueue.front());
                messageQueue.pop_front();
            }
            deliver(message);
        }
    }
}
