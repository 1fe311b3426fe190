// The outputs of a data field that carries no data (PSDU length or APEP
// length 0): no bits, no seed, no symbols, a single zero phase and slope.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

void emptyDataFieldOutputs(int symbolRows, int streams, coder::array<signed char, 1>& psdu,
                           coder::array<signed char, 1>& scramblerSeed, coder::array<creal32_T, 3>& eqDataSym,
                           coder::array<float, 1>& phase, coder::array<float, 1>& slope);

}  // namespace ZD::wlan::internal
