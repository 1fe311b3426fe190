// The arrays format detection works in. An engine keeps one set between PPDUs
// (in its demodulation state): the legacy tone plan and reference pilots of
// the last bandwidth, and the three symbols after the L-LTF on their way to
// the L-SIG bits and the format's decision.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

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
};

}  // namespace ZD::wlan::internal
