// The pre-HE / pre-EHT channel estimate of format detection holds the 20 MHz
// subchannel rotations (its symbols were demodulated without removing them);
// the HE-SIG-B and EHT-SIG demodulation removes them from the symbols, so
// their estimate has them removed too.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// 56 rows per 20 MHz subchannel, lowest subchannel first, of `n` subchannels.
void removeSubchannelRotations(const coder::array<creal32_T, 3>& estimate, double n, coder::array<creal32_T, 3>& out);
// The same with the rotations built in the caller's `rotation`.
void removeSubchannelRotations(const coder::array<creal32_T, 3>& estimate, double n,
                               coder::array<creal_T, 1>& rotation, coder::array<creal32_T, 3>& out);
