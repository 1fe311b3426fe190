// Equalisation of the EHT-SIG data tones with the copies of the content
// channels combined: the copies EHT-SIG repeats across the bandwidth become
// extra receive branches of one equalisation. With OFDMA every 80 MHz
// subblock keeps its own two content channels (combined over its two 40 MHz
// halves); with non-OFDMA MU-MIMO the two content channels are combined over
// the whole bandwidth; otherwise the one content channel over every 20 MHz.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// `symbols` [S x N x R] and `estimate` [S x T x R] at the EHT-SIG data tones
// (52 per 20 MHz subchannel); the result [L x N x T], L = 52 per content
// channel kept (per 80 MHz subblock with OFDMA). Zero forcing for a noise
// variance of exactly 0, else MMSE.
void wlanEHTEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                     float noiseVar, const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& equalised);

// The symbols' and estimate's copies as branches, the method text and the CSI
// of one equalisation, kept by a caller that equalises again and again.
struct EhtSigEqualiseWork {
    coder::array<creal32_T, 3> symbolCopies, estimateCopies;
    coder::array<char, 2> method;
    coder::array<float, 2> csi;
};
void wlanEHTEqualize(EhtSigEqualiseWork& w, const coder::array<creal32_T, 3>& symbols,
                     const coder::array<creal32_T, 3>& estimate, float noiseVar, const wlanEHTRecoveryConfig& cfg,
                     coder::array<creal32_T, 3>& equalised);

}  // namespace ZD
