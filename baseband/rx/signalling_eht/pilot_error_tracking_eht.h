// Common phase error of the EHT-SIG symbols: per symbol, the angle between
// the received pilots of the pre-EHT tone plan (four per 20 MHz subchannel)
// and the pilots the channel estimate predicts for the legacy pilot pattern
// (1, 1, 1, -1) times the polarity of the symbol's place after L-SIG, summed
// over every pilot and receive antenna; every subcarrier of the symbol is
// rotated back by it.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// The arrays one tracking fills, kept by a caller that tracks PPDU after PPDU.
struct EhtPilotTrackingWork {
    coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    coder::array<creal32_T, 3> receivedPilots, pilotEstimate, expected;
    coder::array<double, 2> reference;
    coder::array<float, 2> phases;
};

// `symbols` [every pre-EHT subcarrier x N x R]; `estimate` the pre-EHT
// channel estimate at the same subcarriers, or at the pilots only (as many
// rows as pilots) [rows x streams x R]. `corrected` has the shape of
// `symbols`. Refused with std::invalid_argument naming the value: symbols or
// an estimate too short for the bandwidth's pilots, or antenna counts that
// differ.
void wlanEHTTrackPilotError(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                            const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& corrected);
// The same with its arrays in the caller's work.
void wlanEHTTrackPilotError(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                            const wlanEHTRecoveryConfig& cfg, EhtPilotTrackingWork& work,
                            coder::array<creal32_T, 3>& corrected);

}  // namespace ZD
