// Reference constellations of M-point QAM (M a power of two, at least 2) in
// natural binary order: point k belongs to symbol index k.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::comm::internal::qam {

// Normalised to unit average power; a 1 x M row.
void getConstellation(double M, coder::array<creal_T, 2>& out);
// The same points on the odd-integer grid, unnormalised, in single precision.
void getSquareConstellation(float M, coder::array<creal32_T, 2>& out);

}  // namespace ZD::comm::internal::qam
