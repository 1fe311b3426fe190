#include "baseband/config/parameters/timing_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <vector>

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

double ehtPacketSamplesPerSymbol(const EHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing)
{
    const double f = cbwStr2Num(cfg.ChannelBandwidth) * 0.001;
    const EHTDataSymbols data = ehtDataSymbols(cfg, nullptr);
    coder::array<double, 1> padding;
    padding.set_size(cfg.User.numel());
    for (int u = 0; u < cfg.User.numel(); ++u) padding[u] = cfg.User[u].NominalPacketPadding;
    ehtTimingRelatedConstants(cfg.ChannelBandwidth, cfg.GuardInterval, cfg.EHTLTFType, data.paddingFactor, padding,
                              data.numSymbols, timing);

    EhtSigCodingInfo sig;
    coder::array<cell_wrap_7, 2> lists;
    ehtSIGCodingInfoLocal(cfg, sig, lists);
    const double numSIG = std::trunc(sig.NumEHTSIGSymbols);
    const double numLTF = std::trunc(numDataLTFSymbols(std::trunc(cfg.maxSpaceTimeStreamsPerRU())) +
                                     cfg.NumExtraLTFSymbols);
    const double numData = data.numSymbols > 0.0 ? std::trunc(data.numSymbols) : 0.0;

    struct Entry {
        double duration;
        double prefix;
    };
    std::vector<Entry> e = {{timing.DurationLSTF, 0.0},
                            {timing.DurationLLTF, timing.GuardIntervalLLTF},
                            {timing.DurationLSIG, timing.GuardIntervalPreEHT},
                            {timing.DurationRLSIG, timing.GuardIntervalPreEHT},
                            {4000.0, timing.GuardIntervalPreEHT},
                            {4000.0, timing.GuardIntervalPreEHT}};
    for (double k = 0; k < numSIG; ++k) e.push_back({4000.0, timing.GuardIntervalPreEHT});
    e.push_back({timing.DurationEHTSTF, 0.0});
    for (double k = 0; k < numLTF; ++k) e.push_back({timing.DurationEHTLTFSymbol, timing.GuardIntervalEHTLTF});
    for (double k = 0; k < numData; ++k) e.push_back({timing.SymbolDuration, timing.GuardIntervalData});
    e.back().duration += timing.DurationPacketExtension;

    const int n = static_cast<int>(e.size());
    samples.set_size(1, n);
    cyclicPrefix.set_size(1, n);
    packetExtension.set_size(1, n);
    double total = 0.0;
    for (int k = 0; k < n; ++k) {
        samples[k] = f * e[k].duration;
        cyclicPrefix[k] = f * e[k].prefix;
        packetExtension[k] = 0.0;
        total += samples[k];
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
