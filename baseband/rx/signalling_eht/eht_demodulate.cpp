#include "baseband/rx/signalling_eht/eht_demodulate.h"

#include <cmath>

#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"

namespace ZD {

namespace wlan::internal {

void ehtLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double ltfType,
                      double fftLength, double cpLength, double numTones, const coder::array<double, 1>& fftIndices,
                      coder::array<creal32_T, 3>& out)
{
    const int k = ltfType == 1.0 ? 4 : ltfType == 2.0 ? 2 : 1;
    const int full = static_cast<int>(fftLength);
    const int shortLength = full / k;
    const int cp = static_cast<int>(cpLength);
    const int symbolLength = shortLength + cp;
    const int antennas = samples.size(1);
    const int numSymbols = symbolLength > 0 ? samples.size(0) / symbolLength : 0;
    const int tones = static_cast<int>(numTones);
    out.set_size(tones, numSymbols, antennas);
    if (numSymbols == 0 || tones == 0) return;
    HeEhtLtfWork& w = rxDemodState(instance).heEhtLtf;
    coder::array<creal32_T, 2>& whole = w.ltfSamples;
    whole.set_size(numSymbols * symbolLength, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int i = 0; i < numSymbols * symbolLength; ++i)
            whole[i + whole.size(0) * r] = samples[i + samples.size(0) * r];
    }
    coder::array<creal32_T, 3>& bins = w.ltfBins;
    comm::internal::ofdm::demodulate(instance, whole, antennas, shortLength, numSymbols, std::round(0.75 * cp), cp,
                                     bins);
    const float scale = static_cast<float>(std::sqrt(numTones / k) / shortLength);
    for (int r = 0; r < antennas; ++r) {
        for (int s = 0; s < numSymbols; ++s) {
            for (int t = 0; t < tones; ++t) {
                // 0-based position on the full grid; only every k-th is loaded.
                const int position = static_cast<int>(fftIndices[t]) - 1;
                creal32_T v{0.0f, 0.0f};
                if (position >= 0 && position < full && position % k == 0) {
                    const creal32_T b = bins[position / k + shortLength * (s + numSymbols * r)];
                    v = {b.re * scale, b.im * scale};
                }
                out[t + tones * (s + numSymbols * r)] = v;
            }
        }
    }
}

void preHEFieldDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                          double cpLength, double numSubchannels, double numTones,
                          const coder::array<double, 1>& fftIndices, coder::array<creal32_T, 3>& out)
{
    legacyOFDMDemodulate(instance, samples, fftLength, cpLength, numSubchannels, numTones, fftIndices, out);
}

}  // namespace wlan::internal

void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       coder::array<creal32_T, 3>& out)
{
    double fs = 0.0, cp = 0.0, n = 0.0, tones = 0.0;
    const double fft = wlanEHTOFDMInfo(instance, cfg, active, bins, dataPositions, pilotPositions, fs, cp, n, tones);
    wlan::internal::preHEFieldDemodulate(instance, samples, fft, cp, n, tones, bins, out);
}

void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig* cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       coder::array<creal32_T, 3>& out)
{
    double fs = 0.0, cp = 0.0, n = 0.0, tones = 0.0;
    const double fft = wlanEHTOFDMInfo(instance, cfg, active, bins, dataPositions, pilotPositions, fs, cp, n, tones);
    wlan::internal::ehtLTFDemodulate(instance, samples, cfg->EHTLTFType, fft, cp, tones, bins, out);
}

void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> active, bins, data, pilots;
    wlanEHTDemodulate(instance, samples, cfg, active, bins, data, pilots, out);
}

void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> active, bins, data, pilots;
    wlanEHTDemodulate(instance, samples, cfg, active, bins, data, pilots, out);
}

}  // namespace ZD
