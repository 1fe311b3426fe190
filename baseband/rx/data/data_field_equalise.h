// Equalisation of the data subcarriers of an HT or VHT data field: the
// demodulated occupied subcarriers and the channel of the user's space-time
// streams narrowed to the data subcarriers, then either equalised stream by
// stream or, with space-time block coding, combined pair by pair.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// demodulated: Nocc x Nsym x Nr; chanEst: Nocc x Nsts x Nr (the user's
// streams); dataPositions: 1-based rows of the data subcarriers. Gives
// Nsd x Nsym x Nss symbols and Nsd x Nss CSI (Nss = Nsts without STBC). The
// symbols and channel at the data subcarriers are gathered in the caller's
// work arrays.
void equaliseDataSubcarriers(const coder::array<creal32_T, 3>& demodulated, const coder::array<creal32_T, 3>& chanEst,
                             const coder::array<double, 1>& dataPositions, int nss,
                             const coder::array<char, 2>& method, float noiseVar,
                             coder::array<creal32_T, 3>& dataSymbols, coder::array<creal32_T, 3>& dataChannel,
                             coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);

}  // namespace ZD::wlan::internal
