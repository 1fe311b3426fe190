// The equaliser core on an 80 MHz data field (234 subcarriers, 16 symbols,
// common channel): one stream combined over 1 and 4 antennas, and the MMSE
// inverse for 2 x 2 and 4 x 4 streams by antennas.
#include <benchmark/benchmark.h>

#include <random>

#include "baseband/rx/equalise/equalize_core.h"

namespace {

coder::array<creal32_T, 3> randomCube(int a, int b, int c, std::mt19937& rng)
{
    std::normal_distribution<float> g(0.0f, 1.0f);
    coder::array<creal32_T, 3> x;
    x.set_size(a, b, c);
    for (creal32_T& v : x) v = {g(rng), g(rng)};
    return x;
}

void Equalise(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int antennas = static_cast<int>(state.range(1));
    constexpr int kTones = 234, kSymbols = 16;
    std::mt19937 rng(1);
    const auto rx = randomCube(kTones, kSymbols, antennas, rng);
    const auto h = randomCube(kTones, streams, antennas, rng);
    coder::array<creal32_T, 3> eq;
    coder::array<float, 2> csi;
    for (auto _ : state) {
        ZD::comm::internal::ofdm::equalizeCore3D(rx, h, 0.01f, eq, csi);
        benchmark::DoNotOptimize(eq.data());
    }
    state.SetItemsProcessed(state.iterations() * kTones * kSymbols);
}
BENCHMARK(Equalise)->ArgNames({"streams", "antennas"})->Args({1, 1})->Args({1, 4})->Args({2, 2})->Args({4, 4});

}  // namespace
