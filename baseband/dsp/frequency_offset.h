// Shifts complex samples in frequency: sample n of every column is multiplied
// by exp(j 2 pi df n / fs), all in single precision.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, float df,
                     coder::array<creal32_T, 2>& y);
// The offset is rounded to single precision first.
void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, double df,
                     coder::array<creal32_T, 2>& y);

}  // namespace ZD
