// The data demapper on 100 symbols of 234 data subcarriers (an 80 MHz field),
// soft (max-log from the cached nearest-point tables) and hard, for every
// square order; items are demapped subcarriers. Then the max-log step alone
// in each kernel this processor runs (kernel 0 the generic one), from the
// per-axis records of the Gray labellings (axes 1) and from the nearest-point
// tables of every cell (axes 0), unscaled (the per-axis kernels dividing by 1).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "baseband/rx/demod/approx_llr_tables.h"
#include "baseband/rx/demod/constellation_demap.h"

namespace {

void Demap(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    const bool soft = state.range(1) != 0;
    constexpr int kSymbols = 234 * 100;
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 0.6F);
    std::vector<creal32_T> y(kSymbols);
    for (creal32_T& v : y) v = {g(rng), g(rng)};
    std::vector<float> out(static_cast<std::size_t>(kSymbols) * bits);
    ZD::comm::internal::qam::ApproxLlrCache cache;
    ZD::wlan::internal::demapConstellation(cache, y, bits, soft, 0.01F, out);  // builds the tables
    for (auto _ : state) {
        ZD::wlan::internal::demapConstellation(cache, y, bits, soft, 0.01F, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(Demap)
    ->ArgNames({"bits", "soft"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Args({6, 1})
    ->Args({8, 1})
    ->Args({10, 1})
    ->Args({12, 1})
    ->Args({6, 0})
    ->Args({10, 0});

void MaxLogKernel(benchmark::State& state)
{
    using namespace ZD::comm::internal::qam;
    const int bits = static_cast<int>(state.range(0));
    const bool byAxes = state.range(2) != 0;
    const auto pointKernels = approxLlrKernels().available();
    const auto axisKernels = approxLlrAxisKernels().available();
    const auto kernel = static_cast<std::size_t>(state.range(1));
    if (kernel >= (byAxes ? axisKernels.size() : pointKernels.size())) {
        state.SkipWithError("kernel not run by this processor");
        return;
    }
    state.SetLabel(byAxes ? axisKernels[kernel].name : pointKernels[kernel].name);
    constexpr int kSymbols = 234 * 100;
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 0.6F);
    std::vector<creal32_T> y(kSymbols);
    for (creal32_T& v : y) v = {g(rng), g(rng)};
    std::vector<float> out(static_cast<std::size_t>(kSymbols) * bits);
    ApproxLlrCache cache;
    const SoftDemodTables& t = softDemodTables(cache, 1 << bits, ZD::wlan::internal::symbolOrderOf(bits), true);
    if (byAxes && !t.separable) {
        state.SkipWithError("tables not separable");
        return;
    }
    for (auto _ : state) {
        if (byAxes) {
            axisKernels[kernel].function(t, y, 1.0F, out);
        } else {
            pointKernels[kernel].function(t, y, out);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(MaxLogKernel)
    ->ArgNames({"bits", "kernel", "axes"})
    ->ArgsProduct({{2, 4, 6, 8, 10, 12}, {0, 1, 2}, {0, 1}});

}  // namespace
