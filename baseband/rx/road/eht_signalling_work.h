// The arrays the EHT-SIG stage fills for each PPDU, kept by the receive road
// so that a warm engine resizes them in place instead of building them anew.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_eht/pilot_error_tracking_eht.h"
#include "baseband/rx/signalling_eht/sig_equalise_eht.h"

struct EhtSignallingWork {
    // The pre-HE OFDM layout the EHT-SIG symbols are read with.
    ZD::coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    // The EHT-SIG demodulation's own layout arrays.
    ZD::coder::array<double, 1> active, bins, tonePositions, pilotTones;
    // The 20 MHz subchannel rotations taken out of the pre-EHT estimate.
    ZD::coder::array<creal_T, 1> rotation;
    // Demodulated, phase-corrected and equalised EHT-SIG symbols and the estimates they use.
    ZD::coder::array<creal32_T, 3> symbols, corrected, estimate, data, dataEstimate, equalised;
    ZD::EhtPilotTrackingWork tracking;
    ZD::EhtSigEqualiseWork equalise;
    // What the EHT-SIG bit recovery gave.
    ZD::coder::array<signed char, 3> commonBits;
    ZD::coder::array<signed char, 2> userBits;
    ZD::coder::array<bool, 3> failed;
    ZD::coder::array<bool, 2> userFailed;
    ZD::coder::array<ZD::wlanEHTRecoveryConfig, 2> users;
    // The configuration of a user whose field failed its check.
    ZD::wlanEHTRecoveryConfig unknown;
};
