// FIR filtering of every column of a signal from a zero state; the output has
// as many samples as the input (the first samples of the full convolution).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Real taps (vector) over a real nx x C signal.
void filter(const coder::array<float, 1>& b, const coder::array<float, 2>& x,
            coder::array<float, 2>& y);
// Real taps over a complex nx x 1 x P signal (the middle extent is taken as 1).
void filter(const coder::array<float, 1>& b, const coder::array<creal32_T, 3>& x,
            coder::array<creal32_T, 3>& y);
// A 1 x nb row of real taps over a complex double nx x C signal.
void filter(const coder::array<double, 2>& b, const coder::array<creal_T, 2>& x,
            coder::array<creal_T, 2>& y);
// Complex taps over a complex nx x C signal.
void filter(const coder::array<creal32_T, 1>& b, const coder::array<creal32_T, 2>& x,
            coder::array<creal32_T, 2>& y);

}  // namespace ZD
