// The receive road on one PPDU preamble, per bandwidth: the time from the
// power trigger to the format decision (from the road's own milestone clock),
// and the step that gets there from a restarted stream. Then the heap that
// one decoding instance holds once its stream state is set up, per bandwidth
// and antenna count.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <complex>
#include <memory>
#include <cmath>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_state_holder.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;

// 400 samples of 20 MHz idle noise (scaled with the bandwidth), then a VHT
// PPDU (Non-HT at 20 MHz would do as well; VHT reaches 160 MHz) on the int16
// scale.
std::vector<cf> streamWithPPDU(int mhz)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = 2;
    p.mcs = {0};
    p.numSTS = {1};
    p.coding = {0};
    p.cbw = static_cast<std::uint16_t>(mhz);
    p.samplingRate = mhz * 1e6;
    std::vector<cf> ppdu;
    tx.frame2BasebandSignal(std::vector<std::uint8_t>(100, 0x5a), p, &ppdu, nullptr);
    std::mt19937 rng(3);
    std::normal_distribution<float> g(0.0F, 8.0F);
    std::vector<cf> x;
    for (int i = 0; i < 20 * mhz; ++i) x.push_back(drawn::complexOf<float>(g, rng));
    for (const cf& v : ppdu) x.push_back(v * 8000.0F + drawn::complexOf<float>(g, rng));
    return x;
}

void PreambleTriggerToFormat(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const std::vector<cf> x = streamWithPPDU(mhz);
    BasebandRxDecodingParameters b;
    b.cbw = static_cast<std::uint16_t>(mhz);
    b.samplingRate = mhz * 1e6;
    b.resetDecoderState = 1;
    b.returnAfterDetection = 1;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
    double triggerToFormat = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        engine.PPDUSignal2Frame(block, &p, &r);
        const auto& slots = r.timer.slots();
        if (r.packetFormat == 2 && slots[3] >= slots[0]) {
            triggerToFormat += static_cast<double>(slots[3] - slots[0]);
            ++found;
        }
    }
    if (found != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the format was not decided on every step");
        return;
    }
    state.counters["trigger_to_format_us"] = triggerToFormat / static_cast<double>(found) / 1e3;
}

// Heap in use, small chunks and mapped blocks (the history is one of those).
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
}

void DecodingInstanceHeap(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    BasebandRxDecodingParameters b;
    b.cbw = static_cast<std::uint16_t>(mhz);
    b.samplingRate = mhz * 1e6;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    std::vector<cf> idle(static_cast<std::size_t>(80 * mhz / 20 * antennas), cf(3.0F, -2.0F));
    coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(idle.data()), 80 * mhz / 20, antennas);
    double bytes = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        auto engine = std::make_unique<ZuvevuriruZedudored>();
        RxDecodingResults r;
        engine->PPDUSignal2Frame(block, &p, &r);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(r);
    }
    state.counters["heap_MiB"] = bytes / (1024.0 * 1024.0);
}

// An idle stream through the whole receive step (continuity, append, power
// trigger), in blocks of 4 ms with consecutive hardware indices; the noise
// power in dB under the int16 full scale is the third argument (-69: a
// standard deviation of 8 per part).
void IdleStreamStep(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    const double noiseDBFS = static_cast<double>(state.range(2));
    const int rows = 4000 * mhz;
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, static_cast<float>(32768.0 * std::pow(10.0, noiseDBFS / 20) / std::sqrt(2.0)));
    std::vector<cf> idle(static_cast<std::size_t>(rows) * antennas);
    for (cf& v : idle) v = drawn::complexOf<float>(g, rng);
    BasebandRxDecodingParameters b;
    b.cbw = static_cast<std::uint16_t>(mhz);
    b.samplingRate = mhz * 1e6;
    b.firstSampleHardwareIndex = 0;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(idle.data()), rows, antennas);
    engine.PPDUSignal2Frame(block, &p, &r);  // sets the stream state up
    // Blocks outside the timing until the engine's history (grown as the stream
    // fills it) is full, so that the clock sees the steady state, not its growth.
    const std::int64_t historyRows = RxStateHolder::historyLengthFor(static_cast<CBWEnum>(mhz), 1.0);
    for (std::int64_t heard = rows; heard < historyRows; heard += rows) {
        p.firstSampleHardwareIndex += rows;
        engine.PPDUSignal2Frame(block, &p, &r);
    }
    for (auto _ : state) {
        p.firstSampleHardwareIndex += rows;
        engine.PPDUSignal2Frame(block, &p, &r);
    }
    state.counters["Msample_per_s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(IdleStreamStep)
    ->ArgNames({"MHz", "antennas", "noise_dBFS"})
    ->ArgsProduct({{20, 80, 160, 320}, {1, 4}, {-69}})
    ->ArgsProduct({{20}, {1}, {-49, -20}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PreambleTriggerToFormat)->ArgName("MHz")->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodingInstanceHeap)
    ->ArgNames({"MHz", "antennas"})
    ->ArgsProduct({{20, 80, 160, 320}, {1, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
