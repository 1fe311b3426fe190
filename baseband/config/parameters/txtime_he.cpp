#include "baseband/config/parameters/txtime_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>

namespace ZD::wlan::internal {

namespace {

// What the TXTIME and the symbol layout of one HE PPDU rest on.
struct PPDUShape {
    double sigADuration;  // 8000, or 16000 for the extended-range format
    double numSIGB;
    double numHELTF;
    double nsym;
    double numMidambles;
    double midamblePeriodicity;
    double bandwidthMHz;
};

double txTimeOf(const PPDUShape& s, const HeTimingParameters& t)
{
    return 20000.0 + t.RLSIGDuration + s.sigADuration + s.numSIGB * t.HESIGBSymbolDuration + t.HESTFDuration +
           s.numHELTF * t.HELTFSymbolDuration + s.nsym * t.DataSymbolDuration +
           s.numMidambles * s.numHELTF * t.HELTFSymbolDuration + t.PacketExtensionDuration;
}

double numSIGBSymbols(const wlanHEMUConfig& cfg)
{
    coder::array<double, 2> usersPerCC, cc1, cc2;
    bool centre[2];
    double nbpscs, ncbps, nsd, ndbps, nss, numCC, symbols;
    bool dcm, compression;
    heSIGBCodingInfo(&cfg, usersPerCC, cc1, cc2, centre, nbpscs, ncbps, nsd, ndbps, nss, dcm, compression, numCC,
                     symbols);
    return symbols;
}

coder::array<double, 1> paddingsOf(const wlanHEMUConfig& cfg)
{
    coder::array<double, 1> padding;
    padding.set_size(cfg.User.numel());
    for (int u = 0; u < cfg.User.numel(); ++u) padding[u] = cfg.User[u].NominalPacketPadding;
    return padding;
}

PPDUShape shapeOf(const wlanHESUConfig& cfg, double nsym)
{
    return PPDUShape{cfg.isExtendedRangeFormat() ? 16000.0 : 8000.0,
                     0.0,
                     numDataLTFSymbols(cfg.NumSpaceTimeStreams),
                     nsym,
                     numMidamblePeriods(cfg, nsym),
                     cfg.MidamblePeriodicity,
                     cbwStr2Num(cfg.ChannelBandwidth)};
}

PPDUShape shapeOf(const wlanHEMUConfig& cfg, double nsym)
{
    return PPDUShape{8000.0,
                     numSIGBSymbols(cfg),
                     numDataLTFSymbols(cfg.maxSpaceTimeStreamsPerRU()),
                     nsym,
                     numMidamblePeriods(cfg, nsym),
                     cfg.MidamblePeriodicity,
                     cbwStr2Num(cfg.ChannelBandwidth)};
}

// Calls add(duration, prefix, count) for each run of like symbols in order.
template <class Add>
void symbolRuns(const PPDUShape& s, const HeTimingParameters& t, Add add)
{
    add(t.LSTFDuration, 0.0, 1);
    add(t.LLTFDuration, t.LLTFGuardInterval, 1);
    add(t.LSIGDuration, t.PreHEGuardInterval, 1);
    add(t.RLSIGDuration, t.PreHEGuardInterval, 1);
    add(4000.0, t.PreHEGuardInterval, s.sigADuration / 4000.0);
    add(t.HESIGBSymbolDuration, t.PreHEGuardInterval, s.numSIGB);
    add(t.HESTFDuration, 0.0, 1);
    add(t.HELTFSymbolDuration, t.HELTFGuardInterval, s.numHELTF);
    if (s.nsym > 0.0) {
        const int midambles = std::isfinite(s.numMidambles) ? static_cast<int>(s.numMidambles) : 0;
        for (int m = 0; m < midambles; ++m) {
            add(t.DataSymbolDuration, t.DataGuardInterval, s.midamblePeriodicity);
            add(t.HELTFSymbolDuration, t.DataGuardInterval, s.numHELTF);
        }
        add(t.DataSymbolDuration, t.DataGuardInterval, s.nsym - s.numMidambles * s.midamblePeriodicity);
    }
}

int symbolCountOf(double count) { return count > 0.0 && std::isfinite(count) ? static_cast<int>(count) : 0; }

// The symbols are counted first and then written straight into the arrays:
// durations and prefixes, the packet extension added to the last duration,
// then every entry scaled to samples.
double layout(const PPDUShape& s, const HeTimingParameters& t, coder::array<double, 2>& samplesPerSymbol,
              coder::array<double, 2>& cyclicPrefixSamples, coder::array<double, 2>& packetExtensionSamples)
{
    const double r = s.bandwidthMHz * 0.001;
    int n = 0;
    symbolRuns(s, t, [&](double, double, double count) { n += symbolCountOf(count); });
    samplesPerSymbol.set_size(1, n);
    cyclicPrefixSamples.set_size(1, n);
    packetExtensionSamples.set_size(1, n);
    int at = 0;
    symbolRuns(s, t, [&](double duration, double prefix, double count) {
        for (int i = symbolCountOf(count); i > 0; --i, ++at) {
            samplesPerSymbol[at] = duration;
            cyclicPrefixSamples[at] = prefix;
        }
    });
    if (n > 0) samplesPerSymbol[n - 1] += t.PacketExtensionDuration;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        samplesPerSymbol[i] = r * samplesPerSymbol[i];
        cyclicPrefixSamples[i] = r * cyclicPrefixSamples[i];
        packetExtensionSamples[i] = i == n - 1 ? r * t.PacketExtensionDuration : 0.0;
        total += samplesPerSymbol[i];
    }
    return total;
}

}  // namespace

