// The conditioning chain's per-part steps over one waveform's worth of parts
// (a 20 MHz PPDU of about five thousand samples), every form the processor
// runs: parts per second of the division by the peak (with the 16-bit
// samples in the same pass, as the road asks for them) and of the peak.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "baseband/tx/road/conditioning_kernels.h"

namespace {

using namespace ZD::wlan::internal;

constexpr std::size_t kParts = 9760;

std::vector<double> waveformParts()
{
    std::mt19937 rng(3);
    std::normal_distribution<double> g(0.0, 0.2);
    std::vector<double> parts(kParts);
    for (double& p : parts) p = g(rng);
    return parts;
}

void Divide(benchmark::State& state, DividePartsKernel* divide)
{
    const std::vector<double> source = waveformParts();
    std::vector<double> parts = source;
    std::vector<std::int16_t> int16(kParts);
    const double peak = 0.9321567012398459;
    for (auto _ : state) {
        std::memcpy(parts.data(), source.data(), kParts * sizeof(double));
        benchmark::DoNotOptimize(divide(parts.data(), parts.data(), static_cast<std::ptrdiff_t>(kParts), peak, int16.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kParts));
}

void Peak(benchmark::State& state, PeakSquaredKernel* peak)
{
    const std::vector<double> parts = waveformParts();
    for (auto _ : state) benchmark::DoNotOptimize(peak(parts.data(), static_cast<std::ptrdiff_t>(kParts / 2)));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kParts));
}

const bool registered = [] {
    for (const auto& k : dividePartsKernels().available()) {
        benchmark::RegisterBenchmark((std::string("Divide/") + k.name).c_str(), Divide, k.function);
    }
    for (const auto& k : peakSquaredKernels().available()) {
        benchmark::RegisterBenchmark((std::string("Peak/") + k.name).c_str(), Peak, k.function);
    }
    return true;
}();

}  // namespace
