// The first channel estimate of a PPDU and its noise variance, from the two
// demodulated L-LTF symbols (subcarriers x 2 x antennas).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// estimate: subcarriers x 1 x antennas, the mean over the symbols of the
// received values divided by the known L-LTF values; perSymbol: subcarriers x
// symbols x antennas x 1. The bandwidth text is completed on a copy.
void wlanLLTFChannelEstimate_mod(const coder::array<creal32_T, 3>& demodulated, const coder::array<char, 2>& cbw,
                                 coder::array<creal32_T, 3>& estimate, coder::array<creal32_T, 4>& perSymbol);

// Noise variance per subcarrier from the difference of the first two symbols,
// averaged over antennas; 0 with fewer than two symbols or no subcarriers.
float helperNoiseEstimate(const coder::array<creal32_T, 3>& demodulated);
