// Transforms per second of the cached-plan FFTs, single and double precision,
// and our forward transform and scaled inverse of one vector beside FFTW
// executing the same plan (same layout, same planner flags) directly on its
// own buffers: the difference is the cost of our call.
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

// An n x 1 x 1 column of the test signal.
template <typename Complex>
coder::array<Complex, 3> signalColumn(int n)
{
    coder::array<Complex, 3> x;
    x.set_size(n, 1, 1);
    fillSignal(x);
    return x;
}

// FFTW's own input (the test signal) and output of n points, and the layout
// records of a plan for one transform between them.
template <typename Complex>
struct DirectBuffers {
    coder::array<Complex, 1> in;
    coder::array<Complex, 1> out;
    fftw_iodim dims;
    fftw_iodim batch;

    explicit DirectBuffers(int n) : dims{n, 1, 1}, batch{1, n, n}
    {
        in.set_size(n);
        fillSignal(in);
        out.set_size(n);
    }
};

// Ours and FFTW's in alternating runs of 32 calls, so that both see the same
// machine: the counter "speed" is FFTW's time over ours (1 = as fast).
template <typename Ours, typename Theirs>
void alternate(benchmark::State& state, Ours ours, Theirs theirs)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kRun = 32;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRun; ++i) ours();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRun; ++i) theirs();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    const double calls = static_cast<double>(state.iterations()) * kRun;
    state.counters["ours_ns"] = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
    state.counters["fftw_ns"] = std::chrono::duration<double, std::nano>(theirsTime).count() / calls;
    state.counters["speed"] = std::chrono::duration<double>(theirsTime).count() /
                              std::chrono::duration<double>(oursTime).count();
}

// Our forward transform of one vector beside FFTW's plan for it.
template <typename Complex, int N, typename Plan, typename PlanFn, typename ExecFn,
          typename DestroyFn>
void sideBySide(benchmark::State& state, PlanFn plan, ExecFn execute, DestroyFn destroy)
{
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
    DirectBuffers<Complex> direct(n);
    Plan p = plan(direct.in.data(), direct.out.data(), &direct.dims, &direct.batch, FFTW_FORWARD);
    alternate(
        state,
        [&] {
            ZD::fft(&inst, x, n, y);
            benchmark::DoNotOptimize(y.data());
        },
        [&] {
            execute(p);
            benchmark::DoNotOptimize(direct.out.data());
        });
    destroy(p);
}

fftwf_plan planSingle(creal32_T* in, creal32_T* out, fftw_iodim* dims, fftw_iodim* batch, int sign)
{
    return fftwf_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftwf_complex*>(in),
                               reinterpret_cast<fftwf_complex*>(out), sign, kPlannerFlags);
}

fftw_plan planDouble(creal_T* in, creal_T* out, fftw_iodim* dims, fftw_iodim* batch, int sign)
{
    return fftw_plan_guru_dft(1, dims, 1, batch, reinterpret_cast<fftw_complex*>(in),
                              reinterpret_cast<fftw_complex*>(out), sign, kPlannerFlags);
}

void SideBySideSingle(benchmark::State& state)
{
    sideBySide<creal32_T, 1, fftwf_plan>(state, planSingle, fftwf_execute, fftwf_destroy_plan);
}

void SideBySideDouble(benchmark::State& state)
{
    sideBySide<creal_T, 2, fftw_plan>(state, planDouble, fftw_execute, fftw_destroy_plan);
}

// The usual scaling of FFTW's backward output, a product with 1/n. Out of
// line and on a cache line of its own, so that its loop lies alike in every
// build: where it fell across a line as other code grew, it took up to 1.7
// times as long.
[[gnu::noinline, gnu::aligned(64)]] void scaleEach(creal_T* out, int n, double scale)
{
    for (int i = 0; i < n; ++i) {
        out[i].re *= scale;
        out[i].im *= scale;
    }
}

// Our scaled inverse of an n x 1 x 1 column beside FFTW's backward plan for
// it followed by the usual scaling loop.
void SideBySideInverseDouble(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    const coder::array<creal_T, 3> x = signalColumn<creal_T>(n);
    coder::array<creal_T, 3> y;
    DirectBuffers<creal_T> direct(n);
    fftw_plan p =
        planDouble(direct.in.data(), direct.out.data(), &direct.dims, &direct.batch, FFTW_BACKWARD);
    const double scale = 1.0 / n;
    alternate(
        state,
        [&] {
            ZD::b_ifft(&inst, x, y);
            benchmark::DoNotOptimize(y.data());
        },
        [&] {
            fftw_execute(p);
            scaleEach(direct.out.data(), n, scale);
            benchmark::DoNotOptimize(direct.out.data());
        });
    fftw_destroy_plan(p);
}

// Our forward transform of n x 1 x 1 columns, and our scaled inverse.
void ForwardSingle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ZuvevuriruZedudored inst;
    const coder::array<creal32_T, 3> x = signalColumn<creal32_T>(n);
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
    const coder::array<creal_T, 3> x = signalColumn<creal_T>(n);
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
// Up to the lengths of the delays by fractions of a sample (a power of two at
// or above the waveform's length).
BENCHMARK(SideBySideInverseDouble)->RangeMultiplier(2)->Range(64, 65536);
BENCHMARK(ForwardSingle)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(InverseDouble)->RangeMultiplier(2)->Range(64, 4096);
