// The arrays format detection works in. An engine keeps one set between PPDUs
// (in its demodulation state): the legacy tone plan and reference pilots of
// the last bandwidth, and the three symbols after the L-LTF on their way to
// the L-SIG bits and the format's decision.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_eht/u_sig_recover.h"

namespace ZD::wlan::internal {

// The repeated-L-SIG branch: the pre-EHT tone plan of the last subchannel
// count, the two L-SIG copies and the next two symbols on their way to the
// HE-SIG-A or U-SIG bits.
struct RepeatedLSIGWork {
    double toneSubchannels = 0.0;  // 0: no tone plan built yet
    coder::array<double, 1> occupied, pilots, bins, dataPositions, pilotPositions;
    coder::array<creal_T, 1> rotation;
    coder::array<double, 2> reference;
    coder::array<creal32_T, 2> two, next, sigA;
    coder::array<creal32_T, 3> d, corrected, hl, hlPilots, dPilots, expected, mean, meanData, estData, estPilots, merged,
        mergedEst, e, ePilots, eCorrected, eData, usig;
    coder::array<float, 2> phases, csi;
    coder::array<creal32_T, 1> lsig, evmValues;
    coder::array<float, 1> lsigCSI;
    coder::array<bool, 1> failedFlag, sigAFailed;
    coder::array<signed char, 2> bits;
    coder::array<bool, 2> crcFailed;
    UsigRecoveryWork usigRecovery;
};

struct FormatDetectWork {
    // The first RU layout the EHT configuration starts from.
    coder::array<double, 2> ruSizes, ruIndices, allocation;
    // The tone plan, built again only when the bandwidth text changes.
    bool planned = false;
    coder::array<char, 2> bandwidth;
    coder::array<double, 1> active, bins, binsCopy, dataPos, pilotPos;
    double nfft = 0.0, sampleRate = 0.0, cp = 0.0, subchannels = 0.0, tones = 0.0;
    coder::array<double, 2> reference;
    // The symbols, estimates and decisions.
    coder::array<creal32_T, 2> three;
    coder::array<creal32_T, 3> y, yData, yPilots, estData, estPilots, expected, corrected, merged, mergedEst, z;
    coder::array<float, 2> phases, csi;
    coder::array<creal32_T, 1> first, evmValues;
    coder::array<bool, 1> failedFlag;
    // The L-SIG repetition check: the antenna sums of one and two symbols,
    // their cross-correlation and its magnitudes.
    coder::array<creal32_T, 1> oneSymbol, twoSymbols, correlation;
    coder::array<float, 1> magnitudes;
    RepeatedLSIGWork repeated;
};

}  // namespace ZD::wlan::internal
