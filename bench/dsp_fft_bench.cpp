// Transforms per second of the cached-plan FFTs, single and double precision,
// each beside FFTW executing the same plan (same layout, same planner flags)
// directly on its own buffers: the difference is the cost of our call.
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::internal::fft::fftw::kPlannerFlags;

template <typename Array>
void fillSignal(Array& x)
{
    for (int i = 0; i < x.numel(); ++i) {
        x[i] = {static_cast<decltype(x[i].re)>(i % 7), static_cast<decltype(x[i].re)>(i % 5)};
    }
}

void countTransforms(benchmark::State& state)
{
    state.counters["transforms/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

// Our forward transform of one vector of n points.
void ForwardSingle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal32_T, 1> x;
    x.set_size(n);
    fillSignal(x);
    coder::array<creal32_T, 1> y;
    for (auto _ : state) {
        ZD::fft(&inst, x, n, y);
        benchmark::DoNotOptimize(y.data());
    }
    countTransforms(state);
}

// Our forward transform of one column of n points.
void ForwardDouble(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal_T, 2> x;
    x.set_size(n, 1);
    fillSignal(x);
    coder::array<creal_T, 2> y;
    for (auto _ : state) {
        ZD::fft(&inst, x, n, y);
        benchmark::DoNotOptimize(y.data());
    }
    countTransforms(state);
}

// FFTW's plan for the same transforms: rank 1, one batch record {1, n, n}.
template <typename Plan, typename Complex, typename PlanFn, typename ExecFn, typename DestroyFn>
void direct(benchmark::State& state, PlanFn plan, ExecFn execute, DestroyFn destroy)
{
    const int n = static_cast<int>(state.range(0));
    coder::array<Complex, 1> x;
    x.set_size(n);
    fillSignal(x);
    coder::array<Complex, 1> y;
    y.set_size(n);
    fftw_iodim dims{n, 1, 1};
    fftw_iodim batch{1, n, n};
    Plan p = plan(x.data(), y.data(), &dims, &batch);
    for (auto _ : state) {
        execute(p);
        benchmark::DoNotOptimize(y.data());
    }
    destroy(p);
    countTransforms(state);
}

void FftwForwardSingle(benchmark::State& state)
{
    direct<fftwf_plan, creal32_T>(
        state,
        [](creal32_T* in, creal32_T* out, fftw_iodim* dims, fftw_iodim* batch) {
            return fftwf_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftwf_complex*>(in),
                                       reinterpret_cast<fftwf_complex*>(out), FFTW_FORWARD,
                                       kPlannerFlags);
        },
        fftwf_execute, fftwf_destroy_plan);
}

void FftwForwardDouble(benchmark::State& state)
{
    direct<fftw_plan, creal_T>(
        state,
        [](creal_T* in, creal_T* out, fftw_iodim* dims, fftw_iodim* batch) {
            return fftw_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftw_complex*>(in),
                                      reinterpret_cast<fftw_complex*>(out), FFTW_FORWARD,
                                      kPlannerFlags);
        },
        fftw_execute, fftw_destroy_plan);
}

// Our forward transform of n x 1 x 1 columns, and our scaled inverse.
void ForwardSingleColumns(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal32_T, 3> x;
    x.set_size(n, 1, 1);
    fillSignal(x);
    coder::array<creal32_T, 3> y;
    for (auto _ : state) {
        ZD::fft(&inst, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    countTransforms(state);
}

void InverseDouble(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<creal_T, 3> x;
    x.set_size(n, 1, 1);
    fillSignal(x);
    coder::array<creal_T, 3> y;
    for (auto _ : state) {
        ZD::b_ifft(&inst, x, y);
        benchmark::DoNotOptimize(y.data());
    }
    countTransforms(state);
}

}  // namespace

BENCHMARK(ForwardSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(FftwForwardSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(ForwardDouble)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(FftwForwardDouble)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(ForwardSingleColumns)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(InverseDouble)->RangeMultiplier(2)->Range(64, 4096);
