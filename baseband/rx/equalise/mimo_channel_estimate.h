// Building blocks of the multi-stream LTF channel estimates: P-matrix
// de-mapping over the LTF symbols and the per-stream cyclic-shift phase ramp.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Estimate Nst x S x Nr: stream s = sum_l y(k, l, r) conj(P(s, l)) / (Nltf LTF(k)).
// A one-entry LTF vector divides every subcarrier.
void mimoChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<double, 1>& ltf,
                         double numSTS, coder::array<creal32_T, 3>& estimate);
// Column s times exp(-i 2 pi k cyclicShift(s) / N).
void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out);

// Complex by real with exact zeros kept: a zero imaginary part stays 0, and a
// zero real part stays 0 when the imaginary part is not 0.
creal32_T divideByReal(creal32_T value, float d);

}  // namespace ZD::wlan::internal
