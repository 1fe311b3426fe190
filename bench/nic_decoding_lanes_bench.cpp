// Received samples per second through the virtual medium against the receiving
// radio's decoding threads (1, 2, 4, 8): a busy channel of back-to-back PPDUs,
// each heard as one burst with the radio's idle air around it, decoded on that
// many decoding instances and handed on in order. The waveform is built once
// and sent again and again, so that the transmit side costs nothing; the figure
// is the receive side's pace, in Msample/s of the channel's own rate, and beside
// it that pace as a multiple of real time, and the heap allocations of the
// whole process per PPDU (the one waveform per run included).
//
// Cases: HT MCS 7, 1500 octets at 20 MHz; HE SU MCS 11, 4000 octets at 80 MHz;
// EHT SU MCS 11, 4000 octets at 160 MHz (both with LDPC).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <atomic>

#include "counted_allocations.h"
#include "nic_busy_channel.h"
#include "nic_received_counter.h"

namespace {

using bench_support::Channel;
using bench_support::Counter;

void busyChannel(benchmark::State& state, const Channel& c, int radios) {
    const auto decodingThreads = static_cast<uint8_t>(state.range(0));
    const auto sender = bench_support::busyChannelRadio("virtualsdr" + std::to_string(radios), c);
    const auto receiver = bench_support::busyChannelRadio("virtualsdr" + std::to_string(radios + 1), c);
    receiver->setNumRxDecodingThreads(decodingThreads);
    receiver->setNoiseSeed(11);
    auto counter = std::make_shared<Counter>();
    // The handler runs on one thread at a time; the counter's lock publishes these.
    auto firstIndex = std::make_shared<std::atomic<int64_t>>(-1);
    auto lastIndex = std::make_shared<std::atomic<int64_t>>(-1);
    receiver->registerRxHandle([counter, firstIndex, lastIndex](const ModularZuvevuriruRxFrame& frame) {
        if (frame.sdrExtraSegment) {
            const int64_t index = frame.sdrExtraSegment->getSdrExtra().rxIndex;
            if (firstIndex->load() < 0) firstIndex->store(index);
            lastIndex->store(index);
        }
        counter->add();
    });
    sender->startTxService();
    receiver->startRxService();

    const ModularZuvevuriruTxFrame frame = bench_support::busyChannelFrame(*sender, c);
    const std::vector<const ModularZuvevuriruTxFrame*> batch{&frame};

    // Each iteration: a run of PPDUs, timed until the last has been handed on.
    // One run before them warms every lane up.
    constexpr uint32_t kRun = 48;
    uint64_t sent = 0;
    const auto sendRun = [&] {
        if (sender->transmitFramesInBatch(batch, kRun) == 0) sent += kRun;
        if (counter->waitFor(sent)) return true;
        const std::string lost = fmt::format("{} of {} PPDUs were handed on ({} dropped, {} decoding errors)",
                                             counter->countAndCpuNs().first, sent,
                                             receiver->getDroppedTransmissionCount(),
                                             receiver->getDecodingErrorCount());
        state.SkipWithError(lost.c_str());
        return false;
    };
    sendRun();
    const uint64_t warmCount = counter->countAndCpuNs().first;
    const long long warmAllocations = counted_allocations::count.load();
    for (auto _ : state) {
        if (!sendRun()) break;
    }
    const uint64_t count = counter->countAndCpuNs().first;
    const long long allocations = counted_allocations::count.load() - warmAllocations;
    // Consecutive bursts follow each other in the radio's sample count, so the
    // distance between PPDU starts is the samples of one burst.
    const double samplesPerBurst =
        count > 1 ? static_cast<double>(lastIndex->load() - firstIndex->load()) / static_cast<double>(count - 1) : 0;
    const double rate = static_cast<double>(c.cbw) * 1e6;
    state.SetItemsProcessed(static_cast<int64_t>(count - warmCount));
    state.counters["Msample/s"] = benchmark::Counter(static_cast<double>(count - warmCount) * samplesPerBurst * 1e-6,
                                                     benchmark::Counter::kIsRate);
    state.counters["x real time"] = benchmark::Counter(
        static_cast<double>(count - warmCount) * samplesPerBurst / rate, benchmark::Counter::kIsRate);
    state.counters["samples/burst"] = samplesPerBurst;
    if (count > warmCount)
        state.counters["allocations/PPDU"] =
            static_cast<double>(allocations) / static_cast<double>(count - warmCount);
    receiver->stopRxService();
    sender->stopTxService();
}

void BM_BusyChannel_HTMCS7_20MHz(benchmark::State& state) {
    busyChannel(state, {PacketFormatEnum::PacketFormat_HT, 7, ChannelBandwidthEnum::CBW_20, ChannelCodingEnum::BCC, 1500},
                910 + 2 * static_cast<int>(state.range(0)));
}
void BM_BusyChannel_HESUMCS11_80MHz(benchmark::State& state) {
    busyChannel(state,
                {PacketFormatEnum::PacketFormat_HESU, 11, ChannelBandwidthEnum::CBW_80, ChannelCodingEnum::LDPC, 4000},
                930 + 2 * static_cast<int>(state.range(0)));
}
void BM_BusyChannel_EHTSUMCS11_160MHz(benchmark::State& state) {
    busyChannel(state,
                {PacketFormatEnum::PacketFormat_EHTSU, 11, ChannelBandwidthEnum::CBW_160, ChannelCodingEnum::LDPC, 4000},
                950 + 2 * static_cast<int>(state.range(0)));
}

#define ZUV_DECODING_THREADS ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BusyChannel_HTMCS7_20MHz) ZUV_DECODING_THREADS;
BENCHMARK(BM_BusyChannel_HESUMCS11_80MHz) ZUV_DECODING_THREADS;
BENCHMARK(BM_BusyChannel_EHTSUMCS11_160MHz) ZUV_DECODING_THREADS;
#undef ZUV_DECODING_THREADS

}  // namespace
