#include <gtest/gtest.h>

#include "nic_test_support.h"

namespace {

using namespace nic_test;

// Counts what reaches a NIC's general handlers, by task id, in arrival order.
class Arrivals {
public:
    explicit Arrivals(const std::shared_ptr<AbstractNIC>& nic) {
        nic->registerGeneralHandler("arrivals", [this](const ModularZuvevuriruRxFrame& frame) {
            tasks.add(taskOf(frame));
            return true;
        });
    }
    Collector<uint16_t> tasks;
};

TEST(NICTransmit, NothingIsQueuedBeforeTheServiceStarts) {
    const auto nic = nicOn("virtualsdr10", 5300e6);
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(1)), 1);
    EXPECT_EQ(nic->transmitZuvevuriruFrameSync(taskFrame(1)), 1);
    EXPECT_EQ(nic->transmitFramesInBatch({taskFrame(1)}, 1), 1);
    nic->pauseTx();   // no effect while stopped
    nic->stopTxService();
    EXPECT_FALSE(nic->isTxServiceStarted());
}

TEST(NICTransmit, SingleFramesKeepTheirSendOrderAndCountFromZero) {
    const auto nic = nicOn("virtualsdr11", 5320e6);
    Arrivals arrivals(nic);
    ServiceGuard services(nic);
    for (uint16_t i = 0; i < 30; ++i) EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(1000 + i)), i);
    ASSERT_TRUE(arrivals.tasks.waitForCount(30));
    const auto tasks = arrivals.tasks.snapshot();
    for (uint16_t i = 0; i < 30; ++i) EXPECT_EQ(tasks[i], 1000 + i);
}

TEST(NICTransmit, SynchronousSendReturnsOnceTheFrontEndHasTheFrame) {
    const auto nic = nicOn("virtualsdr12", 5340e6);
    Arrivals arrivals(nic);
    ServiceGuard services(nic);
    nic->pauseTx();
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        nic->transmitZuvevuriruFrameSync(taskFrame(5));
        returned = true;
    });
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(returned.load());  // held in the paused pipeline
    nic->resumeTx();
    sender.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(arrivals.tasks.waitForCount(1));
}

TEST(NICTransmit, PauseHoldsSingleFramesButNotBatches) {
    const auto nic = nicOn("virtualsdr13", 5360e6);
    Arrivals arrivals(nic);
    ServiceGuard services(nic);
    // Pause only the pipeline: the radio's own pause would drop frames.
    nic->pauseTx();
    virtualRadioOf(nic)->resumeTx();
    nic->transmitZuvevuriruFrame(taskFrame(20));
    EXPECT_EQ(nic->transmitFramesInBatch({taskFrame(21), taskFrame(22)}, 2), 0);
    ASSERT_TRUE(arrivals.tasks.waitForCount(4));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(arrivals.tasks.snapshot(), (std::vector<uint16_t>{21, 22, 21, 22}));
    nic->resumeTx();
    ASSERT_TRUE(arrivals.tasks.waitForCount(5));
    EXPECT_EQ(arrivals.tasks.snapshot().back(), 20);
}

TEST(NICTransmit, ASplitFrameTravelsAsOneBatchWithTheGapBetweenFragments) {
    const auto nic = nicOn("virtualsdr14", 5380e6);
    ServiceGuard services(nic);
    // The batch is the first item of the batch pipeline; the single-frame
    // pipeline's numbering is not touched by it.
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(30, 0, 2800)), 0);
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(31, 0, 2800)), 1);
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(32)), 0);
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(33)), 1);
}

TEST(NICTransmit, PreferredAggregationSendsTheFragmentsAsOneAMPDU) {
    const auto nic = nicOn("virtualsdr15", 5400e6);
    const auto listener = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance("virtualsdr62"));
    listener->setCarrierFrequency(5400e6);
    Collector<ModularZuvevuriruRxFrame> onAir;
    listener->registerRxHandle([&](const auto& frame) { onAir.add(frame); });
    listener->startRxService();
    Arrivals arrivals(nic);
    ServiceGuard services(nic);

    auto frame = taskFrame(40, 0, 2900);
    frame.txParameters.preferAMPDU = true;
    // Three fragments aggregate into one A-MPDU frame: a single item, unbatched.
    EXPECT_EQ(nic->transmitZuvevuriruFrameSync(frame), 0);
    ASSERT_TRUE(arrivals.tasks.waitForCount(1));
    ASSERT_TRUE(onAir.waitForCount(1));
    std::this_thread::sleep_for(50ms);
    listener->stopRxService();
    ASSERT_EQ(onAir.snapshot().size(), 1u);
    EXPECT_EQ(onAir.snapshot().front().mpdus.size(), 3u);
    EXPECT_EQ(onAir.snapshot().front().cargoSegments.size(), 3u);
    EXPECT_EQ(arrivals.tasks.snapshot(), std::vector<uint16_t>{40});
}

TEST(NICTransmit, StopEndsBothPipelinesAndARestartCountsAgain) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr16", 5420e6);
    nic->startTxService();
    EXPECT_TRUE(nic->isTxServiceStarted());
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(1)), 0);
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(2)), 1);
    nic->stopTxService();
    EXPECT_FALSE(nic->isTxServiceStarted());
    EXPECT_TRUE(log.contains("Stopping Tx service for NIC virtualsdr16..."));
    EXPECT_EQ(nic->transmitFramesInBatch({taskFrame(3)}, 1), 0);  // stopped pipeline: returns at once
    nic->stopTxService();
    EXPECT_EQ(log.count("Stopping Tx service for NIC virtualsdr16..."), 1u);
    nic->startTxService();
    EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(4)), 0);
    nic->stopTxService();
}

TEST(NICTransmit, BatchesAreRepeatedAsAsked) {
    const auto nic = nicOn("virtualsdr17", 5440e6);
    Arrivals arrivals(nic);
    ServiceGuard services(nic);
    EXPECT_EQ(nic->transmitFramesInBatch({taskFrame(50), taskFrame(51)}, 5), 0);
    ASSERT_TRUE(arrivals.tasks.waitForCount(10));
    const auto tasks = arrivals.tasks.snapshot();
    for (std::size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(tasks[i], 50 + i % 2) << i;
}

}  // namespace
