// A radio with several decoding threads decodes the blocks it hears in
// parallel and still hands every frame on once, in the order the air carried
// them. Long and short PPDUs alternate, so that a lane with a short one ends
// before the lane with the long one ahead of it. What the standard fixes is
// written out: HT carries 56 tones at 20 MHz.
#include <gtest/gtest.h>

#include <future>

#include "waveform_nic.h"

namespace {

using namespace nic_test;

constexpr uint16_t kHTTones20MHz = 56;

struct LaneCase {
    uint8_t decodingThreads;
    std::size_t frames;
};

TEST(DecodingLanes, EveryFrameArrivesOnceInOrderWithItsMPDU) {
    const LaneCase cases[] = {{2, 8}, {3, 10}};
    int next = 760;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.decodingThreads) + " decoding threads");
        WaveformNIC sender("virtualsdr" + std::to_string(next++), 5500e6);
        WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5500e6);
        // The count of decoding threads takes effect when the receive service starts.
        receiver.radio->stopRxService();
        receiver.radio->setNumRxDecodingThreads(c.decodingThreads);
        receiver.radio->startRxService();

        std::vector<ModularZuvevuriruTxFrame> sent;
        for (std::size_t k = 0; k < c.frames; ++k) {
            auto frame = taskFrame(static_cast<uint16_t>(100 + k), 0, k % 2 == 0 ? 1200 : 40);
            frame.txParameters = sender.nic->getUserSpecifiedTxParameters();
            frame.txParameters.frameFormat = PacketFormatEnum::PacketFormat_HT;
            frame.txParameters.mcs = {7};
            frame.txParameters.cbw = ChannelBandwidthEnum::CBW_20;
            sent.push_back(frame);
            sender.nic->transmitZuvevuriruFrame(frame);
        }
        ASSERT_TRUE(receiver.received->waitForCount(c.frames, 20s));
        std::this_thread::sleep_for(100ms);  // nothing comes twice
        const auto received = receiver.received->snapshot();
        ASSERT_EQ(received.size(), c.frames);
        for (std::size_t k = 0; k < c.frames; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            ASSERT_EQ(received[k].mpdus.size(), 1U);
            EXPECT_EQ(received[k].mpdus.front(), sent[k].toBuffer().front());
            ASSERT_TRUE(received[k].csiSegment && received[k].csiSegment->getCSI());
            EXPECT_EQ(received[k].csiSegment->getCSI()->numTones, kHTTones20MHz);
            ASSERT_TRUE(received[k].sdrExtraSegment);
            if (k > 0) {
                // Copied out first: the packed record's field may sit at any address.
                const auto index = received[k].sdrExtraSegment->getSdrExtra().rxIndex;
                const auto previous = received[k - 1].sdrExtraSegment->getSdrExtra().rxIndex;
                EXPECT_GT(index, previous);
            }
        }
        EXPECT_EQ(receiver.radio->getDecodingErrorCount(), 0U);
    }
}

// A handler on the thread that hands frames on (the receive thread, or a
// decoding thread) that stops its own radio's receive service returns from the
// stop, and the service starts again at once and receives.
TEST(DecodingLanes, HandlerThatStopsItsOwnRadioLetsItStartAgain) {
    int next = 780;
    for (const uint8_t decodingThreads : {1, 2}) {
        SCOPED_TRACE(std::to_string(decodingThreads) + " decoding threads");
        WaveformNIC sender("virtualsdr" + std::to_string(next++), 5520e6);
        WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5520e6);
        const auto radio = receiver.radio;
        radio->stopRxService();
        radio->setNumRxDecodingThreads(decodingThreads);
        auto stopped = std::make_shared<std::promise<void>>();
        auto once = std::make_shared<std::once_flag>();
        radio->registerRxHandle([radio, stopped, once](const ModularZuvevuriruRxFrame&) {
            std::call_once(*once, [&] {
                radio->stopRxService();
                stopped->set_value();
            });
        });
        radio->startRxService();
        auto frame = taskFrame(120, 0, 40);
        frame.txParameters = sender.nic->getUserSpecifiedTxParameters();
        for (int k = 0; k < 3; ++k) sender.nic->transmitZuvevuriruFrame(frame);
        ASSERT_EQ(stopped->get_future().wait_for(10s), std::future_status::ready);

        auto again = std::make_shared<ReceivedFrames>();
        radio->registerRxHandle([again](const ModularZuvevuriruRxFrame& rx) { again->add(rx); });
        radio->startRxService();
        sender.nic->transmitZuvevuriruFrame(frame);
        ASSERT_TRUE(again->waitForCount(1, 10s));
        EXPECT_EQ(again->snapshot().front().mpdus.front(), frame.toBuffer().front());
    }
}

}  // namespace
