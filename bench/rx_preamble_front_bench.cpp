// Latency of the receive front end on one preamble, per bandwidth: from the
// triggered window to the L-LTF channel estimate and noise (fast packet
// detection, fine timing, coarse and fine CFO, CFO removal, L-LTF
// demodulation and estimate). The first call of an engine builds its timing
// references and plans; the figure is the warm latency.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "baseband/config/formats/config_nonht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/cfo_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/fast_copy.h"
#include "baseband/rx/frontend/frequency_shift.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/rx/frontend/packet_detect_fast.h"
#include "baseband/rx/frontend/symbol_timing.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_stf.h"

namespace {

coder::array<char, 2> text(const std::string& s)
{
    coder::array<char, 2> t;
    t.set_size(1, static_cast<int>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) t[static_cast<int>(i)] = s[i];
    return t;
}

void PreambleToChannelEstimate(benchmark::State& state)
{
    const int mhz = static_cast<int>(state.range(0));
    const int symbol = 4 * mhz;
    const int m = (symbol + 12) / 25;  // round(S / 25)
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    const auto cbw = text("CBW" + std::to_string(mhz));
    auto bandwidth = cbw;
    cfg.set_ChannelBandwidth(bandwidth);
    coder::array<creal_T, 2> stf, ltf;
    ZD::wlanLSTF(&engine, cfg, stf);
    ZD::wlanLLTF(&engine, cfg, ltf);
    // S / 2 of silence, the L-STF and the L-LTF with a 37 kHz offset, then S.
    const int rows = symbol / 2 + 4 * symbol + symbol;
    coder::array<creal32_T, 2> x;
    x.set_size(rows, 1);
    for (creal32_T& v : x) v = {0.0F, 0.0F};
    for (int i = 0; i < 4 * symbol; ++i) {
        const creal_T v = i < 2 * symbol ? stf[i] : ltf[i - 2 * symbol];
        const double phase = 2 * M_PI * 37e3 * i / (mhz * 1e6);
        x[symbol / 2 + i] = {static_cast<float>(v.re * std::cos(phase) - v.im * std::sin(phase)),
                             static_cast<float>(v.re * std::sin(phase) + v.im * std::cos(phase))};
    }
    coder::array<creal32_T, 2> window, field, corrected;
    coder::array<double, 2> offsets;
    coder::array<std::int64_t, 2> timing;
    coder::array<creal32_T, 3> demodulated, estimate;
    coder::array<creal32_T, 4> perSymbol;
    for (auto _ : state) {
        fastCopy(x, std::int64_t{1}, std::int64_t{2 * symbol}, window);
        FastPacketDetect(window, 0.9, offsets);
        const auto c = static_cast<std::int64_t>(offsets.numel() ? offsets[0] : 0) + 1;
        fastCopy(x, c + 2 * symbol - m, c + 4 * symbol + m, window);
        fastSymbolTimingEstimate(&engine, window, cbw, 1.0, timing);
        const std::int64_t start = c - m + (timing.numel() ? timing[0] : m);
        fastCopy(x, start, start + 4 * symbol - 1, field);
        auto word = cbw;
        const double coarse = ZD::wlanCoarseCFOEstimate(field, word);
        frequencyShift(field, mhz * 1e6, static_cast<float>(-coarse), corrected);
        fastCopy(corrected, std::int64_t{2 * symbol + 1}, std::int64_t{4 * symbol}, window);
        const double fine = ZD::wlanFineCFOEstimate(window, word);
        frequencyShift(window, mhz * 1e6, static_cast<float>(-fine), field);
        ZD::wlanLLTFDemodulate(&engine, field, cbw, demodulated);
        wlanLLTFChannelEstimate_mod(demodulated, cbw, estimate, perSymbol);
        benchmark::DoNotOptimize(helperNoiseEstimate(demodulated));
    }
    if (timing.numel() == 0 || demodulated.size(1) != 2) {
        state.SkipWithError("the preamble was not timed");
    }
}

}  // namespace

BENCHMARK(PreambleToChannelEstimate)->ArgName("MHz")->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);
