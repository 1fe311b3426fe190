// Waveform assembly per core: whole PPDUs from the generators (fields, data,
// windowing), and the spatial mapping and windowing steps on their own.
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/waveform/spatial_map.h"
#include "baseband/tx/waveform/waveform_generator.h"
#include "baseband/tx/waveform/window_waveform.h"
#include "tests/baseband/tx/tx_test_arrays.h"

#include <benchmark/benchmark.h>

namespace {

using ZD::coder::array;
using ZD::config::makeText;

using txtest::bitsOf;
using txtest::row;

void reportSamples(benchmark::State& state, const array<creal_T, 2>& w)
{
    state.counters["Msample/s"] = benchmark::Counter(static_cast<double>(w.size(0)) * 1e-6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
    state.counters["waveforms/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void NonHT54Mbps1500Octets(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.set_MCS(row({7}));
    cfg.set_PSDULength(1500);
    const array<double, 2> b = bitsOf(12000);
    array<creal_T, 2> w;
    for (auto _ : state) ZD::wlanWaveformGenerator(&engine, b, cfg, 0.0, 93, w);
    reportSamples(state, w);
}
BENCHMARK(NonHT54Mbps1500Octets);

void HTMCS7TwentyMegahertz1500Octets(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_MCS(7);
    cfg.set_PSDULength(1500);
    const array<double, 2> b = bitsOf(12000);
    array<creal_T, 2> w;
    for (auto _ : state) ZD::wlanWaveformGenerator(&engine, b, cfg, 0.0, 93, w);
    reportSamples(state, w);
}
BENCHMARK(HTMCS7TwentyMegahertz1500Octets);

void VHTMCS9EightyMegahertzTwoStreamsLDPC8000Octets(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    ZD::wlanVHTConfig cfg;
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, 1);
    codings[0].f1 = makeText("LDPC");
    cfg.init(makeText("CBW80"), makeText("Long"), 1, 2, row({2}), row({9}), 0, codings, row({0}), makeText("Direct"));
    cfg.set_APEPLength(row({8000}));
    array<ZD::cell_wrap_10, 1> userBits;
    userBits.set_size(1);
    userBits[0].f1.set_size(64000);
    for (int i = 0; i < 64000; ++i) userBits[0].f1[i] = static_cast<signed char>(i % 3 == 0);
    array<creal_T, 2> w;
    for (auto _ : state) ZD::wlanWaveformGenerator(&engine, userBits, cfg, 0.0, 93, w);
    reportSamples(state, w);
}
BENCHMARK(VHTMCS9EightyMegahertzTwoStreamsLDPC8000Octets);

// A 2-stream data field of 80 MHz (256 subcarriers, 100 symbols) onto 4 antennas.
void SpatialMapHadamardInPlace(benchmark::State& state)
{
    array<creal_T, 3> field;
    field.set_size(256, 100, 2);
    for (int i = 0; i < field.numel(); ++i) field[i] = {0.5, -0.25};
    const array<char, 2> type = makeText("Hadamard");
    const array<creal_T, 3> none;
    array<creal_T, 3> work;
    for (auto _ : state) {
        work = field;
        ZD::wlan::internal::b_spatialMap(work, type, 4, none);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * 256 * 100);
}
BENCHMARK(SpatialMapHadamardInPlace);

void WindowNonHTPacket(benchmark::State& state)
{
    const int symbols = 60;
    array<creal_T, 2> w;
    w.set_size(400 + 80 * symbols, 1);
    for (int i = 0; i < w.numel(); ++i) w[i] = {0.1 * (i % 7), -0.1 * (i % 5)};
    array<double, 2> lengths, prefixes;
    array<double, 2> appended = row({0});
    for (auto _ : state) {
        lengths.set_size(1, 3 + symbols);
        prefixes.set_size(1, 3 + symbols);
        lengths[0] = 160; lengths[1] = 160; prefixes[0] = 0; prefixes[1] = 32;
        for (int i = 2; i < 3 + symbols; ++i) { lengths[i] = 80; prefixes[i] = 16; }
        ZD::wlan::internal::windowWaveform(w, lengths, prefixes, appended, 2.0, 0.0);
    }
    state.SetItemsProcessed(state.iterations() * w.size(0));
}
BENCHMARK(WindowNonHTPacket);

}  // namespace