double hePLMETxTimePrimative(const wlanHESUConfig& cfg, double& txTime, double& numDataSymbols,
                             double& preFECPaddingFactor, bool& ldpcExtraSymbol)
{
    double psduLength, nsymInit, mSTBC, aInit;
    const double nsym =
        heCodingParameters(&cfg, psduLength, nsymInit, mSTBC, preFECPaddingFactor, aInit, ldpcExtraSymbol);
    HeTimingParameters t;
    heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, preFECPaddingFactor, cfg.NominalPacketPadding, nsym,
                             t);
    txTime = txTimeOf(shapeOf(cfg, nsym), t);
    numDataSymbols = nsym;
    return cfg.APEPLength == 0.0 ? 0.0 : psduLength;
}

double b_hePLMETxTimePrimative(const wlanHEMUConfig* cfg, coder::array<double, 2>& userPSDULengths,
                               double& numDataSymbols, double& preFECPaddingFactor, bool& ldpcExtraSymbol)
{
    coder::array<HeCodingParameters, 1> records;
    double nsymInit, mSTBC, aInit;
    const double nsym =
        c_heCodingParameters(cfg, records, nsymInit, mSTBC, preFECPaddingFactor, aInit, ldpcExtraSymbol);
    HeTimingParameters t;
    heTimingRelatedConstants(cfg->GuardInterval, cfg->HELTFType, preFECPaddingFactor, paddingsOf(*cfg), nsym, t);
    userPSDULengths.set_size(1, cfg->User.numel());
    for (int u = 0; u < cfg->User.numel(); ++u) {
        userPSDULengths[u] = cfg->User[u].effectiveAPEPLength() == 0.0 ? 0.0 : records[u].PSDULength;
    }
    numDataSymbols = nsym;
    return txTimeOf(shapeOf(*cfg, nsym), t);
}

double hePacketSamplesPerSymbol(const wlanHESUConfig& cfg, coder::array<double, 2>& samplesPerSymbol,
                                coder::array<double, 2>& cyclicPrefixSamples,
                                coder::array<double, 2>& packetExtensionSamples, HeTimingParameters& timing)
{
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double nsym = b_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra);
    heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, cfg.NominalPacketPadding, nsym, timing);
    return layout(shapeOf(cfg, nsym), timing, samplesPerSymbol, cyclicPrefixSamples, packetExtensionSamples);
}

double hePacketSamplesPerSymbol(const wlanHEMUConfig& cfg, coder::array<double, 2>& samplesPerSymbol,
                                coder::array<double, 2>& cyclicPrefixSamples,
                                coder::array<double, 2>& packetExtensionSamples, HeTimingParameters& timing)
{
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double nsym = d_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra);
    heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, paddingsOf(cfg), nsym, timing);
    return layout(shapeOf(cfg, nsym), timing, samplesPerSymbol, cyclicPrefixSamples, packetExtensionSamples);
}

}  // namespace ZD::wlan::internal
