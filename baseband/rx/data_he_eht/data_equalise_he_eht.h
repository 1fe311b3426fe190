// Equalisation of the demodulated data symbols of one HE or EHT RU with its
// LTF channel estimate: [RU tones x symbols x receive antennas] and [RU tones
// x space-time streams x receive antennas] into [RU tones x symbols x the
// user's streams]. An HE PPDU with STBC comes back space-time block combined:
// N_STS / 2 spatial streams. Pilot tones stay in place.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// The equaliser's arrays, kept by a caller that equalises PPDU after PPDU:
// the symbols of every stream of the RU, and the CSI of the streams handed
// out [RU tones x the user's streams], each tone's reliability weight for
// the soft values.
struct HeEhtEqualiseWork {
    coder::array<creal32_T, 3> all;
    coder::array<float, 2> csi;
};

// HE-MU keeps the user's streams SpaceTimeStreamStartIndex ..
// + NumSpaceTimeStreams - 1 of the RU (1-based); other formats keep every
// stream. STBC (the value 1; unknown values are none) combines the streams
// into half as many; an HE-MU user with STBC must hold all of its RU's
// streams. Refused with
// std::invalid_argument naming the value: a stream range outside the
// estimate's streams, an estimate whose tones or antennas differ from the
// symbols', STBC with an odd stream count or an odd symbol count.
void heEqualizeCombine(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                       float noiseVar, const wlanHERecoveryConfig* cfg, coder::array<creal32_T, 3>& eq);
void heEqualizeCombine(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                       float noiseVar, const wlanHERecoveryConfig* cfg, HeEhtEqualiseWork& work,
                       coder::array<creal32_T, 3>& eq);

// EHT data of one user: zero forcing for a noise variance of exactly 0, else
// MMSE, over every stream of the RU, then the user's streams
// SpaceTimeStreamStartIndex .. + NumSpaceTimeStreams - 1. Refusals as above.
void wlanEHTEqualize(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                     float noiseVar, const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& eq);
void wlanEHTEqualize(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                     float noiseVar, const wlanEHTRecoveryConfig* cfg, HeEhtEqualiseWork& work,
                     coder::array<creal32_T, 3>& eq);

}  // namespace ZD
