// Transmit throughput through the wrapper: waveforms per second and output
// Msample/s (samples x antennas) per core, in steady state (the first call,
// which fills the engine's caches, is made before timing). Also counted per
// waveform in steady state: heap allocations and FFT plans created.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fftw3.h>

#include <atomic>
#include <complex>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/transmit_call.h"
#include "bench/counted_allocations.h"

namespace {

std::atomic<long long> plansCreated{0};

}  // namespace

// The planner the plan caches call, counted and handed on to the library.
extern "C" fftw_plan fftw_plan_guru_dft(int rank, const fftw_iodim* dims, int howmanyRank,
                                        const fftw_iodim* howmanyDims, fftw_complex* in, fftw_complex* out,
                                        int sign, unsigned flags)
{
    using Planner = fftw_plan (*)(int, const fftw_iodim*, int, const fftw_iodim*, fftw_complex*, fftw_complex*,
                                  int, unsigned);
    static const Planner next = reinterpret_cast<Planner>(dlsym(RTLD_NEXT, "fftw_plan_guru_dft"));
    plansCreated.fetch_add(1, std::memory_order_relaxed);
    return next(rank, dims, howmanyRank, howmanyDims, in, out, sign, flags);
}

namespace {

struct Case {
    std::uint8_t format;
    std::uint8_t mcs;
    std::uint16_t cbw;
    std::uint8_t streams;
    std::uint8_t coding;
    int octets;
    std::vector<std::uint8_t> allocation = {};  // multi-user formats: one MPDU for every user
    std::size_t users = 1;
};

void Transmit(benchmark::State& state, Case c)
{
    BasebandTxModulationParameters p;
    p.frameFormat = c.format;
    p.mcs.assign(c.users, c.mcs);
    p.numSTS.assign(c.users, c.streams);
    p.numTxAntennas = c.streams;
    p.coding.assign(c.users, c.coding);
    p.allocationIndex = c.allocation;
    p.cbw = c.cbw;
    p.guardInterval = 800;
    p.samplingRate = c.cbw * 1e6;
    std::vector<std::uint8_t> mpdu(static_cast<std::size_t>(c.octets));
    for (std::size_t i = 0; i < mpdu.size(); ++i) mpdu[i] = static_cast<std::uint8_t>(i * 37 + 11);

    BasebandWrapper wrapper(0);
    std::vector<std::complex<std::int16_t>> int16;
    std::string refusal;
    const long long plansAtStart = plansCreated.load();
    std::size_t samples = wrapper.frame2BasebandSignal(mpdu, p, nullptr, &int16, &refusal).size();
    state.counters["plans first call"] = static_cast<double>(plansCreated.load() - plansAtStart);
    if (!refusal.empty()) {
        state.SkipWithError(refusal.c_str());
        return;
    }
    const long long allocationsBefore = counted_allocations::count.load();
    const long long plansBefore = plansCreated.load();
    for (auto _ : state) {
        auto wave = wrapper.frame2BasebandSignal(mpdu, p, nullptr, &int16);
        benchmark::DoNotOptimize(wave.data());
        samples = wave.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/waveform"] = static_cast<double>(counted_allocations::count.load() - allocationsBefore) / n;
    state.counters["plans created"] = static_cast<double>(plansCreated.load() - plansBefore);
    state.counters["waveforms/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["Msample/s"] = benchmark::Counter(n * static_cast<double>(samples) / 1e6, benchmark::Counter::kIsRate);
    // Air time of one waveform over the time it takes to make it.
    state.counters["x real time"] = benchmark::Counter(
        n * static_cast<double>(samples) / static_cast<double>(c.streams) / p.samplingRate, benchmark::Counter::kIsRate);
}

}  // namespace

namespace {

// The transmit road and the delivery of a 20 MHz HT MCS 7 1500-octet PPDU
// with 16-bit samples, the division by the peak made by the road in place
// and then copied ("road"), or left to the delivery, which divides into the
// outputs ("delivery", the wrapper's way): the same chain in one binary, so
// that the two can be timed side by side (with random interleaving).
void DivisionByThePeak(benchmark::State& state, bool leftToDelivery)
{
    BasebandTxModulationParameters p;
    p.frameFormat = 1;
    p.mcs = {7};
    p.numSTS = {1};
    p.coding = {0};
    p.numTxAntennas = 1;
    p.cbw = 20;
    p.guardInterval = 800;
    p.samplingRate = 20e6;
    const std::vector<std::vector<std::uint8_t>> mpdus{std::vector<std::uint8_t>(1500, 0x5a)};
    const TxUserMpdus user(mpdus);
    TxRoadCall call;
    buildTxRoadCall(std::span<const TxUserMpdus>(&user, 1), p, false, true, call);
    ZuvevuriruZedudored engine;
    std::vector<std::complex<std::int16_t>> int16;
    std::string refusal;
    auto once = [&] {
        if (leftToDelivery) {
            refusal = runTxRoadCall(&engine, call);
        } else {
            engine.Frame2PPDUSignal(call.mpdus, &call.parameters, false, call.waveform, call.waveformSingle,
                                    call.waveformInt16, nullptr);
        }
        return deliverTxRoadCall(call, nullptr, &int16, refusal);
    };
    once();
    for (auto _ : state) {
        auto wave = once();
        benchmark::DoNotOptimize(wave.data());
    }
    if (!refusal.empty()) state.SkipWithError(refusal.c_str());
}

// The returned vector of a 20 MHz HT MCS 7 1500-octet PPDU's samples as the
// delivery makes it before dividing into it, filled with a given zero (the
// library's block fill), against one made at its size alone (each sample
// zeroed by its own store): the same allocation in both.
void ReturnedVector(benchmark::State& state, bool filled)
{
    constexpr std::size_t kSamples = 4480;
    for (auto _ : state) {
        std::vector<std::complex<double>> out =
            filled ? std::vector<std::complex<double>>(kSamples, std::complex<double>{})
                   : std::vector<std::complex<double>>(kSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(ReturnedVector, filled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReturnedVector, sized, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DivisionByThePeak, road, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DivisionByThePeak, delivery, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, NonHT_54Mbps_1500, Case{0, 7, 20, 1, 0, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, HT_MCS7_20MHz_1500, Case{1, 7, 20, 1, 0, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, VHT_80MHz_MCS9_2SS_LDPC_8000, Case{2, 9, 80, 2, 1, 8000})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, HESU_80MHz_MCS11_1SS_LDPC_4000, Case{3, 11, 80, 1, 1, 4000})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, HESU_160MHz_MCS11_2SS_LDPC_8000, Case{3, 11, 160, 2, 1, 8000})
    ->Unit(benchmark::kMicrosecond);
// A 320 MHz EHT PPDU is refused (its 2x and 4x EHT-LTF are not held): 160 MHz instead.
BENCHMARK_CAPTURE(Transmit, EHTSU_160MHz_MCS13_LDPC_8000, Case{5, 13, 160, 1, 1, 8000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transmit, EHTMU_20MHz_9RUs_MCS7_LDPC_1000, Case{6, 7, 20, 1, 1, 1000, {0}, 9})
    ->Unit(benchmark::kMicrosecond);
