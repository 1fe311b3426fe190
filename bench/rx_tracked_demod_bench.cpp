// Pilot-tracked demodulation of a 20 MHz data field (52 occupied subcarriers,
// four pilots) of 100 symbols over 1 and 4 antennas; items are symbols.
#include <benchmark/benchmark.h>

#include <random>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"

namespace {

using ZD::coder::array;

void TrackedDemodulate(benchmark::State& state)
{
    const int antennas = static_cast<int>(state.range(0));
    constexpr int kSymbols = 100, kN = 64, kCp = 16;
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 1.0F);
    array<creal32_T, 2> samples;
    samples.set_size(kSymbols * (kN + kCp) + 8, antennas);
    for (creal32_T& v : samples) v = {g(rng), g(rng)};
    array<double, 1> freq, bins, pilots;
    freq.set_size(52);
    bins.set_size(52);
    for (int k = 0, tone = -26; tone <= 26; ++tone) {
        if (tone == 0) continue;
        freq[k] = tone;
        bins[k++] = tone + kN / 2 + 1;
    }
    pilots.set_size(4);
    pilots[0] = 6;
    pilots[1] = 20;
    pilots[2] = 33;
    pilots[3] = 47;
    array<creal32_T, 3> channel;
    channel.set_size(52, 1, antennas);
    for (creal32_T& v : channel) v = {g(rng), g(rng)};
    array<float, 2> reference;
    reference.set_size(4, kSymbols);
    for (float& v : reference) v = 1.0F;
    array<creal_T, 1> rotation;
    rotation.set_size(kN);
    for (creal_T& r : rotation) r = {1.0, 0.0};
    ZuvevuriruZedudored engine;
    array<creal32_T, 3> subcarriers, pilotValues;
    array<float, 1> phase, slope;
    for (auto _ : state) {
        benchmark::DoNotOptimize(demodulateWithPhaseTrackingCore(
            &engine, samples, channel, reference, kN, kCp, 52, freq, bins, pilots, antennas, kN, kSymbols, 12, kCp,
            rotation, subcarriers, pilotValues, phase, slope));
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(TrackedDemodulate)->ArgName("antennas")->Arg(1)->Arg(4);

}  // namespace
