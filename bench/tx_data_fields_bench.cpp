// The data fields on their own, per core: Non-HT 54 Mbit/s, HT MCS 7 and VHT
// 80 MHz MCS 9 with two streams and LDPC, on a warm context (FFT plans and
// buffers from the call before), and the grid fill and the OFDM modulator alone.
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/ht_data.h"
#include "baseband/tx/data/nonht_data.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/vht_data.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// The data grid of a 20 MHz HT MCS 7 field of 1500 octets (47 symbols of
// 52 data points and 4 pilots in 64 rows, unit rotations), filled without
// and with a row phase (the one-stream road passes its cyclic shift's, all
// of them 1 for the first stream), 64-QAM points: the grid fill on its own.
void FillDataGrid20MHz47Symbols(benchmark::State& state)
{
    const int nsym = 47;
    const int nsd = 52;
    const int rows = 64;
    array<creal_T, 3> points;
    points.set_size(nsd, nsym, 1);
    for (int i = 0; i < points.numel(); ++i) points[i] = {(i % 8) * 2.0 - 7.0, ((i / 8) % 8) * 2.0 - 7.0};
    array<int, 1> dataRows;
    array<int, 1> pilotRows;
    dataRows.set_size(nsd);
    pilotRows.set_size(4);
    const int pilots[4] = {11, 25, 39, 53};
    for (int r = 4, d = 0; d < nsd; ++r) {
        if (r != 32 && r != 11 && r != 25 && r != 39 && r != 53) dataRows[d++] = r;
    }
    for (int p = 0; p < 4; ++p) pilotRows[p] = pilots[p];
    array<creal_T, 1> rotation;
    rotation.set_size(rows);
    for (int r = 0; r < rows; ++r) rotation[r] = {1.0, 0.0};
    std::vector<double> pilotValues(static_cast<std::size_t>(nsym) * 4, 1.0);
    std::vector<creal_T> phase(rows, creal_T{1.0, 0.0});
    array<creal_T, 3> grid;
    for (auto _ : state) {
        ZD::wlan::internal::fillDataGrid(points, pilotValues.data(), dataRows, pilotRows, rotation, rows, grid,
                                         state.range(0) != 0 ? phase.data() : nullptr, true);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(FillDataGrid20MHz47Symbols)->ArgName("phased")->Arg(0)->Arg(1);

}  // namespace
