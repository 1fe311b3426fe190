// The arrays HT-SIG and VHT-SIG-A recovery works in. An engine keeps one set
// between PPDUs (in its demodulation state): the tone plan and reference
// pilots of the last bandwidth, and the two symbols on their way from the
// samples to the decoder's soft bits.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

struct TwoSymbolSigWork {
    // The tone plan, built again only when the bandwidth text changes.
    bool planned = false;
    coder::array<char, 2> bandwidth;
    coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    coder::array<creal_T, 1> rotation;
    double nfft = 0.0, cp = 0.0, scaling = 0.0;
    coder::array<double, 2> reference;
    // The symbols, estimates and soft bits.
    coder::array<creal32_T, 3> dataEst, pilotEst, data, pilots, expected, corrected, merged, mergedEst, eq;
    coder::array<float, 2> phases, csi;
    coder::array<float, 3> demapped;
    coder::array<float, 1> weighted, deinterleaved;
};

}  // namespace ZD::wlan::internal
