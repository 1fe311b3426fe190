// The transmit road per core without the wrapper around it: the cases of the
// wrapper's transmit benchmark sent straight through Frame2PPDUSignal as the
// wrapper sends them (double waveform and int16 output, no configurations
// handed back), in output Msample/s (samples x antennas), with the heap
// allocations per PPDU in steady state (0 is the aim).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "baseband/tx/road/tx_road_state.h"
#include "bench/counted_allocations.h"

namespace {

using ZD::coder::array;

struct RoadCase {
    std::uint8_t format;
    double mcs;
    CBWEnum cbw;
    int streams;
    CodingSchemeEnum coding;
    int octets;
    std::initializer_list<double> allocation = {};
    int users = 1;
};

void Road(benchmark::State& state, RoadCase c)
{
    TxParameters p;
    p.frameFormat = c.format;
    p.cbw = c.cbw;
    p.numTxAntennas = c.streams;
    p.mcs.set_size(1, c.users);
    p.numSTS.set_size(1, c.users);
    p.coding.set_size(1, c.users);
    for (int u = 0; u < c.users; ++u) {
        p.mcs[u] = c.mcs;
        p.numSTS[u] = c.streams;
        p.coding[u] = c.coding;
    }
    p.allocationIndex.set_size(1, static_cast<int>(c.allocation.size()));
    int i = 0;
    for (double a : c.allocation) p.allocationIndex[i++] = a;
    p.samplingRate = static_cast<double>(static_cast<int>(c.cbw)) * 1e6;
    p.scramblerSeed = 93;
    p.int16OutputRequested = true;
    array<ZD::cell_wrap_2, 1> mpdus;
    mpdus.set_size(1);
    mpdus[0].f1.set_size(1, 1);
    mpdus[0].f1[0].f1.set_size(c.octets);
    for (int k = 0; k < c.octets; ++k) mpdus[0].f1[0].f1[k] = static_cast<unsigned char>(k * 37 + 11);

    ZuvevuriruZedudored engine;
    array<creal_T, 2> waveform;
    array<creal32_T, 2> single;
    array<cint16_T, 2> int16;
    engine.Frame2PPDUSignal(mpdus, &p, false, waveform, single, int16, nullptr);
    if (!lastTransmitRefusal(&engine).empty()) {
        state.SkipWithError(lastTransmitRefusal(&engine).c_str());
        return;
    }
    const long long allocationsBefore = counted_allocations::count.load();
    for (auto _ : state) {
        engine.Frame2PPDUSignal(mpdus, &p, false, waveform, single, int16, nullptr);
        benchmark::DoNotOptimize(int16.data());
    }
    state.counters["allocs/PPDU"] = static_cast<double>(counted_allocations::count.load() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
    state.counters["Msample/s"] = benchmark::Counter(static_cast<double>(waveform.numel()) * 1e-6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

constexpr auto BCC = CodingSchemeEnum::BCC;
constexpr auto LDPC = CodingSchemeEnum::LDPC;

}  // namespace

BENCHMARK_CAPTURE(Road, NonHT_54Mbps_1500, RoadCase{0, 7, CBWEnum::CBW20, 1, BCC, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, HT_MCS7_20MHz_1500, RoadCase{1, 7, CBWEnum::CBW20, 1, BCC, 1500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, VHT_80MHz_MCS9_2SS_LDPC_8000, RoadCase{2, 9, CBWEnum::CBW80, 2, LDPC, 8000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, HESU_80MHz_MCS11_1SS_LDPC_4000, RoadCase{3, 11, CBWEnum::CBW80, 1, LDPC, 4000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, HESU_160MHz_MCS11_2SS_LDPC_8000, RoadCase{3, 11, CBWEnum::CBW160, 2, LDPC, 8000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, EHTSU_160MHz_MCS13_LDPC_8000, RoadCase{5, 13, CBWEnum::CBW160, 1, LDPC, 8000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Road, EHTMU_20MHz_9RUs_MCS7_LDPC_1000, RoadCase{6, 7, CBWEnum::CBW20, 1, LDPC, 1000, {0}, 9})
    ->Unit(benchmark::kMicrosecond);
