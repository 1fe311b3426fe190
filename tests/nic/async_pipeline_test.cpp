/*
 * Sends integers and batches through AsyncPipeline and checks numbering, order, pausing, stopping
 * and blocking sends. The fixture gives a test its own pipeline and recorder: items go in on the
 * test thread, consumers run on the service's loop and write text into the recorder, and the test
 * waits for a count or compares a snapshot. On a running pipeline sendSync returns after the
 * consumers are done, so a snapshot may follow directly; after send the test has to wait. Several
 * tests rely on real sleeps, so their time margins matter.
 */
#include "nic/async_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "nic_test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records what the consumers see; waits for a count of consumed items.
using Recorder = nic_test::Collector<std::string>;

class AsyncPipelineTest : public ::testing::Test {
protected:
    // The consumers capture the recorder by reference, and it is destroyed before the pipeline,
    // being declared after it. The loop therefore has to end here. Some tests have already stopped
    // the service, so a second stop must be harmless.
    void TearDown() override { pipeline->stopService(); }
    std::shared_ptr<AsyncPipeline<int>> pipeline = std::make_shared<AsyncPipeline<int>>();
    Recorder recorder;
};

TEST_F(AsyncPipelineTest, SequenceNumbersCountAcrossBothSendForms) {
    EXPECT_EQ(pipeline->send(10), 0u);
    EXPECT_EQ(pipeline->sendSync(11), 1u);  // not running: returns at once
    EXPECT_EQ(pipeline->send(12), 2u);
    pipeline->registerConsumer("c", [&](const int& v) { recorder.add(std::to_string(v)); });
    pipeline->startService();
    // Item 13 stands behind 10, 11 and 12, so once this returns all four have been recorded.
    EXPECT_EQ(pipeline->sendSync(13), 3u);
    // Items queued before the start are consumed once the loop runs, in order.
    EXPECT_EQ(recorder.snapshot(), (std::vector<std::string>{"10", "11", "12", "13"}));
}

TEST_F(AsyncPipelineTest, ConsumersRunInNameOrderForEveryItemInSendOrder) {
    pipeline->registerConsumer("b", [&](const int& v) { recorder.add("b" + std::to_string(v)); });
    pipeline->registerConsumer("a", [&](const int& v) { recorder.add("a" + std::to_string(v)); });
    pipeline->startService();
    for (int i = 0; i < 20; ++i) pipeline->send(i);
    // 20 items times two consumers make 40 entries.
    ASSERT_TRUE(recorder.waitForCount(40));
    const auto seen = recorder.snapshot();
    for (int i = 0; i < 20; ++i) {
        // Item i fills slots 2i and 2i + 1: item 3 gives "a3" at 6 and "b3" at 7. Since "b" was
        // registered first, calling in registration order would fail here.
        EXPECT_EQ(seen[2 * i], "a" + std::to_string(i));
        EXPECT_EQ(seen[2 * i + 1], "b" + std::to_string(i));
    }
}

TEST_F(AsyncPipelineTest, ReRegisteringANameReplacesTheConsumer) {
    pipeline->registerConsumer("c", [&](const int&) { recorder.add("old"); });
    pipeline->registerConsumer("c", [&](const int&) { recorder.add("new"); });
    pipeline->startService();
    pipeline->sendSync(1);
    EXPECT_EQ(recorder.snapshot(), std::vector<std::string>{"new"});
}

TEST_F(AsyncPipelineTest, SendSyncWaitsForTheConsumerAndReturnsSoonAfter) {
    std::atomic<bool> consumerReturned{false};
    // A plain variable shared by two threads: the consumer writes it before setting the atomic
    // flag, and the test reads it after loading that flag, which orders the two accesses.
    Clock::time_point returnedAt;
    pipeline->registerConsumer("slow", [&](const int&) {
        std::this_thread::sleep_for(100ms);
        returnedAt = Clock::now();
        consumerReturned = true;
    });
    pipeline->startService();
    const auto start = Clock::now();
    pipeline->sendSync(1);
    const auto end = Clock::now();
    EXPECT_TRUE(consumerReturned.load());
    EXPECT_GE(end - start, 100ms);
    // Measured from the consumer's end, so an overlong sleep there does not count against
    // sendSync.
    EXPECT_LT(end - returnedAt, 30ms);
}

