// What the PPDU generators of one engine keep between PPDUs: the PSDU bits
// they select and the data field's samples. Kept at the size of the last PPDU,
// so a warm generator of the same lengths neither allocates nor zeroes them.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct GeneratorBuffers {
    coder::array<signed char, 1> psdu;  // Non-HT and HT
    coder::array<creal_T, 2> data;      // every data field writes all of its samples
};

// The engine's generator buffers (built on first use).
GeneratorBuffers& generatorBuffers(ZuvevuriruZedudored* inst);

}  // namespace ZD::wlan::internal
