// Data-field recovery of whole PPDUs of the transmit road (no noise, one
// antenna per stream): Non-HT 54 Mbit/s with 1500 octets, HT MCS 7 at 20 MHz
// with 1500 octets, VHT 80 MHz MCS 9 with LDPC and 4000 octets (the default
// layered belief propagation and normalised min-sum). Items are the
// data field's samples; "air" is the seconds of air time decoded per second.
#include <benchmark/benchmark.h>

#include <random>

#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data/ht_data_recover.h"
#include "baseband/rx/data/nonht_data_recover.h"
#include "baseband/rx/data/vht_data_recover.h"
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/tx/waveform/waveform_generator.h"

namespace {

using ZD::coder::array;

array<char, 2> text(const char* s)
{
    array<char, 2> t;
    const int n = static_cast<int>(std::char_traits<char>::length(s));
    t.set_size(1, n);
    for (int i = 0; i < n; ++i) t[i] = s[i];
    return t;
}

// The receive road's options; the LDPC method is its default unless given.
trackingRecoveryConfig options(const char* ldpcMethod = "layered-bp")
{
    trackingRecoveryConfig o{};
    o.CPSamplingOffset = 0.5;
    o.EqualizerMethod = text("MMSE");
    o.LDPCDecodingMethod = text(ldpcMethod);
    o.LDPCScalingFactor = 0.75;
    o.LDPCOffset = 0.5;
    o.LDPCMaxIterations = 12;
    const char early[5] = {'e', 'a', 'r', 'l', 'y'};
    for (int i = 0; i < 5; ++i) o.LDPCTermination[static_cast<std::size_t>(i)] = early[i];
    const char soft[4] = {'s', 'o', 'f', 't'};
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = soft[i];
    return o;
}

array<double, 2> bitsOf(int n)
{
    std::mt19937 rng(3);
    array<double, 2> b;
    b.set_size(n, 1);
    for (int i = 0; i < n; ++i) b[i] = static_cast<double>(rng() & 1u);
    return b;
}

// Rows first .. end of every column, as single precision.
array<creal32_T, 2> rowsFrom(const array<creal_T, 2>& w, int first, int count)
{
    array<creal32_T, 2> out;
    out.set_size(count, w.size(1));
    for (int c = 0; c < w.size(1); ++c) {
        for (int i = 0; i < count; ++i) {
            const creal_T v = w.at(first + i, c);
            out.at(i, c) = {static_cast<float>(v.re), static_cast<float>(v.im)};
        }
    }
    return out;
}

// The PSDU must come back: a benchmark of a failing decode measures nothing.
void check(benchmark::State& state, const array<signed char, 1>& psdu, const array<double, 2>& bits)
{
    bool same = psdu.numel() == bits.numel();
    for (int i = 0; same && i < psdu.numel(); ++i) same = psdu[i] == static_cast<signed char>(bits[i]);
    if (!same) state.SkipWithError("the PSDU did not come back");
}

void report(benchmark::State& state, int samples, double sampleRate)
{
    state.SetItemsProcessed(state.iterations() * samples);
    state.counters["air"] = benchmark::Counter(static_cast<double>(state.iterations()) * samples / sampleRate,
                                               benchmark::Counter::kIsRate);
}

void NonHT54(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    array<double, 2> mcs;
    mcs.set_size(1, 1);
    mcs[0] = 7;
    cfg.set_MCS(mcs);
    cfg.set_PSDULength(1500);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(12000), cfg, 0.0, 93, w);
    const auto cbw = text("CBW20");
    array<creal32_T, 3> demod, estimate;
    array<creal32_T, 4> perSymbol;
    ZD::wlanLLTFDemodulate(&engine, rowsFrom(w, 160, 160), cbw, demod);
    wlanLLTFChannelEstimate_mod(demod, cbw, estimate, perSymbol);
    const array<creal32_T, 2> data = rowsFrom(w, 400, w.size(0) - 400);
    const trackingRecoveryConfig o = options();
    array<signed char, 1> psdu;
    array<creal32_T, 2> symbols;
    array<float, 1> phase, slope;
    float noiseVar = 0.0f;
    signed char seed = 0;
    for (auto _ : state) {
        trackingNonHTDataRecover(&engine, data, estimate, cfg, o, psdu, symbols, phase, slope, noiseVar, seed);
        benchmark::DoNotOptimize(psdu.data());
    }
    check(state, psdu, bitsOf(12000));
    report(state, data.size(0), 20e6);
}
BENCHMARK(NonHT54)->Unit(benchmark::kMicrosecond);

