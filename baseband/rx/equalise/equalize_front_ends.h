// The equaliser entry points of the receive stages: each fits its caller's
// shapes onto the equaliser cores. A method text selects MMSE only when it is
// "MMSE" in any letter case; every other text selects zero forcing (noise
// variance 0).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/text_compare.h"

namespace ZD {

namespace wlan::internal {

// True for "MMSE" in any letter case.
bool selectsMMSE(const char* text, int length);

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                  coder::array<float, 2>& csi);
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const rtString& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                  coder::array<float, 2>& csi);
// Non-HT data field: 52 subcarriers, one stream, any number of symbols.
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 2>& eqSym,
                  coder::array<float, 1>& csi);
// Two-symbol core without CSI.
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym);
// One symbol, one stream; CSI includes the noise variance.
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 1>& eqSym, coder::array<float, 1>& csi);
// One stream, two-dimensional result, without and with CSI.
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 2>& eqSym);
void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 2>& eqSym, coder::array<float, 1>& csi);

}  // namespace wlan::internal

// General core after the empty-input rules.
void ofdmEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);

}  // namespace ZD
