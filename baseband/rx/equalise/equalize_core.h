// Equalisation of received OFDM symbols (subcarriers x symbols x antennas)
// with a channel estimate (rows x streams x antennas). One stream: antennas
// combined with conj(H) / (sum |H|^2 + v). More streams: (Y H^H)(H H^H + vI)^-1
// per subcarrier, or its pseudo-inverse form for more streams than antennas
// with negligible noise. The estimate serves every symbol when it has one row
// per subcarrier and there are several symbols; otherwise row k + N_sc s
// belongs to subcarrier k of symbol s. Equalised values that are not finite
// become 0; a subcarrier whose channel cannot be inverted gets zero CSI.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

namespace comm::internal::ofdm {

// Result N_sc x N_sym x N_sts, CSI rows x N_sts (pseudo-inverse path: zeros).
void equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);
// The same; a zero-forcing flag other than 0 gives the channel power as the
// CSI of the pseudo-inverse path.
void equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    double zeroForcing, coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);
// Two-symbol form (the SIG fields); the symbol count is taken as 2.
void b_equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                      coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);
// One stream, sizes given by the caller; result N_sc x N_sym, CSI N_scH.
void equalizeCoreNRxGreaterthanEqualOneStream(const coder::array<creal32_T, 3>& rx,
                                              const coder::array<creal32_T, 3>& chanEst, double numSubcarriers,
                                              double numSymbols, double numEstimateRows, double numAntennas,
                                              float noiseVar, coder::array<creal32_T, 2>& eqSym,
                                              coder::array<float, 1>& csi);

}  // namespace comm::internal::ofdm

namespace wlan::internal {

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);
void b_wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi);

}  // namespace wlan::internal

// A / (B + C) with the real C added to the real parts of B (single elements repeated).
void binary_expand_op_193(coder::array<creal32_T, 2>& result, const coder::array<float, 2>& a,
                          const coder::array<creal32_T, 2>& b, const coder::array<float, 2>& c);

}  // namespace ZD
