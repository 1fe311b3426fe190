// Transmit throughput through the wrapper: waveforms per second and output
// Msample/s (samples x antennas) per core, in steady state (the first call,
// which fills the engine's caches, is made before timing).
#include <benchmark/benchmark.h>

#include <complex>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"

namespace {

struct Case {
    std::uint8_t format;
    std::uint8_t mcs;
    std::uint16_t cbw;
    std::uint8_t streams;
    std::uint8_t coding;
    int octets;
};

void Transmit(benchmark::State& state, Case c)
{
    BasebandTxModulationParameters p;
    p.frameFormat = c.format;
    p.mcs = {c.mcs};
    p.numSTS = {c.streams};
    p.numTxAntennas = c.streams;
    p.coding = {c.coding};
    p.cbw = c.cbw;
    p.guardInterval = 800;
    p.samplingRate = c.cbw * 1e6;
    std::vector<std::uint8_t> mpdu(static_cast<std::size_t>(c.octets));
    for (std::size_t i = 0; i < mpdu.size(); ++i) mpdu[i] = static_cast<std::uint8_t>(i * 37 + 11);

    BasebandWrapper wrapper(0);
    std::vector<std::complex<std::int16_t>> int16;
    std::string refusal;
    std::size_t samples = wrapper.frame2BasebandSignal(mpdu, p, nullptr, &int16, &refusal).size();
    if (!refusal.empty()) {
        state.SkipWithError(refusal.c_str());
        return;
    }
    for (auto _ : state) {
        auto wave = wrapper.frame2BasebandSignal(mpdu, p, nullptr, &int16);
        benchmark::DoNotOptimize(wave.data());
        samples = wave.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["waveforms/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["Msample/s"] = benchmark::Counter(n * static_cast<double>(samples) / 1e6, benchmark::Counter::kIsRate);
    // Air time of one waveform over the time it takes to make it.
    state.counters["x real time"] = benchmark::Counter(
        n * static_cast<double>(samples) / static_cast<double>(c.streams) / p.samplingRate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Transmit, NonHT_54Mbps_1500, Case{0, 7, 20, 1, 0, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, HT_MCS7_20MHz_1500, Case{1, 7, 20, 1, 0, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, VHT_80MHz_MCS9_2SS_LDPC_8000, Case{2, 9, 80, 2, 1, 8000})->Unit(benchmark::kMicrosecond);
