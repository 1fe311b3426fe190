// Transforms per second of the cached-plan FFTs, single and double precision,
// and our forward transform of one vector beside FFTW executing the same plan
// (same layout, same planner flags) directly on its own buffers: the
// difference is the cost of our call.
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <chrono>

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

// Ours and FFTW's in alternating runs of 32 calls, so that both see the same
// machine: the counter "speed" is FFTW's time over ours (1 = as fast).
template <typename Complex, int N, typename Plan, typename PlanFn, typename ExecFn,
          typename DestroyFn>
void sideBySide(benchmark::State& state, PlanFn plan, ExecFn execute, DestroyFn destroy)
{
    using Clock = std::chrono::steady_clock;
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    coder::array<Complex, N> x;
    coder::array<Complex, N> y;
    if constexpr (N == 1) {
        x.set_size(n);
    } else {
        x.set_size(n, 1);
    }
    fillSignal(x);
    coder::array<Complex, 1> dx;
    dx.set_size(n);
    fillSignal(dx);
    coder::array<Complex, 1> dy;
    dy.set_size(n);
    fftw_iodim dims{n, 1, 1};
    fftw_iodim batch{1, n, n};
    Plan p = plan(dx.data(), dy.data(), &dims, &batch);
    constexpr int kRun = 32;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRun; ++i) {
            ZD::fft(&inst, x, n, y);
            benchmark::DoNotOptimize(y.data());
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kRun; ++i) {
            execute(p);
            benchmark::DoNotOptimize(dy.data());
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    destroy(p);
    const double calls = static_cast<double>(state.iterations()) * kRun;
    state.counters["ours_ns"] = std::chrono::duration<double, std::nano>(ours).count() / calls;
    state.counters["fftw_ns"] = std::chrono::duration<double, std::nano>(theirs).count() / calls;
    state.counters["speed"] = std::chrono::duration<double>(theirs).count() /
                              std::chrono::duration<double>(ours).count();
}

fftwf_plan planSingle(creal32_T* in, creal32_T* out, fftw_iodim* dims, fftw_iodim* batch)
{
    return fftwf_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftwf_complex*>(in),
                               reinterpret_cast<fftwf_complex*>(out), FFTW_FORWARD, kPlannerFlags);
}

fftw_plan planDouble(creal_T* in, creal_T* out, fftw_iodim* dims, fftw_iodim* batch)
{
    return fftw_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftw_complex*>(in),
                              reinterpret_cast<fftw_complex*>(out), FFTW_FORWARD, kPlannerFlags);
}

void SideBySideSingle(benchmark::State& state)
{
    sideBySide<creal32_T, 1, fftwf_plan>(state, planSingle, fftwf_execute, fftwf_destroy_plan);
}

void SideBySideDouble(benchmark::State& state)
{
    sideBySide<creal_T, 2, fftw_plan>(state, planDouble, fftw_execute, fftw_destroy_plan);
}

// Our forward transform of n x 1 x 1 columns, and our scaled inverse.
void ForwardSingle(benchmark::State& state)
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

BENCHMARK(SideBySideSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(SideBySideDouble)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(ForwardSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(InverseDouble)->RangeMultiplier(2)->Range(64, 4096);
