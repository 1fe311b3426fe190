// Hadamard matrices of order 2^k, 12 * 2^k and 20 * 2^k; any other order gives
// an n x n matrix of NaN.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

void hadamard(double n, coder::array<double, 2>& H);

}  // namespace ZD
