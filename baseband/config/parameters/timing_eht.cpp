#include "baseband/config/parameters/timing_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>

namespace ZD::wlan::internal {

void ehtTimingRelatedConstants(double guardInterval, double ltfType, EhtTimingParameters& out)
{
    out.GuardIntervalPreEHT = 800.0;
    out.GuardIntervalLLTF = 1600.0;
    const double g = guardInterval == 0.8 ? 800.0 : (guardInterval == 1.6 ? 1600.0 : 3200.0);
    out.GuardIntervalData = g;
    out.GuardIntervalEHTLTF = g;
    out.SymbolDuration = 12800.0 + g;
    out.DurationLSTF = 8000.0;
    out.DurationLLTF = 8000.0;
    out.DurationLSIG = 4000.0;
    out.DurationRLSIG = 4000.0;
    out.DurationUSIG = 8000.0;
    out.DurationEHTSIGSymbol = 4000.0;
    out.DurationEHTSTF = 4000.0;
    const double t = std::trunc(ltfType);
    out.DurationEHTLTFSymbol = g + (t == 1.0 ? 3200.0 : (t == 2.0 ? 6400.0 : 12800.0));
    out.DurationPacketExtension = 0.0;
}

double ehtPacketExtension(double nominalPacketPadding, double preFECPaddingFactor)
{
    constexpr double kExtension[4][4] = {{0, 0, 0, 0},
                                         {0, 0, 4000, 8000},
                                         {4000, 8000, 12000, 16000},
                                         {8000, 12000, 16000, 20000}};
    const double padding = std::trunc(nominalPacketPadding);
    const int row = padding == 0.0 ? 0 : (padding == 8.0 ? 1 : (padding == 16.0 ? 2 : 3));
    const double a = std::trunc(preFECPaddingFactor);
    if (!(a >= 1.0 && a <= 4.0)) return 0.0;
    return kExtension[row][static_cast<int>(a) - 1];
}

void ehtTimingRelatedConstants(const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType,
                               double preFECPaddingFactor, const coder::array<double, 1>& nominalPacketPadding,
                               double numDataSymbols, EhtTimingParameters& out)
{
    ehtTimingRelatedConstants(guardInterval, ltfType, out);
    if (numDataSymbols != 0.0) {
        double largest = 0.0;
        for (int u = 0; u < nominalPacketPadding.numel(); ++u) {
            const double pe = ehtPacketExtension(nominalPacketPadding[u], preFECPaddingFactor);
            if (u == 0 || pe > largest) largest = pe;
        }
        out.DurationPacketExtension = largest;
    } else {
        out.DurationPacketExtension = cbwStr2Num(bandwidth) == 320.0 ? 8000.0 : 4000.0;
    }
}

namespace {

// How many times `for (double k = 0; k < count; ++k)` runs.
int repeats(double count)
{
    int n = 0;
    for (double k = 0; k < count; ++k) ++n;
    return n;
}

}  // namespace

double ehtPacketSamplesPerSymbol(const EHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing)
{
    EhtConfigWork work;
    return ehtPacketSamplesPerSymbol(cfg, samples, cyclicPrefix, packetExtension, timing, work);
}

double ehtPacketSamplesPerSymbol(const EHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing, EhtConfigWork& work)
{
    const double f = cbwStr2Num(cfg.ChannelBandwidth) * 0.001;
    const EHTDataSymbols data = ehtDataSymbols(cfg, nullptr);
    ehtTimingRelatedConstants(cfg.ChannelBandwidth, cfg.GuardInterval, cfg.EHTLTFType, data.paddingFactor,
                              work.nominalPadding(cfg), data.numSymbols, timing);

    ehtSIGCodingInfoLocal(cfg, work.sig, work.sigUserLists, work.sigWork);
    const double numSIG = std::trunc(work.sig.NumEHTSIGSymbols);
    const double numLTF = std::trunc(numDataLTFSymbols(std::trunc(cfg.maxSpaceTimeStreamsPerRU())) +
                                     cfg.NumExtraLTFSymbols);
    const double numData = data.numSymbols > 0.0 ? std::trunc(data.numSymbols) : 0.0;

    // Durations and cyclic prefixes (ns) of every field and symbol in order,
    // then scaled to samples.
    const int n = 7 + repeats(numSIG) + repeats(numLTF) + repeats(numData);
    samples.set_size(1, n);
    cyclicPrefix.set_size(1, n);
    packetExtension.set_size(1, n);
    int k = 0;
    const auto put = [&](int count, double duration, double prefix) {
        for (int i = 0; i < count; ++i, ++k) {
            samples[k] = duration;
            cyclicPrefix[k] = prefix;
        }
    };
    put(1, timing.DurationLSTF, 0.0);
    put(1, timing.DurationLLTF, timing.GuardIntervalLLTF);
    put(1, timing.DurationLSIG, timing.GuardIntervalPreEHT);
    put(1, timing.DurationRLSIG, timing.GuardIntervalPreEHT);
    put(2 + repeats(numSIG), 4000.0, timing.GuardIntervalPreEHT);
    put(1, timing.DurationEHTSTF, 0.0);
    put(repeats(numLTF), timing.DurationEHTLTFSymbol, timing.GuardIntervalEHTLTF);
    put(repeats(numData), timing.SymbolDuration, timing.GuardIntervalData);
    samples[n - 1] += timing.DurationPacketExtension;

    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        samples[i] = f * samples[i];
        cyclicPrefix[i] = f * cyclicPrefix[i];
        packetExtension[i] = 0.0;
        total += samples[i];
    }
    packetExtension[n - 1] = f * timing.DurationPacketExtension;
    return total;
}

double ehtPacketSamplesPerSymbol(const c_wlanEHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing)
{
    return ehtPacketSamplesPerSymbol(static_cast<const EHTMUConfig&>(cfg), samples, cyclicPrefix, packetExtension,
                                     timing);
}

double ehtPacketSamplesPerSymbol(const d_wlanEHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing)
{
    return ehtPacketSamplesPerSymbol(static_cast<const EHTMUConfig&>(cfg), samples, cyclicPrefix, packetExtension,
                                     timing);
}

}  // namespace ZD::wlan::internal
