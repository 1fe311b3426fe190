// HT-SIG: the two QBPSK symbols after the L-SIG to 48 bits with the CRC-8
// check, and the receiver's HT configuration from them.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

// True when the CRC fails; the bits are written in every case.
bool htsigRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                  const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                  const char* decision, signed char bits[48]);

// True when the bits describe a configuration the receiver refuses (MCS above
// 32, MCS 32 outside 40 MHz, more than four streams with the extension streams,
// STBC above the spatial streams). Space-time streams = spatial streams + STBC.
bool helperHTConfigRecovery(const signed char bits[48], ZD::b_wlanHTConfig& cfg);
