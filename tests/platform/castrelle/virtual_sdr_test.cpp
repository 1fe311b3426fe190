#include "platform/castrelle/virtual_sdr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

#include "frame/payload_segment.h"
#include "platform/castrelle/front_end_factory.h"
#include "tests/nic/scratch_folder.h"
#include "tests/platform/collector.h"

namespace {

using namespace std::chrono_literals;

// A radio whose transmissions travel as frame records, past the baseband.
std::shared_ptr<VirtualSDR> radio(const std::string& name) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setMediumCarriage(VirtualSDR::MediumCarriage::FrameRecords);
    return sdr;
}

// Collects what a radio delivers to its receive handle.
class Inbox : public test_support::Collector<ModularZuvevuriruRxFrame> {
public:
    explicit Inbox(const std::shared_ptr<VirtualSDR>& sdr) {
        sdr->registerRxHandle([this](const ModularZuvevuriruRxFrame& frame) { add(frame); });
    }
};

ModularZuvevuriruTxFrame taskFrame(uint16_t taskId) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(taskId).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    frame.addSegment(std::make_shared<PayloadSegment>("test", std::string("payload of task ") + std::to_string(taskId)));
    return frame;
}

uint16_t taskOf(const ModularZuvevuriruRxFrame& frame) { return frame.frameHeader ? frame.frameHeader->taskId : 0; }

// A started radio on its own frequency.
std::shared_ptr<VirtualSDR> startedRadio(const std::string& name, double frequencyHz) {
    auto sdr = radio(name);
    sdr->setCarrierFrequency(frequencyHz);
    sdr->startTxService();
    sdr->startRxService();
    return sdr;
}

