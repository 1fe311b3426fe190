// Blocked sums on receiver-sized shapes.
#include "baseband/numeric/sums.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using ZD::coder::array;

template <typename T, int N>
void fill(array<T, N>& a)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
    for (T& v : a) {
        if constexpr (std::is_same_v<T, creal32_T>) {
            v = {dist(rng), dist(rng)};
        } else {
            v = static_cast<T>(dist(rng));
        }
    }
}

// 996 subcarriers x 1 x 8 symbols, summed over the subcarriers.
void BM_SumSubcarriers996x1x8(benchmark::State& state)
{
    array<float, 3> x;
    x.set_size(996, 1, 8);
    fill(x);
    array<float, 3> y;
    for (auto _ : state) {
        ZD::sum(x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * x.numel());
}
BENCHMARK(BM_SumSubcarriers996x1x8);

// 484 tones x 40 symbols x 1 x 4 antennas, summed over the symbols.
void BM_SumSymbols484x40x1x4(benchmark::State& state)
{
    array<float, 4> x;
    x.set_size(484, 40, 1, 4);
    fill(x);
    array<float, 4> y;
    for (auto _ : state) {
        ZD::sum(x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * x.numel());
}
BENCHMARK(BM_SumSymbols484x40x1x4);

void BM_ComplexSumSymbols484x40x1x4(benchmark::State& state)
{
    array<creal32_T, 4> x;
    x.set_size(484, 40, 1, 4);
    fill(x);
    array<creal32_T, 4> y;
    for (auto _ : state) {
        ZD::b_sum(x, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * x.numel());
}
BENCHMARK(BM_ComplexSumSymbols484x40x1x4);

// A long vector crossing many 1024-element blocks.
void BM_SumRow(benchmark::State& state)
{
    array<float, 2> x;
    x.set_size(1, static_cast<int>(state.range(0)));
    fill(x);
    for (auto _ : state) benchmark::DoNotOptimize(ZD::sum(x));
    state.SetItemsProcessed(state.iterations() * x.numel());
}
BENCHMARK(BM_SumRow)->Arg(1026)->Arg(16384)->Arg(262144);

}  // namespace
