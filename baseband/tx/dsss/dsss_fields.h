// The three fields of a DSSS PPDU at 11 MHz, one sample per chip, one antenna:
// preamble (SYNC and SFD), PLCP header (SIGNAL, SERVICE, LENGTH, CRC) and data.
// The PPDU is one scrambled, differentially modulated stream: each generator
// returns its own part with the scrambler state and carrier phase it has in
// that stream, so the three outputs joined are the whole PPDU.
#pragma once

#include "baseband/config/formats/config_nonht.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Each applies the preamble fix-up (a short preamble at 1 Mbit/s becomes the
// long one) to the configuration given.
void wlanDSSSPreamble(wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out);
void wlanDSSSHeader(wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out);
void wlanDSSSData(const coder::array<signed char, 1>& psduBits, wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out);

// The 16 CRC bits of the 32 header bits SIGNAL, SERVICE, LENGTH (generator
// x^16 + x^12 + x^5 + 1, register preset to ones, complemented, MSB first).
void dsssHeaderCRC(const signed char headerBits[32], signed char crc[16]);

}  // namespace ZD::wlan::internal
