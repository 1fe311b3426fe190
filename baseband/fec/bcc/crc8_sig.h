// The 8-bit CRC of the PHY signalling fields: polynomial x^8 + x^2 + x + 1,
// register preset to all ones, output the complemented register, most significant
// bit first (8 values 0/1). Users of a 4-bit check take output bits 0..3.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Every element. An int8 element other than 0 or 1 never equals the register bit
// and acts as a feedback bit.
void wlanCRCGenerate(const coder::array<signed char, 1>& bits, signed char* crc);
// The first max(rows, columns) elements when both dimensions are non-zero, else none.
void wlanCRCGenerate(const coder::array<signed char, 2>& bits, signed char* crc);
// Every element, rounded half away from zero first.
void wlanCRCGenerate(const coder::array<double, 1>& bits, signed char* crc);
// Exactly 42 bits (U-SIG).
void wlanCRCGenerate(const signed char* bits, signed char* crc);
// Exactly 44 bits (an EHT-SIG user block of two user fields).
void b_wlanCRCGenerate(const signed char* bits, signed char* crc);
// Exactly 22 bits (an EHT-SIG user block of one user field).
void c_wlanCRCGenerate(const signed char* bits, signed char* crc);

// Checks bits 0..33 against the CRC in bits 34..41 and copies bits 0..33 into
// `covered`. Returns true when the check fails.
bool wlanCRCDetect(const signed char* bits, signed char* covered);

}  // namespace ZD::wlan::internal
