// Transforms per second of the cached-plan FFTs, single and double precision.
#include <benchmark/benchmark.h>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/dsp/fft.h"

namespace {

void ForwardSingle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal32_T, 3> x;
    x.set_size(n, 1, 1);
    for (int i = 0; i < n; ++i) x[i] = {static_cast<float>(i % 7), static_cast<float>(i % 5)};
    coder::array<creal32_T, 3> y;
    for (auto _ : state) {
        ZD::fft(&inst, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["transforms/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

void InverseDouble(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal_T, 3> x;
    x.set_size(n, 1, 1);
    for (int i = 0; i < n; ++i) x[i] = {static_cast<double>(i % 7), static_cast<double>(i % 5)};
    coder::array<creal_T, 3> y;
    for (auto _ : state) {
        ZD::b_ifft(&inst, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["transforms/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(ForwardSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(InverseDouble)->RangeMultiplier(2)->Range(64, 4096);
