// The 4-bit check of the HE and EHT signalling fields: the first four output
// bits of the SIG CRC-8 over the covered bits against the four received
// check bits.
#pragma once

namespace ZD::wlan::internal {

// True when any of check[0..3] differs from the CRC of covered[0..count-1].
bool sigCheckFails(const signed char* covered, int count, const signed char* check);

}  // namespace ZD::wlan::internal
