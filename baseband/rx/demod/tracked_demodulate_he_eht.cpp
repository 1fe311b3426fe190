/*
 * Prepares the pilot-tracked demodulation of HE and EHT data fields and hands it to
 * demodulateWithPhaseTrackingCore. Both paths read the resource unit's tones into the engine's
 * HeEhtTrackingWork, list the data symbol indices, build the reference pilots from them and end in
 * track, which also settles the noise figure returned. The order matters: track reads the tone
 * lists and reference that the earlier steps leave in the shared work, and the next call on the
 * same engine overwrites them.
 */
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"

namespace {

using ZD::coder::array;

// 0, 1, ..., count - 1 shifted by `first`.
void symbolIndices(double first, double count, array<double, 2>& out)
{
    // A count of 3 gives three indices and 2.5 gives two; below 1 or NaN the list is empty.
    const int n = count >= 1 ? static_cast<int>(std::floor(count - 1)) + 1 : 0;
    out.set_size(1, n);
    for (int k = 0; k < n; ++k) out[k] = first + k;
}

// The smaller of the configured stream count and the channel's (a NaN count
// gives the channel's).
double pilotStreams(double configured, const array<creal32_T, 3>& channel)
{
    // NaN is tested apart because std::min returns its first argument when the comparison fails,
    // and so would pass the NaN on.
    const double available = channel.size(1);
    return std::isnan(configured) ? available : std::min(configured, available);
}

// The RU's geometry: its tone arrays in the engine's work, its sizes here.
struct RuGeometry {
    // A reference into the engine's state, so the tone arrays keep their storage between calls
    // while the sizes live for one call.
    ZD::wlan::internal::HeEhtTrackingWork& w;
    double sampleRate = 0, cp = 0, subchannels = 0, tones = 0, fft = 0;
};

float track(ZuvevuriruZedudored* instance, const RuGeometry& g, const array<creal32_T, 2>& samples,
            const array<creal32_T, 3>& channel, const array<double, 3>& reference, double numSymbols,
            const trackingRecoveryConfig& options, array<creal32_T, 3>& subcarriers, array<float, 1>& phase,
            array<float, 1>& slope)
{
    // The sampling offset option is a fraction of the prefix and becomes samples here: 0.75 of a
    // 16-sample prefix is 12. This form of the core takes no rotation factors and scales for one
    // stream.
    const float noise = demodulateWithPhaseTrackingCore(
        instance, samples, channel, reference, g.fft, g.cp, g.tones, g.w.active, g.w.bins, g.w.pilots,
        samples.size(1), g.fft, numSymbols, g.cp * options.CPSamplingOffset, g.cp, subcarriers, g.w.pilotTones, phase,
        slope);
    // The stream count of 1 matches the core's scaling, so a known noise variance is brought to
    // the scale of the demodulated values.
    return dataFieldNoise(noise, options, g.fft, g.tones, 1.0);
}

float trackEht(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples, const array<creal32_T, 3>& channel,
               double numSymbols, const ZD::wlanEHTRecoveryConfig& cfg, const trackingRecoveryConfig& options,
               array<creal32_T, 3>& subcarriers, array<float, 1>& phase, array<float, 1>& slope)
{
    RuGeometry g{rxDemodState(instance).heEhtTracking};
    g.fft = ZD::wlanEHTOFDMInfo(instance, &cfg, g.w.active, g.w.bins, g.w.data, g.w.pilots, g.sampleRate, g.cp,
                                g.subchannels, g.tones);
    array<double, 2>& indices = g.w.symbols;
    symbolIndices(0, numSymbols, indices);
    array<double, 3>& reference = g.w.reference;
    // One reference page per stream of the RU: in a shared RU the estimate
    // holds every user's streams, not only this user's (the user's count
    // serves while the RU's is not known).
    const double ruStreams =
        cfg.RUTotalSpaceTimeStreams >= 1 ? cfg.RUTotalSpaceTimeStreams : cfg.NumSpaceTimeStreams;
    // The fourth argument offsets the pilot polarity by the symbols before the data field: two
    // EHT-SIG symbols give 6.
    ZD::wlan::internal::ehtPilots(cfg.RUSize, pilotStreams(ruStreams, channel), indices,
                                  cfg.NumEHTSIGSymbols + 4, reference, g.w.pilotPatterns);
    return track(instance, g, samples, channel, reference, numSymbols, options, subcarriers, phase, slope);
}

}  // namespace

float demodulateWithPhaseTracking(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                  const array<creal32_T, 3>& channel, double numSymbols, double firstSymbol,
                                  const ZD::wlanHERecoveryConfig* cfg, const trackingRecoveryConfig& options,
                                  array<creal32_T, 3>& subcarriers, array<float, 1>& phase, array<float, 1>& slope)
{
    const std::string_view format = ZD::config::view(cfg->PacketFormat);
    const bool multiUser = format == "HE-MU";
    double sigbSymbols = 0;
    // The SIG-B length is asked for only in HE-MU; for other formats it counts as 0 in the
    // polarity offset.
    if (multiUser) cfg->getSIGBLength(sigbSymbols);
    const double streams = multiUser ? cfg->RUTotalSpaceTimeStreams : cfg->NumSpaceTimeStreams;
    RuGeometry g{rxDemodState(instance).heEhtTracking};
    const double ru[2] = {cfg->RUSize, cfg->RUIndex};
    g.fft = ZD::wlanHEOFDMInfo(instance, cfg->ChannelBandwidth, cfg->GuardInterval, ru, g.w.active, g.w.bins,
                               g.w.data, g.w.pilots, g.sampleRate, g.cp, g.subchannels, g.tones);
    const double sigaSymbols = format == "HE-EXT-SU" ? 4 : 2;
    array<double, 2>& indices = g.w.symbols;
    // A segment of three symbols starting at symbol 10 gets the indices 10, 11, 12, so its pilots
    // are those the whole field has there.
    symbolIndices(firstSymbol, numSymbols, indices);
    array<double, 3>& reference = g.w.reference;
    // HE-EXT-SU gives an offset of 4 + 2 + 0 = 6, HE-MU with three SIG-B symbols 2 + 2 + 3 = 7.
    ZD::wlan::internal::hePilots(cfg->RUSize, pilotStreams(streams, channel), indices, sigaSymbols + 2 + sigbSymbols,
                                 reference, g.w.pilotPatterns);
    return track(instance, g, samples, channel, reference, numSymbols, options, subcarriers, phase, slope);
}

float ehtTrackingOFDMDemodulate(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                const array<creal32_T, 3>& channel, double numSymbols,
                                const ZD::wlanEHTRecoveryConfig& cfg, const trackingRecoveryConfig& options,
                                array<creal32_T, 3>& subcarriers, array<float, 1>& phase, array<float, 1>& slope)
{
    return trackEht(instance, samples, channel, numSymbols, cfg, options, subcarriers, phase, slope);
}

void ehtTrackingOFDMDemodulate(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                               const array<creal32_T, 3>& channel, double numSymbols,
                               const ZD::wlanEHTRecoveryConfig* cfg, const trackingRecoveryConfig& options,
                               array<creal32_T, 3>& subcarriers, array<float, 1>& phase, array<float, 1>& slope)
{
    // The noise figure is dropped here; the arrays are filled as in the form that returns it.
    trackEht(instance, samples, channel, numSymbols, *cfg, options, subcarriers, phase, slope);
}
