// Full cross-correlation of two complex single-precision vectors over all
// lags, by direct sums or through the FFT, whichever an operation count
// estimate finds cheaper.
#pragma once

#include "baseband/dsp/fft.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// r has 2m - 1 elements, m = max(len x, len y); element t holds lag t - (m - 1):
// r[t] = sum_j x[j + lag] * conj(y[j]). Two empty inputs give an empty r.
void xcorr(FftPlanState& plans, const coder::array<creal32_T, 1>& x,
           const coder::array<creal32_T, 1>& y, coder::array<creal32_T, 1>& r);

}  // namespace ZD
