// The receiver's idle stream: stream Msamples/s per core (one stream sample =
// one instant on every antenna) of the power-trigger level over 4 S windows
// (S = samples of one 4 us symbol), per bandwidth and antenna count; the
// worst case, noise above the floor, adds fast packet detection over 2 S for
// every symbol step; and the DC tracking of the idle stream in blocks of 1 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/frontend/dc_offset_tracker.h"
#include "baseband/rx/frontend/packet_detect_fast.h"
#include "baseband/rx/frontend/rx_accelerators.h"

namespace {

coder::array<creal32_T, 2> noiseBlock(int rows, int antennas)
{
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 1e-3F);
    coder::array<creal32_T, 2> x;
    x.set_size(rows, antennas);
    for (creal32_T& v : x) v = {g(rng), g(rng)};
    return x;
}

// The level of every window of 4 S samples of each antenna, windows stepping by 4 S.
void IdleLevel(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    const int symbol = 4 * mhz;
    const int window = 4 * symbol;
    const int rows = 64 * window;
    const auto x = noiseBlock(rows, antennas);
    for (auto _ : state) {
        double level = 0.0;
        for (int start = 0; start < rows; start += window) {
            for (int a = 0; a < antennas; ++a) {
                level += RxAcceleratorsShimming::fastPowerComputation(x.data() + a * rows + start,
                                                                      static_cast<std::uint64_t>(window));
            }
        }
        benchmark::DoNotOptimize(level);
    }
    state.counters["Msamples/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows / 1e6, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * rows / (mhz * 1e6), benchmark::Counter::kIsRate);
}

// Noise above the floor: the trigger fires at every symbol, so each step of S
// samples also runs fast packet detection over its 2 S window.
void TriggeredNoise(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    const int symbol = 4 * mhz;
    const int rows = 64 * symbol;
    const auto x = noiseBlock(rows, antennas);
    coder::array<creal32_T, 2> window;
    window.set_size(2 * symbol, antennas);
    coder::array<double, 2> offsets;
    LstfMetricWorkspace work;
    for (auto _ : state) {
        for (int start = 0; start + 2 * symbol <= rows; start += symbol) {
            for (int a = 0; a < antennas; ++a) {
                const double level = RxAcceleratorsShimming::fastPowerComputation(
                    x.data() + a * rows + start, static_cast<std::uint64_t>(symbol));
                benchmark::DoNotOptimize(level);
                RxAcceleratorsShimming::copySubarray(window.data(), 2 * symbol, antennas, 1, 2 * symbol, a + 1,
                                                     a + 1, x.data(), rows, antennas, start + 1, start + 2 * symbol,
                                                     a + 1, a + 1);
            }
            FastPacketDetect(window, 0.9, work, offsets);
            benchmark::DoNotOptimize(offsets.data());
        }
    }
    state.counters["Msamples/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows / 1e6, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * rows / (mhz * 1e6), benchmark::Counter::kIsRate);
}

// The DC tracker over idle noise (no offset: nothing taken off), 1 ms a block.
void IdleDcTracking(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    const int rows = 1000 * mhz;
    const auto x = noiseBlock(rows, antennas);
    DcOffsetTracker tracker;
    coder::array<creal32_T, 2> out;
    for (auto _ : state) benchmark::DoNotOptimize(tracker.process(x, out).data());
    state.counters["Msamples/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows / 1e6, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * rows / (mhz * 1e6), benchmark::Counter::kIsRate);
}

void Bandwidths(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"MHz", "antennas"});
    for (int mhz : {20, 80, 160, 320}) {
        for (int antennas : {1, 4}) b->Args({mhz, antennas});
    }
}

}  // namespace

BENCHMARK(IdleLevel)->Apply(Bandwidths);
BENCHMARK(TriggeredNoise)->Apply(Bandwidths);
BENCHMARK(IdleDcTracking)->Apply(Bandwidths);
