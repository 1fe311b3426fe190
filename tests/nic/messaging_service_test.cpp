#include "nic/messaging_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

#include "nic_test_support.h"

namespace {

using namespace std::chrono_literals;

using Inbox = nic_test::Collector<std::string>;

std::string describe(const ZuvevuriruMessagingService::Message& m) {
    const auto& payload = std::get<0>(m);
    std::string kind = "?";
    if (payload.type() == typeid(std::string)) kind = "text:" + std::any_cast<std::string>(payload);
    if (payload.type() == typeid(std::vector<uint8_t>))
        kind = "bytes:" + std::to_string(std::any_cast<std::vector<uint8_t>>(payload).size());
    if (payload.type() == typeid(ModularZuvevuriruRxFrame))
        kind = "rx:" + std::to_string(std::any_cast<ModularZuvevuriruRxFrame>(payload).mpdus.size());
    if (payload.type() == typeid(ModularZuvevuriruTxFrame))
        kind = "tx:" + std::to_string(std::any_cast<ModularZuvevuriruTxFrame>(payload).frameHeader->taskId);
    if (payload.type() == typeid(boost::property_tree::ptree))
        kind = "tree:" + std::any_cast<boost::property_tree::ptree>(payload).get<std::string>("k");
    return kind + "|" + std::get<1>(m) + "|" + std::get<2>(m) + "|" + std::get<3>(m);
}

// Every test uses its own instance name: instances live for the process.
std::shared_ptr<ZuvevuriruMessagingService> freshInstance() {
    static int counter = 0;
    return ZuvevuriruMessagingService::getInstance("test-bus-" + std::to_string(counter++));
}

TEST(MessagingService, EveryPayloadFormArrivesWithItsTexts) {
    auto bus = freshInstance();
    Inbox inbox;
    bus->registerMessageHandler("h", [&](const auto& m) { inbox.add(describe(m)); });
    boost::property_tree::ptree tree;
    tree.put("k", "v");
    const uint8_t raw[3] = {1, 2, 3};
    bus->send(tree, "a", "b", "c");
    bus->send(std::string("hello"), "1", "", "3");
    bus->send(std::vector<uint8_t>{9, 9}, "x", "y", "z");
    bus->send(raw, 3, "p", "q", "r");
    bus->send(nullptr, 0, "empty", "", "");
    ModularZuvevuriruRxFrame received;
    received.mpdus = {{1, 2}, {3}};
    bus->send(received, "rx", "", "");
    ModularZuvevuriruTxFrame toSend;
    toSend.setTaskId(42);
    bus->send(toSend, "tx", "", "");
    ASSERT_TRUE(inbox.waitForCount(7));
    EXPECT_EQ(inbox.snapshot(), (std::vector<std::string>{"tree:v|a|b|c", "text:hello|1||3", "bytes:2|x|y|z",
                                                          "bytes:3|p|q|r", "bytes:0|empty||", "rx:2|rx||",
                                                          "tx:42|tx||"}));
}

TEST(MessagingService, HandlersReceiveEachMessageInNameOrder) {
    auto bus = freshInstance();
    Inbox inbox;
    bus->registerMessageHandler("b", [&](const auto& m) { inbox.add("b:" + std::get<1>(m)); });
    bus->registerMessageHandler("a", [&](const auto& m) { inbox.add("a:" + std::get<1>(m)); });
    bus->send(std::string(), "1", "", "");
    bus->send(std::string(), "2", "", "");
    ASSERT_TRUE(inbox.waitForCount(4));
    EXPECT_EQ(inbox.snapshot(), (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
}

TEST(MessagingService, DuplicateNameKeepsTheFirstHandlerUntilUnregistered) {
    auto bus = freshInstance();
    Inbox inbox;
    bus->registerMessageHandler("h", [&](const auto&) { inbox.add("first"); });
    bus->registerMessageHandler("h", [&](const auto&) { inbox.add("second"); });
    bus->send(std::string(), "", "", "");
    ASSERT_TRUE(inbox.waitForCount(1));
    bus->unregisterHandler("h");
    bus->unregisterHandler("never-registered");
    bus->registerMessageHandler("h", [&](const auto&) { inbox.add("third"); });
    bus->send(std::string(), "", "", "");
    ASSERT_TRUE(inbox.waitForCount(2));
    EXPECT_EQ(inbox.snapshot(), (std::vector<std::string>{"first", "third"}));
}

TEST(MessagingService, MessagesWithoutAHandlerAreDropped) {
    auto bus = freshInstance();
    for (int i = 0; i < 3; ++i) bus->send(std::string("lost"), "", "", "");
    std::this_thread::sleep_for(150ms);
    Inbox inbox;
    bus->registerMessageHandler("late", [&](const auto& m) { inbox.add(std::get<1>(m)); });
    bus->send(std::string(), "kept", "", "");
    ASSERT_TRUE(inbox.waitForCount(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(inbox.snapshot(), std::vector<std::string>{"kept"});
}

TEST(MessagingService, ClearingTheQueuePreventsDelivery) {
    auto bus = freshInstance();
    Inbox inbox;
    // Hold the loop inside a delivery so that the next messages wait in the queue.
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    bus->registerMessageHandler("h", [&, released](const auto& m) {
        if (std::get<1>(m) == "hold") {
            entered.set_value();
            released.wait();
        }
        inbox.add(std::get<1>(m));
    });
    bus->send(std::string(), "hold", "", "");
    entered.get_future().wait();
    bus->send(std::string(), "cleared", "", "");
    bus->clearMessageQueue();
    release.set_value();
    bus->send(std::string(), "after", "", "");
    ASSERT_TRUE(inbox.waitForCount(2));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(inbox.snapshot(), (std::vector<std::string>{"hold", "after"}));
}

TEST(MessagingService, InstancesAreSharedByNameAndIndependentOtherwise) {
    auto one = ZuvevuriruMessagingService::getInstance("shared-name");
    EXPECT_EQ(one, ZuvevuriruMessagingService::getInstance("shared-name"));
    auto other = freshInstance();
    EXPECT_NE(one, other);
    Inbox inboxOne, inboxOther;
    one->registerMessageHandler("h", [&](const auto& m) { inboxOne.add(std::get<1>(m)); });
    other->registerMessageHandler("h", [&](const auto& m) { inboxOther.add(std::get<1>(m)); });
    one->send(std::string(), "to-one", "", "");
    other->send(std::string(), "to-other", "", "");
    ASSERT_TRUE(inboxOne.waitForCount(1));
    ASSERT_TRUE(inboxOther.waitForCount(1));
    EXPECT_EQ(inboxOne.snapshot(), std::vector<std::string>{"to-one"});
    EXPECT_EQ(inboxOther.snapshot(), std::vector<std::string>{"to-other"});
}

TEST(MessagingService, AThrowingHandlerDoesNotStopDelivery) {
    auto bus = freshInstance();
    Inbox inbox;
    bus->registerMessageHandler("a-throws", [](const auto&) { throw std::runtime_error("faulty plugin"); });
    bus->registerMessageHandler("b-records", [&](const auto& m) { inbox.add(std::get<1>(m)); });
    bus->send(std::string(), "1", "", "");
    bus->send(std::string(), "2", "", "");
    ASSERT_TRUE(inbox.waitForCount(2));
    EXPECT_EQ(inbox.snapshot(), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
