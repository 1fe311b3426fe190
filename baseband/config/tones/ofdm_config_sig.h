// Demodulation geometry of the signal fields sent in the Non-HT tone plan on
// every 20 MHz subchannel (HT-SIG, VHT-SIG-A).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Returns the FFT length N; writes the data and pilot FFT bins, the carrier
// rotation of every bin, the data- and pilot-tone positions within the used bins,
// the cyclic-prefix length N / 4, the scaling factor N / sqrt(52 S), the active
// tones and the subchannel count S. Unknown texts give the 20 MHz configuration.
double wlanGetOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, coder::array<creal_T, 1>& rotations,
                         coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                         double& cpLength, double& scaling, double& numTones, double& numSubchannels);

}  // namespace ZD::wlan::internal
