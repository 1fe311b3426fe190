// The 4-bit check of the HE and EHT signalling fields: the first four output
// bits of the SIG CRC-8 over the covered bits against the four received
// check bits.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// True when any of check[0..3] differs from the CRC of covered[0..count-1].
bool sigCheckFails(const signed char* covered, int count, const signed char* check);
// True when bits first .. first + count - 1 and their four check bits do not
// fit in `bits`, or the check fails.
bool sigBlockFails(const coder::array<signed char, 1>& bits, int first, int count);

}  // namespace ZD::wlan::internal
