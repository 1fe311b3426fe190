// HE field demodulation: the pre-HE SIG fields (HE-SIG-A, HE-SIG-B; 4 us
// symbols, 56 tones per 20 MHz, the carrier rotation removed as for the
// legacy fields whose estimate equalises them) and the HE-LTF of one RU,
// compressed by its LTF type.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// [56 N x floor(Ns / 80 N) x R]; a trailing partial symbol is ignored.
void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& out);
// The same with the pre-HE OFDM layout written into the caller's arrays.
void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, coder::array<creal32_T, 3>& out);
// The RU's tones of every HE-LTF symbol (256 N / k + CP samples).
void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType, const double ru[2],
                      coder::array<creal32_T, 3>& out);
// The same with the RU's OFDM layout (active tones, FFT bins, data and pilot
// positions) written into the caller's arrays.
void wlanHEDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                      const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType, const double ru[2],
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      coder::array<creal32_T, 3>& out);

}  // namespace ZD
