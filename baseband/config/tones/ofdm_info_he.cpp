#include "baseband/config/tones/ofdm_info_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/config/tones/tone_indices_preeht.h"
#include "baseband/numeric/option_words.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace ZD {

namespace {

namespace wi = wlan::internal;

enum class FieldKind { RuField, PreHeSignal, LegacyTraining };

FieldKind kindOf(const coder::array<char, 2>& completed)
{
    const std::string_view name(completed.data(), static_cast<std::size_t>(completed.numel()));
    if (name == "HE-Data" || name == "HE-LTF") return FieldKind::RuField;
    if (name == "HE-SIG-B" || name == "HE-SIG-A" || name == "RL-SIG" || name == "L-SIG") return FieldKind::PreHeSignal;
    return FieldKind::LegacyTraining;  // "L-LTF", and texts that name no single field
}

double sixCharacterWidth(const char bandwidth[6]) { return std::memcmp(bandwidth, "CBW160", 6) == 0 ? 160.0 : 320.0; }

double fullBandRuSize(double bandwidth)
{
    const double b = std::trunc(bandwidth);
    if (b == 20.0) return 242.0;
    if (b == 40.0) return 484.0;
    if (b == 80.0) return 996.0;
    if (b == 160.0) return 1992.0;
    return 3984.0;
}

void binsFrom(const coder::array<double, 1>& active, double fftLength, coder::array<double, 1>& bins)
{
    bins.set_size(active.numel());
    for (int i = 0; i < active.numel(); ++i) bins[i] = active[i] + (fftLength / 2.0 + 1.0);
}

// Copies the RU's lists out of the engine's HE cache.
void placeRu(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex,
             coder::array<double, 1>& active, coder::array<double, 1>& dataPositions,
             coder::array<double, 1>& pilotPositions)
{
    const RuSubcarrierCache& cache = wi::heRuLookup(engine, bandwidth, ruSize, ruIndex);
    dataPositions = cache.dataTones;
    pilotPositions = cache.pilotTones;
    active = cache.activeSubcarriers;
}

void legacyTones(double n, bool preHeSignal, coder::array<double, 1>& active, coder::array<double, 1>& dataPositions,
                 coder::array<double, 1>& pilotPositions)
{
    // Four pilots of every subchannel of a tone plan up to 16 subchannels on
    // the stack; more move to the heap.
    double pilotStore[64];
    coder::array<double, 1> pilots;
    pilots.set(pilotStore, 64);
    if (preHeSignal) {
        wi::preEHTToneIndices(n, active, pilots);
    } else {
        wi::nonHTToneIndices(n, active, pilots);
    }
    wi::preEHTOccupiedIndices(active, pilots, dataPositions, pilotPositions);
}

using Completer = void (*)(const char*, coder::array<char, 2>&);

double textFamily(ZuvevuriruZedudored* engine, const char* field, Completer complete, double bandwidth,
                  coder::array<double, 2>& cpLength, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                  coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions, double& sampleRate,
                  double& numSubchannels, double& numTones)
{
    wi::resetOnFirstUse(wi::heRuCache(engine));
    coder::array<char, 2> completed;
    completed.set_size(1, 0);
    complete(field, completed);
    const double n = bandwidth / 20.0;
    numSubchannels = n;
    double fftLength = 0.0;
    switch (kindOf(completed)) {
    case FieldKind::RuField:
        placeRu(engine, bandwidth, fullBandRuSize(bandwidth), 1.0, active, dataPositions, pilotPositions);
        cpLength.set_size(1, 1);
        cpLength[0] = 64.0 * n;
        fftLength = 256.0 * n;
        break;
    case FieldKind::PreHeSignal:
        legacyTones(n, true, active, dataPositions, pilotPositions);
        cpLength.set_size(1, 1);
        cpLength[0] = 16.0 * n;
        fftLength = 64.0 * n;
        break;
    case FieldKind::LegacyTraining:
        legacyTones(n, false, active, dataPositions, pilotPositions);
        cpLength.set_size(1, 2);
        cpLength[0] = 32.0 * n;
        cpLength[1] = 0.0;
        fftLength = 64.0 * n;
        break;
    }
    binsFrom(active, fftLength, bins);
    wi::validateOFDMOSF(1.0, fftLength, cpLength);
    sampleRate = 20.0e6 * n;
    numTones = active.numel();
    return fftLength;
}

double ruField(ZuvevuriruZedudored* engine, double bandwidth, double guardInterval, double ruSize, double ruIndex,
               coder::array<double, 1>& active, coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
               coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength, double& numSubchannels,
               double& numTones)
{
    wi::resetOnFirstUse(wi::heRuCache(engine));
    const double n = bandwidth / 20.0;
    numSubchannels = n;
    placeRu(engine, bandwidth, ruSize, ruIndex, active, dataPositions, pilotPositions);
    cpLength = guardInterval == 0.8 ? 16.0 * n : (guardInterval == 1.6 ? 32.0 * n : 64.0 * n);
    const double fftLength = 256.0 * n;
    binsFrom(active, fftLength, bins);
    sampleRate = 20.0e6 * n;
    numTones = active.numel();
    return fftLength;
}

void complete5(const char* s, coder::array<char, 2>& out) { validatestring(s, out); }
void complete6(const char* s, coder::array<char, 2>& out) { b_validatestring(s, out); }
void complete8(const char* s, coder::array<char, 2>& out) { c_validatestring(s, out); }

}  // namespace

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[5], const char bandwidth[5],
                      coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                      double& numTones)
{
    return textFamily(engine, field, complete5, wi::cbwStr2Num(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double b_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[5], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones)
{
    return textFamily(engine, field, complete5, sixCharacterWidth(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double c_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[6], const char bandwidth[5],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones)
{
    return textFamily(engine, field, complete6, wi::cbwStr2Num(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double d_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[6], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones)
{
    return textFamily(engine, field, complete6, sixCharacterWidth(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double e_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[8], const char bandwidth[5],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones)
{
    return textFamily(engine, field, complete8, wi::cbwStr2Num(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double f_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[8], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones)
{
    return textFamily(engine, field, complete8, sixCharacterWidth(bandwidth), cpLength, active, bins, dataPositions,
                      pilotPositions, sampleRate, numSubchannels, numTones);
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    wi::resetOnFirstUse(wi::heRuCache(engine));
    const double n = wi::cbwStr2Num(bandwidth) / 20.0;
    legacyTones(n, true, active, dataPositions, pilotPositions);
    const double fftLength = 64.0 * n;
    binsFrom(active, fftLength, bins);
    sampleRate = 20.0e6 * n;
    cpLength = 16.0 * n;
    numSubchannels = n;
    numTones = active.numel();
    return fftLength;
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth, double guardInterval,
                      const double ru[2], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    return ruField(engine, wi::cbwStr2Num(bandwidth), guardInterval, ru[0], ru[1], active, bins, dataPositions,
                   pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHEMUConfig& cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones)
{
    wi::resetOnFirstUse(wi::heRuCache(engine));
    coder::array<double, 2> indices, sizes, users, streams, boost, numbers;
    double numRUs = 0.0;
    cfg.ruInfo(indices, sizes, users, streams, boost, numbers, numRUs);
    const double ruIndex = indices.numel() > 0 ? indices[0] : 1.0;
    const double ruSize = sizes.numel() > 0 ? sizes[0] : 0.0;
    return ruField(engine, wi::cbwStr2Num(cfg.ChannelBandwidth), cfg.GuardInterval, ruSize, ruIndex, active, bins,
                   dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHESUConfig& cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones)
{
    double numRUs = 0.0, ruIndex = 0.0, ruSize = 0.0, users = 0.0, streams = 0.0, boost = 0.0, number = 0.0;
    cfg.ruInfo(numRUs, ruIndex, ruSize, users, streams, boost, number);
    return ruField(engine, wi::cbwStr2Num(cfg.ChannelBandwidth), cfg.GuardInterval, ruSize, ruIndex, active, bins,
                   dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHERecoveryConfig* cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones)
{
    return ruField(engine, wi::cbwStr2Num(cfg->ChannelBandwidth), cfg->GuardInterval, cfg->RUSize, cfg->RUIndex,
                   active, bins, dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    // Files the RU under the same key as the general path, so either serves the other.
    return ruField(engine, 160.0, 3.2, 106.0, 10.0, active, bins, dataPositions, pilotPositions, sampleRate, cpLength,
                   numSubchannels, numTones);
}

}  // namespace ZD
