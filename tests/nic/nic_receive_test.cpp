#include <gtest/gtest.h>

#include "nic_test_support.h"
#include "plugins/plugin_call_log.h"

namespace {

using namespace nic_test;

// Handlers write into the plugins' call log, so one list shows the order of all.
RxHandler noting(const std::string& name, bool result) {
    return [name, result](const ModularZuvevuriruRxFrame& frame) {
        PluginCallLog::record(name + " task " + std::to_string(taskOf(frame)));
        return result;
    };
}

std::vector<std::string> entriesOfTask(uint16_t taskId,
                                       const std::vector<std::string>& entries = PluginCallLog::entries()) {
    const std::string suffix = "task " + std::to_string(taskId);
    std::vector<std::string> found;
    for (const auto& entry : entries)
        if (entry.size() >= suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry);
    return found;
}

bool waitForEntriesOfTask(uint16_t taskId, std::size_t n) {
    return PluginCallLog::waitUntil([&](const auto& entries) { return entriesOfTask(taskId, entries).size() >= n; });
}

TEST(NICReceive, HandlersThenPluginsInTheirOrder) {
    const auto nic = nicOn("virtualsdr1", 2437e6, "standard");
    ServiceGuard services(nic);
    nic->registerGeneralHandler("general", noting("general", true));
    nic->registerTaskIdHandler(300, noting("taskId", false));
    nic->registerTaskIdHandler(301, noting("taskId", true));
    nic->registerFrameTypeHandler(9, noting("frameType", true));

    struct Case {
        uint16_t taskId;
        std::vector<std::string> expected;
    };
    const std::string plugin = "RecordingPlugin@virtualsdr1 rx";
    const Case cases[] = {
        // The task-id handler declines: the frame-type handler gets the frame.
        {300, {"general task 300", "taskId task 300", "frameType task 300", plugin + " task 300"}},
        // The task-id handler takes it: no frame-type handler.
        {301, {"general task 301", "taskId task 301", plugin + " task 301"}},
        // No task-id handler: the frame-type handler is never asked.
        {302, {"general task 302", plugin + " task 302"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nic->transmitZuvevuriruFrame(taskFrame(c.taskId, 9)), 0 + (&c - cases)) << c.taskId;
        ASSERT_TRUE(waitForEntriesOfTask(c.taskId, c.expected.size())) << c.taskId;
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(entriesOfTask(c.taskId), c.expected) << c.taskId;
    }
    nic->unregisterTaskIdHandler(300);
    nic->unregisterTaskIdHandler(301);
    nic->unregisterFrameTypeHandler(9);
}

TEST(NICReceive, GeneralHandlersSeeFramesWithoutAFrameHeader) {
    const auto nic = nicOn("virtualsdr2", 2442e6);
    Collector<ModularZuvevuriruRxFrame> seen;
    ServiceGuard services(nic);
    nic->registerGeneralHandler("all", [&](const auto& frame) {
        seen.add(frame);
        return true;
    });
    ModularZuvevuriruTxFrame plain;  // MAC header only
    ASSERT_FALSE(plain.frameHeader);
    nic->transmitZuvevuriruFrame(plain);
    ASSERT_TRUE(seen.waitForCount(1));
    EXPECT_FALSE(seen.snapshot().front().frameHeader);
}

TEST(NICReceive, TwoInterfacesOnOneFrequencyTalkAndOnAnotherDoNot) {
    const auto a = nicOn("virtualsdr3", 5200e6);
    const auto b = nicOn("virtualsdr4", 5200e6);
    const auto c = nicOn("virtualsdr5", 5220e6);
    Collector<uint16_t> atA, atB, atC;
    ServiceGuard sa(a), sb(b), sc(c);
    a->registerGeneralHandler("rx", [&](const auto& f) { atA.add(taskOf(f)); return true; });
    b->registerGeneralHandler("rx", [&](const auto& f) { atB.add(taskOf(f)); return true; });
    c->registerGeneralHandler("rx", [&](const auto& f) { atC.add(taskOf(f)); return true; });
    a->transmitZuvevuriruFrame(taskFrame(41));
    b->transmitZuvevuriruFrame(taskFrame(42));
    ASSERT_TRUE(atA.waitForCount(2));
    ASSERT_TRUE(atB.waitForCount(2));
    std::this_thread::sleep_for(100ms);
    auto sorted = [](std::vector<uint16_t> v) { std::sort(v.begin(), v.end()); return v; };
    EXPECT_EQ(sorted(atA.snapshot()), (std::vector<uint16_t>{41, 42}));
    EXPECT_EQ(sorted(atB.snapshot()), (std::vector<uint16_t>{41, 42}));
    EXPECT_TRUE(atC.snapshot().empty());
}

TEST(NICReceive, ALongFrameCrossesAsThreeFragmentsAndArrivesWhole) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr6", 5240e6);
    // A plain radio on the same channel sees what crosses the medium.
    const auto listener = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance("virtualsdr61"));
    listener->setCarrierFrequency(5240e6);
    Collector<ModularZuvevuriruRxFrame> onAir;
    listener->registerRxHandle([&](const auto& frame) { onAir.add(frame); });
    listener->startRxService();