void HTMCS7(benchmark::State& state)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHTConfig tx;
    tx.init();
    tx.set_ChannelBandwidth(text("CBW20"));
    tx.set_NumSpaceTimeStreams(1);
    tx.set_NumTransmitAntennas(1);
    tx.set_MCS(7);
    tx.set_ChannelCoding(text("BCC"));
    tx.set_PSDULength(1500);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(12000), tx, 0.0, 93, w);
    ZD::b_wlanHTConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.ChannelBandwidth, "CBW20");
    cfg.set_NumSpaceTimeStreams(1);
    cfg.set_NumTransmitAntennas(1);
    cfg.set_MCS(7);
    cfg.GuardInterval = text("Long");
    cfg.ChannelCoding = text("BCC");
    cfg.set_PSDULength(1500);
    const array<creal32_T, 2> ltf = rowsFrom(w, 640, 80);
    array<creal32_T, 3> ltfSamples;
    ltfSamples.set_size(80, 1, 1);
    for (int i = 0; i < 80; ++i) ltfSamples[i] = ltf[i];
    array<creal32_T, 3> demod, estimate;
    array<ZD::SingleComplexCubeCell, 2> cells;
    ZD::wlanHTLTFDemodulate(&engine, ltfSamples, cfg, demod);
    wlanHTLTFChannelEstimate_mod(demod, cfg, estimate, cells);
    const array<creal32_T, 2> data = rowsFrom(w, 720, w.size(0) - 720);
    const trackingRecoveryConfig o = options();
    array<signed char, 1> psdu, seed;
    array<creal32_T, 3> symbols;
    array<float, 1> phase, slope;
    for (auto _ : state) {
        trackingHTDataRecover(&engine, data, estimate, cfg, o, psdu, symbols, seed, phase, slope);
        benchmark::DoNotOptimize(psdu.data());
    }
    check(state, psdu, bitsOf(12000));
    report(state, data.size(0), 20e6);
}
BENCHMARK(HTMCS7)->Unit(benchmark::kMicrosecond);

void VHT80MCS9LDPC(benchmark::State& state, const char* ldpcMethod)
{
    ZuvevuriruZedudored engine;
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, 1);
    codings[0].f1 = text("LDPC");
    array<double, 2> one, mcs, zero, apep;
    one.set_size(1, 1);
    one[0] = 1;
    mcs.set_size(1, 1);
    mcs[0] = 9;
    zero.set_size(1, 1);
    zero[0] = 0;
    apep.set_size(1, 1);
    apep[0] = 4000;
    ZD::wlanVHTConfig tx;
    tx.init(text("CBW80"), text("Long"), 1, 1, one, mcs, 0, codings, zero, text("Direct"));
    tx.set_APEPLength(apep);
    array<double, 2> lengths;
    tx.get_PSDULength(lengths);
    array<ZD::cell_wrap_10, 1> bits;
    bits.set_size(1);
    const array<double, 2> b = bitsOf(8 * static_cast<int>(lengths[0]));
    bits[0].f1.set_size(b.numel());
    for (int i = 0; i < b.numel(); ++i) bits[0].f1[i] = static_cast<signed char>(b[i]);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, tx, 0.0, 93, w);
    ZD::b_wlanVHTConfig cfg;
    cfg.c_init(text("CBW80"), 1, 0, false, 9, text("LDPC"), text("Long"), 4000);
    array<creal32_T, 3> demod, estimate, pilotEstimate;
    ZD::wlanVHTLTFDemodulate(&engine, rowsFrom(w, 2560, 320), cfg, demod);
    ZD::wlanVHTLTFChannelEstimate(demod, cfg.ChannelBandwidth, cfg.NumSpaceTimeStreams, estimate, pilotEstimate);
    const array<creal32_T, 2> data = rowsFrom(w, 3200, w.size(0) - 3200);
    const trackingRecoveryConfig o = options(ldpcMethod);
    array<signed char, 1> psdu, service, seed;
    array<creal32_T, 3> symbols;
    array<float, 1> phase, slope;
    for (auto _ : state) {
        trackingVHTDataRecover(&engine, data, estimate, pilotEstimate, cfg, o, psdu, service, seed, symbols, phase,
                               slope);
        benchmark::DoNotOptimize(psdu.data());
    }
    check(state, psdu, b);
    report(state, data.size(0), 80e6);
}
// The default layered belief propagation, and the normalised min-sum method
// the decoding parameters may choose instead.
BENCHMARK_CAPTURE(VHT80MCS9LDPC, layered_bp, "layered-bp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VHT80MCS9LDPC, norm_min_sum, "norm-min-sum")->Unit(benchmark::kMicrosecond);

}  // namespace
