// IQ imbalance of a baseband signal: the in-phase branch gains half the
// amplitude imbalance (dB), the quadrature branch loses it, and the two axes
// turn by -phase/2 and +phase/2 (radians).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

void applyIQImbalance2BasebandSignal(const ZD::coder::array<creal_T, 2>& x, double amplitudeDB, double phase,
                                     ZD::coder::array<creal_T, 2>& y);
void applyIQImbalance2BasebandSignal(const ZD::coder::array<creal32_T, 2>& x, float amplitudeDB, float phase,
                                     ZD::coder::array<creal32_T, 2>& y);
