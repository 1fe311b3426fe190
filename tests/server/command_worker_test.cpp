#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "server/command_execution_service.h"
#include "server_test_environment.h"

namespace {

// Waits until `done` holds, at most two seconds.
template <typename Condition>
bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(CommandWorker, RunsQueuedSentencesInOrderUntilStopped) {
    // The worker holds the service it runs for, so the service lives in a shared pointer.
    const auto service = std::make_shared<CommandExecutionServiceImpl>();
    const auto nic = NICPortal::getInstance()->getNIC("virtualsdr9");
    auto& parameters = nic->getUserSpecifiedTxParameters();

    service->startService();
    service->startService();  // one worker only
    ASSERT_TRUE(service->isRunning());
    service->parseAndExecuteCommands("-i virtualsdr9 --mcs 1; -i virtualsdr9 --mcs 2 --format VHT; "
                                    "# -i virtualsdr9 --mcs 9; -i virtualsdr9 --mcs 3");
    ASSERT_TRUE(eventually([&] { return service->queuedSentenceCount() == 0; }));
    EXPECT_EQ(parameters.mcs.front(), 3);
    EXPECT_EQ(parameters.frameFormat, PacketFormatEnum::PacketFormat_HT);  // the last sentence restored HT

    service->stopService();
    EXPECT_FALSE(service->isRunning());
    // Stopped again: sentences go to the start-up executor, which ignores Tx options.
    service->parseAndExecuteCommands("-i virtualsdr9 --mcs 5");
    EXPECT_EQ(service->queuedSentenceCount(), 0U);
    EXPECT_EQ(parameters.mcs.front(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the worker's last wait cycle ends
}

}  // namespace
