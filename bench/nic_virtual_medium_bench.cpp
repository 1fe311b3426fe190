// Frames per second from a NIC's transmit call to its receive handler, through
// the transmit pipeline, the virtual medium, the radio's receive thread and the
// NIC's receive loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "frame/payload_segment.h"
#include "nic/nic_portal.h"
#include "nic/plugin_manager.h"
#include "platform/castrelle/virtual_sdr.h"

namespace {

// Counts the frames the handler has seen and lets the benchmark wait for a count.
class ReceivedCounter {
public:
    void increment() {
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        condition.notify_all();
    }
    bool waitFor(uint64_t n) {
        std::unique_lock lock(mutex);
        return condition.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
    }
    uint64_t value() {
        std::lock_guard lock(mutex);
        return count;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    uint64_t count = 0;
};

struct LoopbackNIC {
    std::shared_ptr<AbstractNIC> nic;
    std::shared_ptr<ReceivedCounter> received = std::make_shared<ReceivedCounter>();

    LoopbackNIC(const std::string& name, double frequencyHz) {
        ZuvevuriruPluginManager::pluginDir = "/nonexistent/benchmark-plugins";
        nic = NICPortal::getInstance()->getNIC(name);
        const auto radio = std::dynamic_pointer_cast<VirtualSDR>(nic->getFrontEnd());
        radio->setMediumCarriage(VirtualSDR::MediumCarriage::FrameRecords);
        radio->setCarrierFrequency(frequencyHz);
        nic->startTxService();
        nic->startRxService();
        auto counter = received;
        nic->registerGeneralHandler("count", [counter](const ModularZuvevuriruRxFrame&) {
            counter->increment();
            return true;
        });
    }
    ~LoopbackNIC() {
        nic->stopRxService();
        nic->stopTxService();
    }
};

ModularZuvevuriruTxFrame benchmarkFrame(std::size_t payloadBytes) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(1234).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    frame.addSegment(std::make_shared<PayloadSegment>("bench", std::string(payloadBytes, 'x')));
    return frame;
}

// One frame in flight at a time: the latency of the whole road.
void BM_NICTransmitToHandlerOneAtATime(benchmark::State& state) {
    LoopbackNIC loopback("virtualsdr90", 5900e6);
    const auto frame = benchmarkFrame(static_cast<std::size_t>(state.range(0)));
    uint64_t sent = loopback.received->value();
    for (auto _ : state) {
        loopback.nic->transmitZuvevuriruFrame(frame);
        if (!loopback.received->waitFor(++sent)) state.SkipWithError("a frame was lost");
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same road with the synchronous transmit, which returns once the radio has
// sent the frame.
void BM_NICTransmitSyncToHandlerOneAtATime(benchmark::State& state) {
    LoopbackNIC loopback("virtualsdr92", 5920e6);
    const auto frame = benchmarkFrame(static_cast<std::size_t>(state.range(0)));
    uint64_t sent = loopback.received->value();
    for (auto _ : state) {
        loopback.nic->transmitZuvevuriruFrameSync(frame);
        if (!loopback.received->waitFor(++sent)) state.SkipWithError("a frame was lost");
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Many frames in flight: the throughput of the road.
void BM_NICTransmitToHandlerStreamed(benchmark::State& state) {
    LoopbackNIC loopback("virtualsdr91", 5910e6);
    const auto frame = benchmarkFrame(static_cast<std::size_t>(state.range(0)));
    constexpr int kFramesPerIteration = 256;
    uint64_t sent = loopback.received->value();
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerIteration; ++i) loopback.nic->transmitZuvevuriruFrame(frame);
        sent += kFramesPerIteration;
        if (!loopback.received->waitFor(sent)) state.SkipWithError("a frame was lost");
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()) * kFramesPerIteration,
                                                             benchmark::Counter::kIsRate);
}

BENCHMARK(BM_NICTransmitToHandlerOneAtATime)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NICTransmitSyncToHandlerOneAtATime)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NICTransmitToHandlerStreamed)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
