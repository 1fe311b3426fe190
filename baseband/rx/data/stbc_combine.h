// Space-time block combining of a received data field: the Alamouti pairs of
// symbols (2m, 2m + 1) are equalised jointly, so that the spatial streams come
// back from their space-time streams (x, -conj x(2m+1) / conj x(2m) on the
// companion stream) with any number of receive antennas not below the streams.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// rx: subcarriers x Nsym x Nr (Nsym even); chanEst: subcarriers x Nsts x Nr
// with the streams in the transmit order (stream i of the first Nsts - Nss on
// space-time streams 2i and 2i + 1, the others one each after them). Gives
// subcarriers x Nsym x Nss symbols and subcarriers x Nss CSI, with the
// equaliser of `method` ("MMSE" in any letter case, else zero forcing).
// Throws std::invalid_argument for an odd symbol count or a stream pair that
// the code lacks (Nss < Nsts <= 2 Nss).
void stbcCombine(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, int nss,
                 const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                 coder::array<float, 2>& csi);

}  // namespace ZD::wlan::internal
