// FIR filtering throughput (Msamples/s) of the complex overloads.
#include <benchmark/benchmark.h>

#include "baseband/dsp/fir_filter.h"

namespace {

// Filters one column of 8192 samples with complex taps, their count taken from the benchmark's
// argument. Signal and taps are built before the loop, so only the filter call is timed.
void ComplexTaps(benchmark::State& state)
{
    const int taps = static_cast<int>(state.range(0));
    const int n = 8192;
    coder::array<creal32_T, 1> b;
    b.set_size(taps);
    // Both parts of every tap are nonzero: tap 0 is 1 + 0.25i, tap 1 is 0.5 + 0.1667i.
    for (int k = 0; k < taps; ++k) b[k] = {1.0F / (k + 1), 0.5F / (k + 2)};
    coder::array<creal32_T, 2> x;
    x.set_size(n, 1);
    for (int i = 0; i < n; ++i) x[i] = {static_cast<float>(i % 9), static_cast<float>(i % 4)};
    coder::array<creal32_T, 2> y;
    for (auto _ : state) {
        ZD::filter(b, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["Msamples/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * n / 1e6,
                                                      benchmark::Counter::kIsRate);
}

void RealTapsDouble(benchmark::State& state)
{
    const int taps = static_cast<int>(state.range(0));
    const int n = 8192;
    coder::array<double, 2> b;
    b.set_size(1, taps);
    for (int k = 0; k < taps; ++k) b[k] = 1.0 / (k + 1);
    coder::array<creal_T, 2> x;
    x.set_size(n, 2);
    // One linear index runs through both columns. As 8192 % 9 is 2, the second column starts at 2
    // + 0i and does not repeat the first.
    for (int i = 0; i < 2 * n; ++i) x[i] = {static_cast<double>(i % 9), static_cast<double>(i % 4)};
    coder::array<creal_T, 2> y;
    for (auto _ : state) {
        ZD::filter(b, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    // The factor 2 counts both columns, so one call adds 16384 samples.
    state.counters["Msamples/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * n / 1e6,
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(ComplexTaps)->Arg(16)->Arg(51)->Arg(160);
BENCHMARK(RealTapsDouble)->Arg(51);
