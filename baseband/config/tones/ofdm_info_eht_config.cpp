#include "baseband/config/tones/ofdm_info_eht_config.h"

#include "baseband/config/tones/ofdm_info_eht.h"

namespace ZD {

namespace {

// The first RU of the configuration's RU summary (an empty RU when it has none).
double firstRu(ZuvevuriruZedudored* engine, const EHTMUConfig& cfg, coder::array<double, 1>& active,
               coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
               coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength, double& numSubchannels,
               double& numTones)
{
    coder::array<cell_wrap_7, 2> indices, sizes;
    coder::array<double, 2> users, streams, boost, numbers;
    double numRUs = 0.0;
    cfg.ruInfo(indices, sizes, users, streams, boost, numbers, numRUs);
    coder::array<double, 2> ruSizes, ruIndices;
    ruSizes.set_size(1, 0);
    ruIndices.set_size(1, 0);
    if (sizes.numel() > 0 && indices.numel() > 0) {
        ruSizes = sizes[0].f1;
        ruIndices = indices[0].f1;
    }
    return wlan::internal::ehtRuOFDMInfo(engine, cfg.ChannelBandwidth, ruSizes, ruIndices, cfg.GuardInterval, active,
                                         bins, dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels,
                                         numTones);
}

}  // namespace

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const c_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones)
{
    return firstRu(engine, cfg, active, bins, dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels,
                   numTones);
}

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const d_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones)
{
    return firstRu(engine, cfg, active, bins, dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels,
                   numTones);
}

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const e_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones)
{
    return wlan::internal::preEhtOFDMInfo(engine, cfg.ChannelBandwidth, active, bins, dataPositions, pilotPositions,
                                          sampleRate, cpLength, numSubchannels, numTones);
}

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig* cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones)
{
    return wlan::internal::ehtRuOFDMInfo(engine, cfg->ChannelBandwidth, cfg->RUSize, cfg->RUIndex, cfg->GuardInterval,
                                         active, bins, dataPositions, pilotPositions, sampleRate, cpLength,
                                         numSubchannels, numTones);
}

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones)
{
    return wlan::internal::preEhtOFDMInfo(engine, cfg.ChannelBandwidth, active, bins, dataPositions, pilotPositions,
                                          sampleRate, cpLength, numSubchannels, numTones);
}

}  // namespace ZD
