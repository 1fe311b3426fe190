// The idle channel through the public receive call: noise only, no PPDU, as
// int16 blocks of 1 ms (or of one decoding step, where that is shorter) with
// consecutive hardware indices, per bandwidth, at a quiet floor (-69 dBFS, a
// standard deviation of 8 per part) and at -49 dBFS; with the front end's DC
// tracking and the adaptive noise floor each on (the defaults) and off (the
// tracker bypassed; the trigger against a fixed level at the floor), in one
// run.
// x_realtime is stream time over wall time on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/rx/frontend/dc_offset_tracker.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using ci = std::complex<std::int16_t>;

// One block through the receive call.
std::size_t receiveBlock(BasebandWrapper& rx, const std::vector<ci>& block, BasebandRxDecodingParameters& p)
{
    const auto results = rx.basebandSignal2Frame(block.data(), static_cast<std::uint32_t>(block.size()), 1, p);
    p.firstSampleHardwareIndex += static_cast<std::int64_t>(block.size());
    return results.size();
}

// The timed blocks, in a function of their own, so that a profiler can take
// the steady state alone (callgrind --toggle-collect=*timedIdleBlock*).
[[gnu::noinline]] std::size_t timedIdleBlock(BasebandWrapper& rx, const std::vector<ci>& block,
                                            BasebandRxDecodingParameters& p)
{
    return receiveBlock(rx, block, p);
}

void IdleChannel(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const double noiseDBFS = static_cast<double>(state.range(1));
    const bool dcTracking = state.range(2) != 0;
    const bool adaptiveFloor = state.range(3) != 0;
    BasebandRxDecodingParameters p;
    p.cbw = static_cast<std::uint16_t>(mhz);
    p.samplingRate = mhz * 1e6;
    p.firstSampleHardwareIndex = 0;
    if (!adaptiveFloor) {
        p.useFixedTriggerLevel = 1;
        p.fixedTriggerLevel = noiseDBFS;
    }
    const std::uint32_t rows = std::min<std::uint32_t>(1000U * static_cast<std::uint32_t>(mhz),
                                                        BasebandWrapper::rowsPerDecodingStep(p, 1));
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, static_cast<float>(32768.0 * std::pow(10.0, noiseDBFS / 20) / std::sqrt(2.0)));
    const auto part = [&] { return static_cast<std::int16_t>(std::clamp(std::round(g(rng)), -32768.0F, 32767.0F)); };
    std::vector<ci> block(rows);
    for (ci& v : block) v = drawn::complexOf<std::int16_t>(part);

    DcOffsetTracker::setTrackingForBenchmarks(dcTracking);
    BasebandWrapper rx(1);
    // Blocks outside the timing until the history has been filled twice, so
    // that the clock sees the steady state, not its growth.
    const std::uint32_t held = BasebandWrapper::inputRowsHeld(p, 1);
    for (std::uint64_t heard = 0; heard < 2ULL * held; heard += rows) receiveBlock(rx, block, p);
    for (auto _ : state) benchmark::DoNotOptimize(timedIdleBlock(rx, block, p));
    DcOffsetTracker::setTrackingForBenchmarks(true);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * rows / (mhz * 1e6), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(IdleChannel)
    ->ArgNames({"MHz", "noise_dBFS", "dc_tracking", "adaptive_floor"})
    ->ArgsProduct({{20, 320}, {-69, -49}, {1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
