#pragma once

#include <any>
#include <boost/property_tree/ptree.hpp>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "frame/rx_frame.h"
#include "frame/tx_frame.h"

// An in-process message bus for plugins: named instances, each with a message
// queue, a table of named handlers and one delivery loop on the NIC library's
// thread pool. A message is a payload and three texts that the bus carries
// unchanged; their meaning is agreed between senders and handlers.
//
// Messages are delivered in the order appended, one at a time, to every handler
// registered at the moment of delivery (in ascending order of handler name). A
// message that finds no handler when its cycle comes is discarded. A handler
// that throws is logged with the instance and handler names; delivery goes on.
class ZuvevuriruMessagingService : public std::enable_shared_from_this<ZuvevuriruMessagingService> {
public:
    using Message = std::tuple<std::any, std::string, std::string, std::string>;
    using Handler = std::function<void(const Message&)>;

    // The instance of that name, created (with its delivery loop) on first use.
    static std::shared_ptr<ZuvevuriruMessagingService> getInstance(const std::string& name);

    static Message makeMessage(const std::any& payload, const std::string& text1, const std::string& text2,
                               const std::string& text3);

    void send(const boost::property_tree::ptree& tree, const std::string& text1, const std::string& text2,
              const std::string& text3);
    void send(const std::string& text, const std::string& text1, const std::string& text2,
              const std::string& text3);
    void send(const std::vector<uint8_t>& bytes, const std::string& text1, const std::string& text2,
              const std::string& text3);
    void send(const ModularZuvevuriruRxFrame& frame, const std::string& text1, const std::string& text2,
              const std::string& text3);
    void send(const ModularZuvevuriruTxFrame& frame, const std::string& text1, const std::string& text2,
              const std::string& text3);
    // The bytes are copied into a byte vector, as the vector form sends them.
    void send(const uint8_t* bytes, uint64_t length, const std::string& text1, const std::string& text2,
              const std::string& text3);

    // Appends a copy of the message; the loop picks it up at its next cycle.
    void append2MessageQueue(const Message& message);
    void clearMessageQueue();

    // A name that already has a handler keeps it.
    void registerMessageHandler(const std::string& name, const Handler& handler);
    void unregisterHandler(const std::string& name);

    const std::string& getName() const { return name; }

private:
    explicit ZuvevuriruMessagingService(std::string name);
    void messagingServiceLoop();
    bool readyToDeliver();
    void deliver(const Message& message);

    const bool running = true;
    const std::string name;
    std::mutex queueMutex;
    std::mutex handlerMutex;
    std::deque<Message> messageQueue;
    std::map<std::string, Handler> handlers;
    std::mutex loopMutex;
    std::condition_variable loopCondition;
};
