#include "baseband/rx/signalling_he/he_demodulate.h"

#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"

namespace ZD {

void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> active, bins, data, pilots;
    wlanHEDemodulate(instance, samples, bandwidth, active, bins, data, pilots, out);
}

void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, coder::array<creal32_T, 3>& out)
{
    double fs = 0.0, cp = 0.0, n = 0.0, tones = 0.0;
    const double fft =
        wlanHEOFDMInfo(instance, bandwidth, active, bins, dataPositions, pilotPositions, fs, cp, n, tones);
    wlan::internal::preHEFieldDemodulate(instance, samples, fft, cp, n, tones, bins, out);
}

void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType, const double ru[2],
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      coder::array<creal32_T, 3>& out)
{
    double fs = 0.0, cp = 0.0, n = 0.0, tones = 0.0;
    const double fft = wlanHEOFDMInfo(instance, bandwidth, guardInterval, ru, active, bins, dataPositions,
                                      pilotPositions, fs, cp, n, tones);
    wlan::internal::ehtLTFDemodulate(instance, samples, ltfType, fft, cp, tones, bins, out);
}

void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType, const double ru[2],
                      coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> active, bins, data, pilots;
    wlanHEDemodulate(instance, samples, bandwidth, guardInterval, ltfType, ru, active, bins, data, pilots, out);
}

}  // namespace ZD
