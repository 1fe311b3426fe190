#include "baseband/config/tones/ofdm_info_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/config/tones/tone_indices_preeht.h"
#include "baseband/numeric/option_words.h"

namespace ZD::wlan::internal {

double ehtBandwidthOf(const coder::array<char, 2>& bandwidth)
{
    // The longest word fits the stack buffer the match is written into.
    char text[8];
    coder::array<char, 2> word;
    word.set(text, 1, 8);
    const int matches = d_get_match(bandwidth, word);
    if (matches == 0 || bandwidth.numel() == 0) {
        word.set_size(1, 5);
        for (int i = 0; i < 5; ++i) word[i] = ' ';
    } else if (matches > 1) {
        word.set_size(1, 0);
    }
    return cbwStr2Num(word);
}

double ehtRuOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                     const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices,
                     double guardInterval, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                     coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                     double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    resetOnFirstUse(ehtRuCache(engine));
    const double b = ehtBandwidthOf(bandwidth);
    const double s = b / 20.0;
    const RuSubcarrierCache& cache = ehtRuLookup(engine, b, ruSizes, ruIndices);
    active = cache.activeSubcarriers;
    dataPositions = cache.dataTones;
    pilotPositions = cache.pilotTones;
    const double fftLength = 256.0 * s;
    bins.set_size(active.numel());
    for (int i = 0; i < active.numel(); ++i) bins[i] = active[i] + (fftLength / 2.0 + 1.0);
    cpLength = guardInterval == 0.8 ? 16.0 * s : (guardInterval == 1.6 ? 32.0 * s : 64.0 * s);
    sampleRate = 20.0e6 * s;
    numSubchannels = s;
    numTones = active.numel();
    validateOFDMOSF(1.0, fftLength, cpLength);
    return fftLength;
}

double preEhtOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    resetOnFirstUse(ehtRuCache(engine));
    const double s = ehtBandwidthOf(bandwidth) / 20.0;
    // Four pilots per 20 MHz subchannel, on the stack up to 320 MHz.
    double pilotBuffer[64];
    coder::array<double, 1> pilots;
    pilots.set(pilotBuffer, 64);
    preEHTToneIndices(s, active, pilots);
    preEHTOccupiedIndices(active, pilots, dataPositions, pilotPositions);
    const double fftLength = 64.0 * s;
    bins.set_size(active.numel());
    for (int i = 0; i < active.numel(); ++i) bins[i] = active[i] + (32.0 * s + 1.0);
    cpLength = 16.0 * s;
    sampleRate = 20.0e6 * s;
    numSubchannels = s;
    numTones = active.numel();
    return fftLength;
}

}  // namespace ZD::wlan::internal
