// Shifts complex samples in frequency: sample n of every column is multiplied
// by exp(j 2 pi df n / fs), all in single precision.
#pragma once

#include <cstddef>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// The kernel: `rows` samples of `cols` columns, column c of x at x + c xStride
// and of y at y + c yStride (y may be x). The rows are samples firstRow,
// firstRow + 1, ... of the shifted stretch, so that its pieces can be shifted
// apart.
void frequencyOffset(const creal32_T* x, std::ptrdiff_t xStride, int rows, int cols, double fs, float df,
                     creal32_T* y, std::ptrdiff_t yStride, int firstRow = 0);
// The phasors of samples 0, 1, ... of the shift by one offset at one rate,
// kept between calls: stretches shifted by the same offset at the same rate
// take the phasors made before instead of making them again.
struct FrequencyShiftPhasors {
    float rate = 0.0F;
    float df = 0.0F;
    // Phasors 0 .. made - 1 are those of rate and df; the storage beyond
    // them is kept for the next offset's.
    std::size_t made = 0;
    std::vector<creal32_T> values;
};
// The kernel with the phasors read from `phasors`, which makes those missing
// (all again when the offset or the rate differs to the bit): the same
// samples to the bit as the kernel without.
void frequencyOffset(FrequencyShiftPhasors& phasors, const creal32_T* x, std::ptrdiff_t xStride, int rows, int cols,
                     double fs, float df, creal32_T* y, std::ptrdiff_t yStride, int firstRow = 0);
void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, float df,
                     coder::array<creal32_T, 2>& y);
// The offset is rounded to single precision first.
void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, double df,
                     coder::array<creal32_T, 2>& y);

}  // namespace ZD
