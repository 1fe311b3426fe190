// The arrays the HE-SIG-A and HE-SIG-B stages fill for each PPDU, kept by the
// receive road so that a warm engine resizes them in place instead of
// building them anew.
#pragma once

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_he/he_sig_b_user.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"

struct HeSignallingWork {
    // HE-SIG-A: the pre-HE data tone positions, the demodulated, tracked and
    // equalised symbols with the layout, tracking and equaliser arrays of an
    // extended-range HE-SIG-A, the SIG-A bits and the configuration they are
    // read into.
    ZD::coder::array<double, 1> positions;
    ZD::coder::array<creal32_T, 3> demodulated, tracked, trackedTones, estimateTones, equalised;
    ZD::coder::array<double, 1> active, bins, dataPositions, pilotPositions;
    ZD::PreHETrackingWork tracking;
    ZD::coder::array<creal32_T, 3> merged, mergedEstimate;
    ZD::coder::array<float, 2> csi;
    ZD::coder::array<signed char, 1> bits;
    ZD::wlanHERecoveryConfig candidate;
    // HE-SIG-B: the subchannel rotations and the estimate they are removed
    // from, the configuration the common field updates and its status, the
    // users and their flags.
    ZD::coder::array<creal_T, 1> rotation;
    ZD::coder::array<creal32_T, 3> estimate;
    ZD::wlanHERecoveryConfig updated;
    ZD::coder::array<char, 2> status;
    HeSIGBUserWork userFields;
    ZD::coder::array<bool, 2> failed;
    ZD::coder::array<ZD::wlanHERecoveryConfig, 2> users;
};
