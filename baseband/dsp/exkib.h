// The k smallest values of a row with their 1-based positions, ascending
// (NaN after every number, equal values in order of position).
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// x: 1 x n; 0 <= k <= n. idx and val become 1 x k.
void exkib(const coder::array<float, 2>& x, int k, coder::array<int, 2>& idx,
           coder::array<float, 2>& val);

}  // namespace ZD
