// Busy-channel decoding measured through the decoding engine: a stream of
// back-to-back PPDUs of the transmit road (16 us of idle noise before each)
// decoded by the receive road to its end, once per iteration, after decodes of
// it outside the timing until the engine's sample history is full (the
// history is allocated as the stream fills it, and the caches fill). Reported:
// input Msample/s per antenna (per thread; one decoding instance per thread),
// real-time factor, MPDUs passing their check and the milestone split per
// decoded PPDU, and heap allocations per PPDU in steady state.
//
// Include from exactly one source file of a benchmark program: it counts the
// program's allocations (counted_allocations.h).
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <complex>
#include <initializer_list>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_state_holder.h"
#include "bench/counted_allocations.h"
#include "tests/baseband/support/drawn_complex.h"

namespace busy_channel {

using cf = std::complex<float>;

constexpr int kPPDUs = 4;

// The stream, samples x antennas in column-major order.
struct Stream {
    std::vector<cf> samples;
    int antennas = 1;
    int rows() const { return static_cast<int>(samples.size()) / antennas; }
};

// kPPDUs copies of one PPDU carrying these users' MPDUs with these
// modulation parameters, each after 16 us of noise, on every transmit chain.
inline Stream stream(const BasebandTxModulationParameters& modulation,
                     const std::vector<std::vector<std::vector<std::uint8_t>>>& userMpdus)
{
    BasebandWrapper tx(0);
    std::vector<cf> ppdu;
    tx.frame2BasebandSignal(userMpdus, modulation, &ppdu, nullptr);
    Stream s;
    s.antennas = modulation.numTxAntennas;
    const std::size_t n = ppdu.size() / static_cast<std::size_t>(s.antennas);
    const std::size_t idle = 16u * modulation.cbw;
    const std::size_t rows = kPPDUs * (idle + n);
    s.samples.resize(rows * static_cast<std::size_t>(s.antennas));
    std::mt19937 rng(3);
    std::normal_distribution<float> g(0.0F, 8.0F);
    for (int a = 0; a < s.antennas; ++a) {
        cf* column = s.samples.data() + rows * static_cast<std::size_t>(a);
        for (int k = 0; k < kPPDUs; ++k) {
            cf* at = column + k * (idle + n);
            for (std::size_t i = 0; i < idle; ++i) at[i] = drawn::complexOf<float>(g, rng);
            for (std::size_t i = 0; i < n; ++i) at[idle + i] = ppdu[a * n + i] * 8000.0F + drawn::complexOf<float>(g, rng);
        }
    }
    return s;
}

// One user with one MPDU of `octets` octets.
inline Stream stream(const BasebandTxModulationParameters& modulation, int octets)
{
    return stream(modulation, {{std::vector<std::uint8_t>(static_cast<std::size_t>(octets), 0x5a)}});
}

// A reported share of a decoded PPDU: the time from one milestone slot of the
// results' timer to another.
struct Split {
    const char* counter;
    int from, to;
};

// Nanoseconds between two milestones, 0 when either is missing.
inline double span(const std::array<std::uint64_t, 20>& t, int from, int to)
{
    return t[from] != 0 && t[to] != 0 ? static_cast<double>(t[to] - t[from]) : 0.0;
}

// `b` gives the decoding options besides the bandwidth and sample rate.
inline void run(benchmark::State& state, const Stream& x, std::uint16_t cbw, std::initializer_list<Split> splits,
                BasebandRxDecodingParameters b = {})
{
    b.cbw = cbw;
    b.samplingRate = cbw * 1e6;
    b.firstSampleHardwareIndex = 0;
    RxDecodingParameters p;
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    coder::array<creal32_T, 2> none;
    none.set_size(0, x.antennas);
    std::int64_t index = 0;
    long long decoded = 0, good = 0;
    std::vector<double> sums(splits.size(), 0.0);
    long long allocationsInSteadyState = 0;
    // The stream decoded to its end from hardware index `index` on; false
    // while warming up (nothing counted).
    const auto decodeStream = [&](bool counted) {
        b.firstSampleHardwareIndex = index;
        buildRxDecodingParameters(b, p);
        block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.samples.data())), x.rows(), x.antennas);
        engine.PPDUSignal2Frame(block, &p, &r);
        for (;;) {
            if (counted && r.decodingFinished != 0) {
                ++decoded;
                const auto& t = r.timer.slots();
                std::size_t i = 0;
                for (const Split& s : splits) sums[i++] += span(t, s.from, s.to);
                for (int u = 0; u < r.mpduFailed.numel(); ++u) {
                    for (int j = 0; j < r.mpduFailed[u].f1.numel(); ++j) good += r.mpduFailed[u].f1[j] == 0 ? 1 : 0;
                }
            }
            if (r.hasSignalsRemain == 0) break;
            engine.PPDUSignal2Frame(none, &p, &r);
        }
        index += x.rows();
    };
    // Passes outside the timing until the engine's history (many thousand
    // symbols, grown as the stream fills it) is full: its stream state and
    // caches come to their steady state before the clock runs.
    const std::int64_t historyRows = RxStateHolder::historyLengthFor(static_cast<CBWEnum>(cbw), 1.0);
    do {
        decodeStream(false);
    } while (index < historyRows);
    for (auto _ : state) {
        const long long before = counted_allocations::count.load();
        decodeStream(true);
        allocationsInSteadyState += counted_allocations::count.load() - before;
    }
    const double perPPDU = decoded > 0 ? 1.0 / static_cast<double>(decoded) : 0.0;
    state.SetItemsProcessed(state.iterations() * x.rows());
    state.counters["Msample/s"] =
        benchmark::Counter(static_cast<double>(x.rows()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(x.rows()) / (cbw * 1e6),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["PPDUs/iter"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.counters["goodMPDUs/PPDU"] = static_cast<double>(good) * perPPDU;
    std::size_t i = 0;
    for (const Split& s : splits) state.counters[s.counter] = sums[i++] * perPPDU * 1e-3;
    state.counters["allocs/PPDU"] =
        state.iterations() > 0 ? static_cast<double>(allocationsInSteadyState) / (kPPDUs * state.iterations()) : 0.0;
}

}  // namespace busy_channel
