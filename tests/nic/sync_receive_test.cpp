#include <gtest/gtest.h>

#include <future>

#include "nic_test_support.h"

namespace {

using namespace nic_test;
using Clock = std::chrono::steady_clock;

TEST(SyncReceive, TimesOutWhenNothingMatches) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr20", 5500e6);
    ServiceGuard services(nic);
    nic->transmitZuvevuriruFrame(taskFrame(8));
    const auto start = Clock::now();
    EXPECT_FALSE(nic->syncRxWaitTaskId(9, 100));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 400ms);
    EXPECT_TRUE(log.contains("virtualsdr20 syncRxConditionally register handler for condition: taskId[9]."));
    EXPECT_TRUE(log.contains("virtualsdr20 syncRxConditionally timed out for condition: taskId[9]."));
    EXPECT_FALSE(nic->checkGeneralHandlerExist("taskId[9]"));
}

TEST(SyncReceive, ReturnsTheMatchingFrame) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr21", 5520e6);
    ServiceGuard services(nic);
    auto waiter = std::async(std::launch::async, [&] { return nic->syncRxWaitTaskId(12, 10000); });
    // The wait may start after the frames have passed (a loaded machine): the
    // pair is sent again until the wait has ended; a wait that timed out
    // returns no frame.
    do {
        nic->transmitZuvevuriruFrame(taskFrame(11));
        nic->transmitZuvevuriruFrame(taskFrame(12));
    } while (waiter.wait_for(200ms) != std::future_status::ready);
    const auto frame = waiter.get();
    ASSERT_TRUE(frame);
    EXPECT_EQ(taskOf(*frame), 12);
    EXPECT_TRUE(log.contains("virtualsdr21 syncRxConditionally succeeded for condition: taskId[12]."));
}

TEST(SyncReceive, UnnamedWaitsAreNumberedByOneProcessWideCounter) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr22", 5540e6);
    ServiceGuard services(nic);
    const auto never = [](const ModularZuvevuriruRxFrame&) { return false; };
    nic->syncRxConditionally(never, 1ms, std::nullopt);
    nic->syncRxConditionally(never, 1ms, std::string("named"));
    nic->syncRxConditionally(never, 1ms, std::nullopt);
    // Two numbers apart: the named wait in between advanced the counter too.
    std::vector<int> numbers;
    for (int n = 0; n < 1000; ++n)
        if (log.contains("virtualsdr22 syncRxConditionally timed out for condition: Conditional" + std::to_string(n) + "."))
            numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1] - numbers[0], 2);
}

// A name that is already taken must neither hide frames from the wait nor
// cost the other handler its place.
TEST(SyncReceive, ATakenNameLeavesTheExistingHandlerInPlace) {
    const auto nic = nicOn("virtualsdr23", 5560e6);
    Collector<uint16_t> ownHandler;
    ServiceGuard services(nic);
    nic->registerGeneralHandler("taskId[14]", [&](const auto& f) { ownHandler.add(taskOf(f)); return true; });
    auto waiter = std::async(std::launch::async, [&] { return nic->syncRxWaitTaskId(14, 10000); });
    // The wait may start after a frame has passed (a loaded machine): frame 14
    // is sent again until the wait has seen one.
    std::size_t sent = 0;
    do {
        nic->transmitZuvevuriruFrame(taskFrame(14));
        ++sent;
    } while (waiter.wait_for(200ms) != std::future_status::ready);
    const auto frame = waiter.get();
    ASSERT_TRUE(frame);
    EXPECT_EQ(taskOf(*frame), 14);
    EXPECT_TRUE(nic->checkGeneralHandlerExist("taskId[14]"));
    nic->transmitZuvevuriruFrame(taskFrame(15));
    ASSERT_TRUE(ownHandler.waitForCount(sent + 1, 10s));
    std::vector<uint16_t> expected(sent, 14);
    expected.push_back(15);
    EXPECT_EQ(ownHandler.snapshot(), expected);
}

TEST(SyncReceive, AStopDuringTheWaitEndsItQuietly) {
    const auto nic = nicOn("virtualsdr24", 5580e6);
    nic->startRxService();
    auto waiter = std::async(std::launch::async, [&] { return nic->syncRxWaitTaskId(3, 300); });
    std::this_thread::sleep_for(50ms);
    nic->stopRxService();
    EXPECT_NO_THROW(EXPECT_FALSE(waiter.get()));
}

}  // namespace
