// The 52-bit two-symbol signalling fields of HE and EHT PPDUs (HE-SIG-A,
// U-SIG): 104 coded values in coded order, rate-1/2 Viterbi decoding with
// traceback 30, and the 4-bit check of bits 0..41 in bits 42..45.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

inline constexpr int kSig52Bits = 52;
inline constexpr int kSig52Coded = 104;

// Soft values (positive for a coded 0) or, with `hard`, values whose sign is
// the decision (positive: 1). Writes 52 bits; true when the check fails.
bool decodeSig52(const coder::array<float, 1>& coded, bool hard, signed char* bits);

// Adds the deinterleaved values of one 52-tone BPSK symbol to out[0..51]:
// tone k lands on coded position 13 (k mod 4) + floor(k / 4).
void addDeinterleavedSig52(const float* toneValues, float* out);

}  // namespace ZD::wlan::internal
