// Busy-channel decoding: a stream of back-to-back PPDUs of the transmit road
// (16 us of idle noise between them) decoded by the receive road, per case:
// Non-HT 54 Mbit/s with 1500 octets, HT MCS 7 at 20 MHz, VHT MCS 9 at 80 MHz
// with LDPC. Reported: input Msample/s (per thread; one decoding instance per
// thread), real-time factor, the milestone split per decoded PPDU (trigger to
// format, signalling, training and data) and heap allocations per PPDU in
// steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <complex>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using cf = std::complex<float>;

struct Case {
    std::uint8_t format, mcs;
    std::uint16_t cbw;
    int octets;
    std::uint8_t coding;
};

constexpr Case kCases[] = {{0, 7, 20, 1500, 0}, {1, 7, 20, 1500, 0}, {2, 9, 80, 4000, 1}};
constexpr int kPPDUs = 4;

std::vector<cf> busyStream(const Case& c)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = c.format;
    p.mcs = {c.mcs};
    p.numSTS = {1};
    p.coding = {c.coding};
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    std::vector<cf> ppdu;
    tx.frame2BasebandSignal(std::vector<std::uint8_t>(static_cast<std::size_t>(c.octets), 0x5a), p, &ppdu, nullptr);
    std::mt19937 rng(3);
    std::normal_distribution<float> g(0.0F, 8.0F);
    std::vector<cf> x;
    for (int k = 0; k < kPPDUs; ++k) {
        for (int i = 0; i < 16 * c.cbw; ++i) x.emplace_back(g(rng), g(rng));
        for (const cf& v : ppdu) x.push_back(v * 8000.0F + cf(g(rng), g(rng)));
    }
    return x;
}

// Nanoseconds between two milestones, 0 when either is missing.
double span(const std::array<std::uint64_t, 20>& t, int from, int to)
{
    return t[from] != 0 && t[to] != 0 ? static_cast<double>(t[to] - t[from]) : 0.0;
}

void BusyChannelDecoding(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    const std::vector<cf> x = busyStream(c);
    BasebandRxDecodingParameters b;
    b.cbw = c.cbw;
    b.samplingRate = c.cbw * 1e6;
    b.firstSampleHardwareIndex = 0;
    RxDecodingParameters p;
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    coder::array<creal32_T, 2> none;
    none.set_size(0, 1);
    std::int64_t index = 0;
    long long decoded = 0;
    double detect = 0, sig = 0, training = 0, data = 0;
    long long allocationsInSteadyState = 0;
    bool warm = false;
    for (auto _ : state) {
        b.firstSampleHardwareIndex = index;
        buildRxDecodingParameters(b, p);
        const long long before = allocations.load();
        block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
        engine.PPDUSignal2Frame(block, &p, &r);
        for (;;) {
            if (r.decodingFinished != 0) {
                ++decoded;
                const auto& t = r.timer.slots();
                detect += span(t, 0, 3);
                switch (c.format) {
                case 0:
                    sig += span(t, 3, 4);
                    data += span(t, 4, 5);
                    break;
                case 1:
                    sig += span(t, 3, 6);
                    data += span(t, 6, 7);
                    break;
                default:
                    sig += span(t, 3, 8);
                    training += span(t, 8, 9);
                    data += span(t, 9, 10);
                    break;
                }
            }
            if (r.hasSignalsRemain == 0) break;
            engine.PPDUSignal2Frame(none, &p, &r);
        }
        if (warm) allocationsInSteadyState += allocations.load() - before;
        warm = true;
        index += static_cast<std::int64_t>(x.size());
    }
    const double perPPDU = decoded > 0 ? 1.0 / static_cast<double>(decoded) : 0.0;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
    state.counters["Msample/s"] =
        benchmark::Counter(static_cast<double>(x.size()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(x.size()) / (c.cbw * 1e6),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["PPDUs/iter"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.counters["detect_us"] = detect * perPPDU * 1e-3;
    state.counters["sig_us"] = sig * perPPDU * 1e-3;
    state.counters["ltf_us"] = training * perPPDU * 1e-3;
    state.counters["data_us"] = data * perPPDU * 1e-3;
    state.counters["allocs/PPDU"] =
        state.iterations() > 1 ? static_cast<double>(allocationsInSteadyState) / (kPPDUs * (state.iterations() - 1))
                               : 0.0;
}

}  // namespace

BENCHMARK(BusyChannelDecoding)
    ->ArgName("case")
    ->DenseRange(0, 2)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