    Collector<ModularZuvevuriruRxFrame> handled;
    ServiceGuard services(nic);
    nic->registerGeneralHandler("rx", [&](const auto& frame) { handled.add(frame); return true; });
    // 3000 bytes of Tx segments: the payload record is 3000 - (segment header + record header) bytes.
    auto original = taskFrame(700, 0, 3000 - 4 - 1 - 8 - 2 - 4 - 1 - 1 - 8 - 4);
    ASSERT_EQ(original.segments.front()->totalLength(), 3000u);
    EXPECT_EQ(nic->transmitZuvevuriruFrameSync(original), 0);

    ASSERT_TRUE(handled.waitForCount(1));
    ASSERT_TRUE(onAir.waitForCount(3));
    std::this_thread::sleep_for(50ms);
    listener->stopRxService();
    const auto fragments = onAir.snapshot();
    ASSERT_EQ(fragments.size(), 3u);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        ASSERT_EQ(fragments[i].cargoSegments.size(), 1u);
        EXPECT_EQ(fragments[i].cargoSegments.front()->getCargo()->sequence, i);
        EXPECT_EQ(fragments[i].cargoSegments.front()->getCargo()->totalParts, 3);
        EXPECT_EQ(fragments[i].cargoSegments.front()->getCargo()->payloadData.size(), 1000u);
    }

    const auto joined = handled.snapshot();
    ASSERT_EQ(joined.size(), 1u);
    const auto& frame = joined.front();
    EXPECT_TRUE(frame.cargoSegments.empty());
    ASSERT_EQ(frame.payloadSegments.size(), 1u);
    const auto& sent = dynamic_cast<const PayloadSegment&>(*original.segments.front());
    EXPECT_EQ(frame.payloadSegments.front()->getPayloadData().payloadDescription,
              sent.getPayloadData().payloadDescription);
    EXPECT_EQ(frame.payloadSegments.front()->getPayloadData().payloadData, sent.getPayloadData().payloadData);
    EXPECT_EQ(frame.frameHeader->numSegments, 1);
    EXPECT_EQ(frame.frameHeader->taskId, 700);
    ASSERT_EQ(frame.mpdus.size(), 1u);
    EXPECT_EQ(frame.mpdus.front().size(), 24u + 16u + 3000u);
    EXPECT_TRUE(log.contains("virtualsdr6(Virtual(SDR))<--(Merged) RxFrame:{"));
}

TEST(NICReceive, AThrowingHandlerLeavesTheNICRunning) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr8", 5260e6);
    Collector<uint16_t> seen;
    ServiceGuard services(nic);
    nic->registerTaskIdHandler(66, [](const auto&) -> bool { throw std::runtime_error("faulty handler"); });
    nic->registerGeneralHandler("rx", [&](const auto& f) { seen.add(taskOf(f)); return true; });
    nic->transmitZuvevuriruFrame(taskFrame(66));
    nic->transmitZuvevuriruFrame(taskFrame(67));
    ASSERT_TRUE(seen.waitForCount(2));
    EXPECT_EQ(seen.snapshot(), (std::vector<uint16_t>{66, 67}));
    EXPECT_TRUE(nic->isRxServiceStarted());
    EXPECT_TRUE(log.waitForCount("virtualsdr8: received frame dropped: faulty handler", 1));
    EXPECT_EQ(log.count("virtualsdr8: received frame dropped: faulty handler"), 1u);
    nic->unregisterTaskIdHandler(66);
}

