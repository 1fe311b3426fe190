// Frames per second through the virtual medium with the baseband in the loop:
// HT MCS 7, 1500-octet frames at 20 MHz from one radio to another, each frame
// a waveform on the medium that the receiving radio's one receive thread
// decodes into a received frame. The transmit side runs on the benchmark's
// thread; the figure is the pace of the two together, per receive thread. The
// receive thread's own processor time per frame is reported beside it: on a
// loaded machine it moves far less than the pace does.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "frame/payload_segment.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"

namespace {

// Frames received, and the receive thread's processor time when the last came
// in. The waiting thread is woken only once the count it waits for is reached,
// so that the receive thread does not pay for a wake-up per frame.
class Counter {
public:
    void add() {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        bool reached = false;
        {
            std::lock_guard lock(mutex);
            ++count;
            cpuNs = static_cast<uint64_t>(cpu.tv_sec) * 1000000000ULL + static_cast<uint64_t>(cpu.tv_nsec);
            reached = count >= awaited;
        }
        if (reached) condition.notify_all();
    }
    bool waitFor(uint64_t n) {
        std::unique_lock lock(mutex);
        awaited = n;
        return condition.wait_for(lock, std::chrono::seconds(30), [&] { return count >= n; });
    }
    std::pair<uint64_t, uint64_t> countAndCpuNs() {
        std::lock_guard lock(mutex);
        return {count, cpuNs};
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    uint64_t count = 0;
    uint64_t awaited = 0;
    uint64_t cpuNs = 0;
};

std::shared_ptr<VirtualSDR> radio(const std::string& name) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setCarrierFrequency(5600e6);
    return sdr;
}

void BM_HTMCS7Frames(benchmark::State& state) {
    const auto sender = radio("virtualsdr900");
    const auto receiver = radio("virtualsdr901");
    auto counter = std::make_shared<Counter>();
    receiver->registerRxHandle([counter](const ModularZuvevuriruRxFrame&) { counter->add(); });
    sender->startTxService();
    receiver->startRxService();

    ModularZuvevuriruTxFrame frame = sender->initializeTxFrame();
    frame.txParameters.frameFormat = PacketFormatEnum::PacketFormat_HT;
    frame.txParameters.mcs = {7};
    frame.txParameters.cbw = ChannelBandwidthEnum::CBW_20;
    frame.setTaskId(7);
    // 1500 octets in all: 24-octet MAC header, 16-octet frame header, the payload segment.
    frame.addSegment(std::make_shared<PayloadSegment>("bench", std::string(1500 - 24 - 16 - 30, 'x')));

    // Each iteration: a run of frames, timed until the last of them has been
    // received. One run before them warms the receive side up.
    constexpr int kRun = 50;
    uint64_t sent = 0;
    const auto sendRun = [&] {
        for (int i = 0; i < kRun; ++i) sent += sender->transmitFrame(frame) == 0 ? 1 : 0;
        return counter->waitFor(sent);
    };
    if (!sendRun()) state.SkipWithError("frames were lost");
    const auto [firstCount, firstCpuNs] = counter->countAndCpuNs();
    for (auto _ : state) {
        if (!sendRun()) state.SkipWithError("frames were lost");
    }
    const auto [lastCount, lastCpuNs] = counter->countAndCpuNs();
    state.SetItemsProcessed(static_cast<int64_t>(lastCount - firstCount));
    if (lastCount > firstCount)
        state.counters["Rx CPU us/frame"] = 1e-3 * static_cast<double>(lastCpuNs - firstCpuNs) /
                                            static_cast<double>(lastCount - firstCount);
    state.counters["MPDU octets"] = static_cast<double>(frame.toBuffer().front().size());
    receiver->stopRxService();
    sender->stopTxService();
}
BENCHMARK(BM_HTMCS7Frames)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
