// The points of a BCC-coded stream's symbols from its message bits alone, per
// core: the 20 MHz geometries of 64-QAM at rate 3/4 (48 points a symbol) and
// 5/6 (52 points), 1500 octets of message, every kernel the processor runs.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

#include "baseband/tx/data/bcc_symbol_points.h"

namespace {

using namespace ZD::wlan::internal;

struct Geometry {
    double rate;
    int ndbps;
    int ncbps;
};

void SymbolPoints(benchmark::State& state, Geometry g, std::size_t kernelIndex)
{
    const auto kernels = bccSymbolMapKernels().available();
    if (kernelIndex >= kernels.size()) {
        state.SkipWithError("kernel not run by this processor");
        return;
    }
    std::mt19937 rng(3);
    std::vector<int> sources(static_cast<std::size_t>(g.ncbps));
    std::iota(sources.begin(), sources.end(), 0);
    std::shuffle(sources.begin(), sources.end(), rng);
    BccSymbolPointTables tables;
    if (!prepareBccSymbolPoints(tables, g.rate, g.ndbps, g.ncbps, 6, sources)) {
        state.SkipWithError("geometry refused");
        return;
    }
    const int nsym = (16 + 8 * 1500 + 6 + g.ndbps - 1) / g.ndbps;
    std::vector<signed char> message(static_cast<std::size_t>(nsym) * g.ndbps);
    for (auto& b : message) b = static_cast<signed char>(rng() & 1U);
    std::vector<creal_T> points(static_cast<std::size_t>(nsym) * g.ncbps / 6);
    for (auto _ : state) {
        mapBccSymbols(tables, message, nsym, points, kernels[kernelIndex].function);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetLabel(kernels[kernelIndex].name);
    state.counters["Msymbol/s"] = benchmark::Counter(nsym * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(SymbolPoints, Rate34_48Points_Generic, Geometry{0.75, 216, 288}, 0);
BENCHMARK_CAPTURE(SymbolPoints, Rate34_48Points_Avx512, Geometry{0.75, 216, 288}, 1);
BENCHMARK_CAPTURE(SymbolPoints, Rate56_52Points_Generic, Geometry{5.0 / 6.0, 260, 312}, 0);
BENCHMARK_CAPTURE(SymbolPoints, Rate56_52Points_Avx512, Geometry{5.0 / 6.0, 260, 312}, 1);