TEST(VirtualSDR, ChainMasksFollowTheEnabledChannels) {
    auto sdr = radio("virtualsdr50");
    struct Case {
        std::vector<uint64_t> channels;
        uint8_t mask;
    };
    // The default hardware has two channels per side.
    const Case cases[] = {{{0}, 0x1}, {{1}, 0x2}, {{0, 1}, 0x3}, {{}, 0x0}, {{1, 5}, 0x2}, {{9}, 0x0}};
    for (const auto& c : cases) {
        sdr->setTxChannels(c.channels);
        sdr->setRxChannels(c.channels);
        EXPECT_EQ(sdr->getTxChainMask(), c.mask);
        EXPECT_EQ(sdr->getRxChainMask(), c.mask);
    }
    VirtualSDRHardware oneTxChannel;
    oneTxChannel.txAntennas = {{"TX/RX"}};
    sdr->setTxChannels({0, 1});
    sdr->setHardware(oneTxChannel);
    EXPECT_EQ(sdr->getTxChainMask(), 0x1);
    EXPECT_EQ(sdr->getTxChannels(), std::vector<uint8_t>{0});
    EXPECT_EQ(sdr->getRxChannels(), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(sdr->getRxAntennas(1), (std::vector<std::string>{"TX/RX", "RX2"}));
    EXPECT_TRUE(sdr->getTxAntennas(1).empty());
}

TEST(VirtualSDR, SettersStoreTheirValuesAndAreRecordedInOrder) {
    auto sdr = radio("virtualsdr51");
    sdr->clearRecordedCalls();
    sdr->setMasterClockRate(200e6);
    sdr->initializeSDRDevice();
    sdr->setTxSamplingRate(20e6);
    sdr->setCarrierFrequency(5180e6);
    sdr->setTxIQMismatch(0.5, -2);
    sdr->setTxChannels({0, 1});
    sdr->setRxAntennas({"RX2", "TX/RX"});
    sdr->setRxAGC(true);
    sdr->setRxChannelBandwidth(80);
    sdr->setSourceAddressFilter({MACAddress{0x00, 0x16, 0xea, 0x12, 0x34, 0x56}});
    const std::string dumpPath = nic_test::scratchFolder().file("dump.bbsignals");
    sdr->setRxSignalDumpFilePath(dumpPath);
    EXPECT_EQ(sdr->getRecordedCalls(),
              (std::vector<std::string>{"setMasterClockRate(200000000)", "initializeSDRDevice()",
                                        "setTxSamplingRate(20000000)", "setCarrierFrequency(5180000000)",
                                        "setTxIQMismatch(0.5,-2)", "setTxChannels([0,1])",
                                        "setRxAntennas([RX2,TX/RX])", "setRxAGC(true)", "setRxChannelBandwidth(80)",
                                        "setSourceAddressFilter([00:16:ea:12:34:56])",
                                        "setRxSignalDumpFilePath(" + dumpPath + ")"}));
    const auto settings = sdr->getSettings();
    EXPECT_TRUE(settings.initialized);
    EXPECT_EQ(settings.masterClockRateHz, 200e6);
    EXPECT_EQ(settings.txSamplingRateHz, 20e6);
    EXPECT_EQ(settings.txCarrierFrequencyHz, 5180e6);
    EXPECT_EQ(settings.rxCarrierFrequencyHz, 5180e6);
    EXPECT_EQ(settings.txIQMismatch, std::make_pair(0.5, -2.0));
    EXPECT_EQ(settings.rxAntennas, (std::vector<std::string>{"RX2", "TX/RX"}));
    EXPECT_TRUE(settings.rxAGC);
    EXPECT_EQ(settings.rxChannelBandwidthMHz, 80);
    EXPECT_EQ(sdr->rxSignalDumpFilePath, dumpPath);
    sdr->clearRecordedCalls();
    EXPECT_TRUE(sdr->getRecordedCalls().empty());
}

TEST(VirtualSDR, HearsItsOwnTransmissionWithASummaryOfTheTxParameters) {
    auto sdr = startedRadio("virtualsdr52", 2412e6);
    sdr->setRxChannels({0, 1});
    Inbox inbox(sdr);
    auto frame = taskFrame(77);
    frame.setFrameFormat(PacketFormatEnum::PacketFormat_VHT)
        .setChannelBandwidth(ChannelBandwidthEnum::CBW_80)
        .setMCS(std::vector<uint8_t>{7})
        .setNumSTS(2)
        .setGuardInterval(GuardIntervalEnum::GI_400);
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(sdr->transmitFrame(frame), 0);
    ASSERT_TRUE(inbox.waitForCount(1));
    const auto received = inbox.snapshot().front();
    ASSERT_TRUE(received.rxSBasicSegment);
    // The summary is a packed record: its fields are read by value.
    const RxSBasic basic = received.rxSBasicSegment->getBasic();
    const auto value = [](auto field) { return field; };
    EXPECT_EQ(value(basic.deviceType), ZuvevuriruDeviceType::VirtualSDR);
    EXPECT_EQ(value(basic.packetFormat), PacketFormatEnum::PacketFormat_VHT);
    EXPECT_EQ(value(basic.cbw), ChannelBandwidthEnum::CBW_80);
    EXPECT_EQ(value(basic.pktCbw), ChannelBandwidthEnum::CBW_80);
    EXPECT_EQ(value(basic.guardInterval), GuardIntervalEnum::GI_400);
    EXPECT_EQ(value(basic.mcs), 7);
    EXPECT_EQ(value(basic.numSTS), 2);
    EXPECT_EQ(value(basic.numRx), 2);
    EXPECT_EQ(value(basic.centerFreq), 2412);
    EXPECT_GT(value(basic.rss), value(basic.noiseFloor));
    EXPECT_LT(value(basic.noiseFloor), -60.0F);
    const auto systemTime = std::chrono::system_clock::time_point(std::chrono::nanoseconds(value(basic.systemNs)));
    EXPECT_GE(systemTime, before);
    EXPECT_LT(systemTime - before, 2s);
    // The MPDU crossed unchanged, and its frame header and segment were parsed.
    EXPECT_EQ(received.mpdus, frame.toBuffer());
    EXPECT_EQ(taskOf(received), 77);
    ASSERT_EQ(received.payloadSegments.size(), 1u);
    EXPECT_EQ(received.payloadSegments.front()->getPayloadData().payloadDescription, "test");
    sdr->stopRxService();
    sdr->stopTxService();
}

TEST(VirtualSDR, RadiosOnOneFrequencyTalkAndOnAnotherDoNot) {
    auto a = startedRadio("virtualsdr53", 5500e6);
    auto b = startedRadio("virtualsdr54", 5500e6);
    auto c = startedRadio("virtualsdr55", 5520e6);
    Inbox inboxA(a), inboxB(b), inboxC(c);
    a->transmitFrame(taskFrame(1));
    ASSERT_TRUE(inboxA.waitForCount(1));
    ASSERT_TRUE(inboxB.waitForCount(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(inboxC.snapshot().empty());
    // Retuning moves the receiver to the other channel.
    c->setCarrierFrequency(5500e6);
    b->transmitFrame(taskFrame(2));
    ASSERT_TRUE(inboxC.waitForCount(1));
    EXPECT_EQ(taskOf(inboxC.snapshot().front()), 2);
    for (const auto& sdr : {a, b, c}) {
        sdr->stopRxService();
        sdr->stopTxService();
    }
}

TEST(VirtualSDR, BatchesArriveInOrderAsOftenAsTheRepeatCountSays) {
    auto sdr = startedRadio("virtualsdr56", 5600e6);
    Inbox inbox(sdr);
    const auto f1 = taskFrame(11), f2 = taskFrame(12);
    EXPECT_EQ(sdr->transmitFramesInBatch({&f1, &f2}, 3), 0);
    ASSERT_TRUE(inbox.waitForCount(6));
    std::vector<uint16_t> tasks;
    for (const auto& frame : inbox.snapshot()) tasks.push_back(taskOf(frame));
    EXPECT_EQ(tasks, (std::vector<uint16_t>{11, 12, 11, 12, 11, 12}));
    sdr->stopRxService();
    sdr->stopTxService();
}

TEST(VirtualSDR, NothingGoesOutOrComesInWhileStoppedOrPaused) {
    auto sender = startedRadio("virtualsdr57", 5700e6);
    auto receiver = startedRadio("virtualsdr58", 5700e6);
    Inbox inbox(receiver);
    struct Step {
        const char* name;
        std::function<void()> prepare;
        int expectedResult;
        bool delivered;
    };
    const Step steps[] = {
        {"tx paused", [&] { sender->pauseTx(); }, 1, false},
        {"tx resumed", [&] { sender->resumeTx(); }, 0, true},
        {"rx paused", [&] { receiver->pauseRx(); }, 0, false},
        {"rx resumed", [&] { receiver->resumeRx(); }, 0, true},
        {"tx stopped", [&] { sender->stopTxService(); }, 1, false},
        {"tx restarted, rx stopped", [&] { sender->startTxService(); receiver->stopRxService(); }, 0, false},
    };
    std::size_t expectedFrames = 0;
    for (const auto& step : steps) {
        step.prepare();
        EXPECT_EQ(sender->transmitFrame(taskFrame(5)), step.expectedResult) << step.name;
        if (step.delivered) ++expectedFrames;
        EXPECT_EQ(inbox.waitForCount(expectedFrames + 1, 100ms), false) << step.name;
        EXPECT_EQ(inbox.snapshot().size(), expectedFrames) << step.name;
    }
    EXPECT_TRUE(sender->isTxServiceStarted());
    sender->stopRxService();
    sender->stopTxService();
}

// What the NIC layer and plugins can ask: how many frames did not go out, and why
// the latest did not.
TEST(VirtualSDR, FramesNotSentAreCountedWithTheirReason) {
    auto sdr = radio("virtualsdr60");
    sdr->setCarrierFrequency(5640e6);
    EXPECT_EQ(sdr->getUnsentFrames().count, 0U);
    EXPECT_NE(sdr->transmitFrame(taskFrame(1)), 0);
    EXPECT_EQ(sdr->getUnsentFrames().count, 1U);
    EXPECT_EQ(sdr->getUnsentFrames().lastReason, "the Tx service is stopped");
    sdr->startTxService();
    sdr->pauseTx();
    const auto one = taskFrame(2);
    EXPECT_NE(sdr->transmitFramesInBatch({&one, &one}, 1), 0);
    EXPECT_EQ(sdr->getUnsentFrames().count, 3U);
    EXPECT_EQ(sdr->getUnsentFrames().lastReason, "the Tx service is paused");
    sdr->resumeTx();
    EXPECT_EQ(sdr->transmitFrame(taskFrame(3)), 0);
    EXPECT_EQ(sdr->getUnsentFrames().count, 3U);
    // Through the baseband, which cannot build a 320 MHz EHT PPDU: one of the two is not sent.
    sdr->setMediumCarriage(VirtualSDR::MediumCarriage::Waveforms);
    auto refused = taskFrame(4);
    refused.setFrameFormat(PacketFormatEnum::PacketFormat_EHTSU).setChannelBandwidth(ChannelBandwidthEnum::CBW_320);
    const auto built = taskFrame(5);
    EXPECT_EQ(sdr->transmitFramesInBatch({&refused, &built}, 1), 0);
    EXPECT_EQ(sdr->getUnsentFrames().count, 4U);
    EXPECT_EQ(sdr->getUnsentFrames().lastReason.rfind("the baseband refuses it: ", 0), 0U)
        << sdr->getUnsentFrames().lastReason;
    sdr->stopTxService();
}

TEST(VirtualSDR, AFrameTheBasebandCodesOtherwiseIsSentAndSaidOnce) {
    auto sdr = startedRadio("virtualsdr61", 5805e6);
    sdr->setMediumCarriage(VirtualSDR::MediumCarriage::Waveforms);
    auto frame = taskFrame(6);
    frame.setFrameFormat(PacketFormatEnum::PacketFormat_EHTSU).setMCS(12).setChannelCoding(ChannelCodingEnum::BCC);
    testing::internal::CaptureStdout();
    EXPECT_EQ(sdr->transmitFrame(frame), 0);
    EXPECT_EQ(sdr->transmitFrame(frame), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string line = "virtualsdr61: frame sent otherwise than asked: EHT SU: LDPC-coded, not BCC as asked";
    const auto first = printed.find(line);
    EXPECT_NE(first, std::string::npos) << printed;
    EXPECT_EQ(printed.find(line, first + 1), std::string::npos) << printed;
    EXPECT_EQ(sdr->getUnsentFrames().count, 0U);
    sdr->stopRxService();
    sdr->stopTxService();
}

TEST(VirtualSDR, AddressFiltersSelectSenderAndReceiver) {
    auto sdr = startedRadio("virtualsdr59", 5745e6);
    Inbox inbox(sdr);
    const MACAddress station{0x02, 0, 0, 0, 0, 0x01};
    const MACAddress other{0x02, 0, 0, 0, 0, 0x02};
    auto fromStation = taskFrame(21);
    fromStation.setSourceAddress(station.data());
    auto fromOther = taskFrame(22);
    fromOther.setSourceAddress(other.data());

    sdr->setSourceAddressFilter({station});
    sdr->transmitFrame(fromOther);
    sdr->transmitFrame(fromStation);
    ASSERT_TRUE(inbox.waitForCount(1));
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(inbox.snapshot().size(), 1u);
    EXPECT_EQ(taskOf(inbox.snapshot().front()), 21);

    sdr->setSourceAddressFilter({});
    sdr->setDestinationAddressFilter({other});  // nobody sends to `other`
    sdr->transmitFrame(fromStation);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(inbox.snapshot().size(), 1u);
    sdr->setDestinationAddressFilter({});
    sdr->stopRxService();
    sdr->stopTxService();
}

TEST(VirtualSDR, AThrowingHandleDoesNotEndTheReceiveThread) {
    auto sdr = startedRadio("virtualsdr60", 5765e6);
    std::atomic<int> calls{0};
    sdr->registerRxHandle([&](const ModularZuvevuriruRxFrame&) {
        ++calls;
        throw std::runtime_error("handle fault");
    });
    sdr->transmitFrame(taskFrame(1));
    sdr->transmitFrame(taskFrame(2));
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (calls < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(calls.load(), 2);
    sdr->stopRxService();
    sdr->stopTxService();
}

}  // namespace