TEST_F(AsyncPipelineTest, PauseHoldsItemsBackUntilResume) {
    pipeline->registerConsumer("c", [&](const int& v) { recorder.add(std::to_string(v)); });
    pipeline->startService();
    // Waiting for item 0 before the pause leaves exactly one entry, so the wait for two below must
    // time out.
    pipeline->sendSync(0);
    pipeline->pause();
    EXPECT_EQ(pipeline->send(1), 1u);
    EXPECT_EQ(pipeline->send(2), 2u);
    EXPECT_FALSE(recorder.waitForCount(2, 150ms));
    pipeline->resume();
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_EQ(recorder.snapshot(), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(AsyncPipelineTest, PauseLetsTheItemInProgressFinish) {
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    pipeline->registerConsumer("c", [&](const int& v) {
        if (v == 0) {
            // A promise can be set only once, so only item 0 may reach this.
            entered.set_value();
            std::this_thread::sleep_for(50ms);
            finished = true;
        } else {
            recorder.add(std::to_string(v));
        }
    });
    pipeline->startService();
    pipeline->send(0);
    pipeline->send(1);
    entered.get_future().wait();
    pipeline->pause();
    // Outlasts the 50 ms consumer by about 100 ms, time in which item 1 would show up if the pause
    // did not hold it.
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(finished.load());
    EXPECT_TRUE(recorder.snapshot().empty());
    pipeline->resume();
    EXPECT_TRUE(recorder.waitForCount(1));
}

TEST_F(AsyncPipelineTest, StopDuringSendSyncReleasesTheWaiterAndDiscardsTheQueue) {
    std::promise<void> entered;
    pipeline->registerConsumer("c", [&](const int& v) {
        if (v == 0) {
            entered.set_value();
            std::this_thread::sleep_for(300ms);
        }
        recorder.add(std::to_string(v));
    });
    pipeline->startService();
    pipeline->send(0);
    entered.get_future().wait();
    auto waiter = std::async(std::launch::async, [&] {
        const auto start = Clock::now();
        pipeline->sendSync(1);
        return Clock::now() - start;
    });
    // Gives the waiter time to queue item 1 and block before the stop begins.
    std::this_thread::sleep_for(20ms);
    std::thread stopper([&] { pipeline->stopService(); });
    // The stop waits for the running consumer; the waiter is released by the
    // cleared running flag well before the consumer's 300 ms are over.
    EXPECT_LT(waiter.get(), 150ms);
    stopper.join();
    EXPECT_FALSE(pipeline->isRunning());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.snapshot(), std::vector<std::string>{"0"});
}

TEST_F(AsyncPipelineTest, StopWhilePausedEndsTheLoop) {
    pipeline->registerConsumer("c", [&](const int& v) { recorder.add(std::to_string(v)); });
    pipeline->startService();
    pipeline->pause();
    pipeline->send(1);
    pipeline->stopService();
    EXPECT_FALSE(pipeline->isRunning());
    // A new start adds a new loop; the discarded item never reappears.
    pipeline->registerConsumer("c", [&](const int& v) { recorder.add(std::to_string(v)); });
    pipeline->startService();
    pipeline->sendSync(2);
    EXPECT_EQ(recorder.snapshot(), std::vector<std::string>{"2"});
}

TEST_F(AsyncPipelineTest, SendSyncOnAStoppedPipelineLeavesTheItemQueued) {
    const auto start = Clock::now();
    pipeline->sendSync(5);
    // Without a running loop nobody would consume the item, so waiting for it would never end.
    EXPECT_LT(Clock::now() - start, 20ms);
    pipeline->registerConsumer("c", [&](const int& v) { recorder.add(std::to_string(v)); });
    pipeline->startService();
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_EQ(recorder.snapshot(), std::vector<std::string>{"5"});
}

TEST(AsyncPipelineItems, BatchesAreMovedAndCountsConverted) {
    using Batch = std::pair<std::vector<std::string>, uint32_t>;
    auto pipeline = std::make_shared<AsyncPipeline<Batch>>();
    std::promise<Batch> seen;
    pipeline->registerConsumer("c", [&](const Batch& b) { seen.set_value(b); });
    pipeline->startService();
    std::vector<std::string> frames{"x", "y"};
    // make_pair deduces an int count, so the pair has to be converted to Batch with its uint32_t
    // on the way in.
    pipeline->sendSync(std::make_pair(std::move(frames), 5));
    const Batch batch = seen.get_future().get();
    EXPECT_EQ(batch.first, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(batch.second, 5u);
    pipeline->stopService();
}

}  // namespace
