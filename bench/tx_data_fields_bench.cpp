// The data fields on their own, per core: Non-HT 54 Mbit/s, HT MCS 7 and VHT
// 80 MHz MCS 9 with two streams and LDPC, on a warm context (FFT plans and
// buffers from the call before), and the OFDM modulator alone.
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/ht_data.h"
#include "baseband/tx/data/nonht_data.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/vht_data.h"

#include <benchmark/benchmark.h>

namespace {

using ZD::coder::array;

array<signed char, 1> bits(int n)
{
    array<signed char, 1> b;
    b.set_size(n);
    for (int i = 0; i < n; ++i) b[i] = static_cast<signed char>((i * 7 + i / 3) % 2);
    return b;
}

void reportSamples(benchmark::State& state, const array<creal_T, 2>& y)
{
    state.counters["Msample/s"] = benchmark::Counter(static_cast<double>(y.size(0)) * 1e-6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.counters["fields/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

struct Context {
    ZuvevuriruZedudored engine;
    ZD::wlan::internal::DataFieldScratch scratch;
    ZD::wlan::internal::DataFieldContext ctx = ZD::wlan::internal::dataFieldContext(&engine, scratch);
};

void NonHTData54Mbps1500Octets(benchmark::State& state)
{
    Context c;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.MCS = 7;
    cfg.PSDULength = 1500;
    const array<signed char, 1> psdu = bits(12000);
    array<creal_T, 2> y;
    for (auto _ : state) ZD::wlanNonHTData(c.ctx, psdu, cfg, 93, y);
    reportSamples(state, y);
}
BENCHMARK(NonHTData54Mbps1500Octets);

void HTDataMCS7TwentyMegahertz1500Octets(benchmark::State& state)
{
    Context c;
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.MCS = 7;
    cfg.PSDULength = 1500;
    const array<signed char, 1> psdu = bits(12000);
    array<creal_T, 2> y;
    for (auto _ : state) ZD::wlanHTData(c.ctx, psdu, cfg, 93, y);
    reportSamples(state, y);
}
BENCHMARK(HTDataMCS7TwentyMegahertz1500Octets);

void VHTDataEightyMegahertzMCS9TwoStreamsLDPC8000Octets(benchmark::State& state)
{
    Context c;
    ZD::wlanVHTConfig cfg;
    cfg.init();
    cfg.MCS[0] = 9;
    cfg.NumSpaceTimeStreams[0] = 2;
    cfg.NumTransmitAntennas = 2;
    cfg.APEPLength[0] = 8000;
    array<double, 2> lengths;
    cfg.get_PSDULength(lengths);
    array<ZD::cell_wrap_10, 2> psdus;
    psdus.set_size(1, 1);
    psdus[0].f1 = bits(static_cast<int>(8 * lengths[0]));
    array<double, 2> seed;
    seed.set_size(1, 1);
    seed[0] = 93;
    array<creal_T, 2> y;
    for (auto _ : state) ZD::wlanVHTData(c.ctx, psdus, cfg, seed, y);
    reportSamples(state, y);
}
BENCHMARK(VHTDataEightyMegahertzMCS9TwoStreamsLDPC8000Octets);

void OfdmModulate64x60(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 3> grid;
    grid.set_size(64, 60, 1);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = creal_T{static_cast<double>(i % 5), 1.0};
    array<creal_T, 2> y;
    for (auto _ : state) ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, 16, y);
    reportSamples(state, y);
}
BENCHMARK(OfdmModulate64x60);

}  // namespace
