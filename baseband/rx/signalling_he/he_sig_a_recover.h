// HE-SIG-A bit recovery: the equalised HE-SIG-A symbols (52 data tones of one
// 20 MHz after the subchannel copies were combined) into the 52 HE-SIG-A bits
// and a check-failure flag. Two symbols are HE SU or HE MU, each deinterleaved
// on its own; four are an extended-range SU PPDU, whose second and fourth
// symbols repeat the first and third without interleaving (the second on the
// quadrature axis) and are added to them.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// [52 x S] symbols. No rows: both outputs empty. Otherwise 52 bits and one flag.
void wlanHESIGABitRecover(const coder::array<creal32_T, 2>& symbols, float noiseVar, coder::array<signed char, 1>& bits,
                          coder::array<bool, 1>& failed);
// [52 x B x A] symbols, the B A columns read as the symbols.
void b_wlanHESIGABitRecover(const coder::array<creal32_T, 3>& symbols, float noiseVar,
                            coder::array<signed char, 1>& bits, coder::array<bool, 1>& failed);

}  // namespace ZD
