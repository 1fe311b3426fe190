// EHT field demodulation: EHT-SIG on the pre-EHT numerology (4 us symbols,
// 56 tones per 20 MHz, the per-subchannel carrier rotation removed as for the
// legacy fields whose estimate equalises it) and the EHT-LTF of one user's
// RU or MRU, whose compressed symbols are transformed at their own length and
// spread over the full 4x grid.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// LTF symbols of F / k + C samples (k = 4, 2, 1 for LTF type 1, 2, other):
// [T x floor(Ns / (F / k + C)) x R], the FFT indices 1-based on the F grid,
// scaled by sqrt(T / k) / (F / k). Bins between the compressed ones read 0.
void ehtLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double ltfType,
                      double fftLength, double cpLength, double numTones, const coder::array<double, 1>& fftIndices,
                      coder::array<creal32_T, 3>& out);

// The 56 N pre-HE / pre-EHT tones of whole 80 N-sample symbols, carrier
// rotation removed: [56 N x Nsym x R].
void preHEFieldDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                          double cpLength, double numSubchannels, double numTones,
                          const coder::array<double, 1>& fftIndices, coder::array<creal32_T, 3>& out);

}  // namespace wlan::internal

// EHT-SIG of the configuration's bandwidth.
void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& out);
// EHT-LTF of the configuration's RU (RUSize / RUIndex rows), guard interval and LTF type.
void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& out);
// The same two with the field's OFDM layout (active tones, FFT bins, data and
// pilot positions) written into the caller's arrays.
void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       coder::array<creal32_T, 3>& out);
void wlanEHTDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                       const wlanEHTRecoveryConfig* cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       coder::array<creal32_T, 3>& out);

}  // namespace ZD
