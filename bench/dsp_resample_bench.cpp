// Resampling throughput (input Msamples/s) for cached ratios, single and double.
#include <benchmark/benchmark.h>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/dsp/resample_cached_filters.h"

namespace {

// The engine instance and the output outlive the iterations, so what the instance keeps for a
// ratio serves the later calls. No call precedes the loop: work done on the first one only is
// timed too, spread over the iterations.
template <typename Complex>
void Resample(benchmark::State& state, double ratio)
{
    ZuvevuriruZedudored inst;
    const int n = 16384;
    coder::array<Complex, 2> x;
    x.set_size(n, 1);
    // A real ramp from 0 to 1.2, repeating every 13 samples. The cast to the component's own type
    // avoids a narrowing error in the braces for single precision.
    for (int i = 0; i < n; ++i) x[i] = {static_cast<decltype(x[i].re)>((i % 13) * 0.1), 0};
    coder::array<Complex, 2> y;
    for (auto _ : state) {
        resampleWithCachedFilters(&inst, x, ratio, y);
        benchmark::DoNotOptimize(y.data());
    }
    // Input samples are counted whatever the ratio.
    state.counters["Msamples/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * n / 1e6,
                                                      benchmark::Counter::kIsRate);
}

void Single(benchmark::State& state, double ratio) { Resample<creal32_T>(state, ratio); }
void Double(benchmark::State& state, double ratio) { Resample<creal_T>(state, ratio); }

}  // namespace

BENCHMARK_CAPTURE(Single, ratio_1_2, 0.5);
BENCHMARK_CAPTURE(Single, ratio_2_1, 2.0);
BENCHMARK_CAPTURE(Single, ratio_4_5, 0.8);
BENCHMARK_CAPTURE(Single, ratio_5_4, 1.25);
BENCHMARK_CAPTURE(Single, ratio_1_20, 0.05);
BENCHMARK_CAPTURE(Double, ratio_2_1, 2.0);
BENCHMARK_CAPTURE(Double, ratio_4_5, 0.8);