TEST(NICReceive, AThrowingPluginLeavesTheNICRunning) {
    LogCapture log;
    // The faulty folder installs the throwing plugin before a recording one.
    const auto nic = nicOn("virtualsdr7", 5280e6, "faulty");
    ASSERT_EQ(nic->getPluginManager()->getAllPlugins().size(), 2u);
    Collector<uint16_t> seen;
    ServiceGuard services(nic);
    nic->registerGeneralHandler("rx", [&](const auto& f) { seen.add(taskOf(f)); return true; });
    nic->transmitZuvevuriruFrame(taskFrame(88));
    nic->transmitZuvevuriruFrame(taskFrame(89));
    ASSERT_TRUE(seen.waitForCount(2));
    ASSERT_TRUE(waitForEntriesOfTask(89, 1));
    const auto entries = PluginCallLog::entries();
    for (uint16_t task : {88, 89}) {
        const std::string suffix = " rx task " + std::to_string(task);
        EXPECT_NE(std::find(entries.begin(), entries.end(), "AThrowingPlugin@virtualsdr7" + suffix), entries.end());
        // The plugins after the failing one do not get that frame.
        EXPECT_EQ(std::find(entries.begin(), entries.end(), "RecordingPlugin@virtualsdr7" + suffix), entries.end());
    }
    EXPECT_TRUE(log.contains("Plugin AThrowingPlugin crashed with frame"));
    const std::string dropped = "virtualsdr7: received frame dropped: Plugin [AThrowingPlugin] crashed due to "
                                "following error:\n----------------fault injected by the test plugin\n----------------";
    EXPECT_TRUE(log.waitForCount(dropped, 2));
    EXPECT_EQ(log.count(dropped), 2u);
}

// Opens once; handlers wait on it.
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex);
        opened = true;
        condition.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        condition.wait(lock, [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// The receive service stopped and started again while a handler is still busy
// with a frame: the loop of the first start ends when the handler returns, and
// every frame that came after the restart reaches the handlers, once.
TEST(NICReceive, ARestartWhileAHandlerIsBusyLosesNoFrame) {
    const auto nic = nicOn("virtualsdr63", 5600e6);
    const auto first = std::make_shared<Gate>();
    const auto second = std::make_shared<Gate>();
    const auto entered = std::make_shared<Collector<uint16_t>>();
    // Whatever happens below, no handler is left waiting.
    const std::shared_ptr<void> openAtEnd(nullptr, [first, second](void*) {
        first->open();
        second->open();
    });
    const auto waitingOn = [entered](const std::shared_ptr<Gate>& gate) {
        return [entered, gate](const ModularZuvevuriruRxFrame& frame) {
            entered->add(taskOf(frame));
            if (gate) gate->wait();
            return true;
        };
    };
    nic->registerTaskIdHandler(91, waitingOn(first));
    nic->registerTaskIdHandler(92, waitingOn(second));
    nic->registerTaskIdHandler(93, waitingOn(nullptr));
    ServiceGuard services(nic);
    nic->transmitZuvevuriruFrame(taskFrame(91));
    ASSERT_TRUE(entered->waitForCount(1));
    nic->stopRxService();
    nic->startRxService();
    nic->transmitZuvevuriruFrame(taskFrame(92));
    ASSERT_TRUE(entered->waitForCount(2));
    // Frame 93 waits in the queue behind the busy handler of frame 92.
    nic->transmitZuvevuriruFrame(taskFrame(93));
    std::this_thread::sleep_for(100ms);
    first->open();
    std::this_thread::sleep_for(50ms);
    second->open();
    EXPECT_TRUE(entered->waitForCount(3));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(entered->snapshot(), (std::vector<uint16_t>{91, 92, 93}));
    for (uint16_t task : {91, 92, 93}) nic->unregisterTaskIdHandler(task);
}

}  // namespace
