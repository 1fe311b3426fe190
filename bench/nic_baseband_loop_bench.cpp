// Frames per second through the virtual medium with the baseband in the loop:
// HT MCS 7, 1500-octet frames at 20 MHz from one radio to another, each frame
// a waveform on the medium that the receiving radio decodes into a received
// frame, on its receive thread (argument 1) or on that many decoding threads.
// The transmit side runs on the benchmark's thread; the figure is the pace of
// the two together. With one decoding thread the receive thread's own
// processor time per frame is reported beside it: on a loaded machine it moves
// far less than the pace does. The clock runs once the receiving side has
// heard enough of the stream to fill its decoders' sample histories, which
// grow as the stream fills them: the figure is the steady state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include "baseband/rx/frontend/rx_state_holder.h"
#include "frame/payload_segment.h"
#include "frame/sdr_extra_segment.h"
#include "nic_received_counter.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"

namespace {

using bench_support::Counter;

std::shared_ptr<VirtualSDR> radio(const std::string& name) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setCarrierFrequency(5600e6);
    return sdr;
}

void BM_HTMCS7Frames(benchmark::State& state) {
    const auto sender = radio("virtualsdr900");
    const auto receiver = radio("virtualsdr901");
    const auto decodingThreads = static_cast<uint8_t>(state.range(0));
    receiver->setNumRxDecodingThreads(decodingThreads);
    auto counter = std::make_shared<Counter>();
    // Where in the receiver's stream the latest frame started.
    auto heardUpTo = std::make_shared<std::atomic<int64_t>>(0);
    receiver->registerRxHandle([counter, heardUpTo](const ModularZuvevuriruRxFrame& received) {
        if (received.sdrExtraSegment)
            heardUpTo->store(std::max(heardUpTo->load(std::memory_order_relaxed),
                                      received.sdrExtraSegment->getSdrExtra().rxIndex),
                             std::memory_order_relaxed);
        counter->add();
    });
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
    // received. Runs before them warm the receive side up until each decoding
    // instance, hearing every decodingThreads-th block of the stream, has
    // heard a full sample history of it.
    constexpr int kRun = 50;
    uint64_t sent = 0;
    const auto sendRun = [&] {
        for (int i = 0; i < kRun; ++i) sent += sender->transmitFrame(frame) == 0 ? 1 : 0;
        return counter->waitFor(sent);
    };
    const int64_t warmedAt = RxStateHolder::historyLengthFor(CBWEnum::CBW20, 1.0) * decodingThreads;
    do {
        if (!sendRun()) {
            state.SkipWithError("frames were lost");
            break;
        }
    } while (heardUpTo->load() < warmedAt);
    const auto [firstCount, firstCpuNs] = counter->countAndCpuNs();
    for (auto _ : state) {
        if (!sendRun()) state.SkipWithError("frames were lost");
    }
    const auto [lastCount, lastCpuNs] = counter->countAndCpuNs();
    state.SetItemsProcessed(static_cast<int64_t>(lastCount - firstCount));
    if (lastCount > firstCount && decodingThreads == 1)
        state.counters["Rx CPU us/frame"] = 1e-3 * static_cast<double>(lastCpuNs - firstCpuNs) /
                                            static_cast<double>(lastCount - firstCount);
    state.counters["MPDU octets"] = static_cast<double>(frame.toBuffer().front().size());
    receiver->stopRxService();
    sender->stopTxService();
}
BENCHMARK(BM_HTMCS7Frames)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
