// Removes 2*pi jumps from sequences of phase angles (radians), in place, in
// single precision. Non-finite elements, and everything before the first
// finite one, are left as they are.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

void unwrap(coder::array<float, 1>& p);
// Along the first dimension whose extent is not 1; each vector on its own.
void unwrap(coder::array<float, 3>& p);

}  // namespace ZD
