// Carrier frequency offset from the legacy preamble: a coarse estimate over
// the L-STF (lag of one short period, unambiguous within +-625 kHz per 20 MHz)
// and a fine one over the L-LTF (lag of one long symbol, +-156.25 kHz per
// 20 MHz), both on one delayed-autocorrelation estimator. A positive offset
// means the signal lies above its nominal frequency.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

namespace wlan::internal {

// Phase of sum conj(x(k)) x(k + D) over the largest multiple of D rows, over
// all columns, in cycles per D samples; 0 when fewer than 2 D rows.
double cfoEstimate(const coder::array<creal_T, 2>& x, double lag);

}  // namespace wlan::internal

// x: samples at the nominal rate from the first L-STF (L-LTF) sample, samples
// x antennas. The bandwidth text is completed in place; a text that names no
// bandwidth of 20 .. 320 MHz gives NaN (the caller gives the PPDU up).
double wlanCoarseCFOEstimate(const coder::array<creal32_T, 2>& x, coder::array<char, 2>& cbw);
double wlanFineCFOEstimate(const coder::array<creal32_T, 2>& x, coder::array<char, 2>& cbw);

}  // namespace ZD
