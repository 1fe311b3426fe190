// The bit fields of a DSSS PPDU (1 and 2 Mbit/s, long or short preamble) and
// the two differential PSK mappers that turn its scrambled bits into symbols.
#pragma once

#include "baseband/config/formats/config_nonht.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// A short preamble is not used at 1 Mbit/s: such a configuration is set to the
// long preamble. Bits are 0/1 in transmit order. Throws std::invalid_argument
// when the LENGTH field (microseconds) does not fit its 16 bits.
void dsssInfo(wlanNonHTConfig& cfg, signed char scramblerState[7], coder::array<signed char, 1>& sync,
              signed char sfd[16], signed char signal[8], signed char service[8], signed char length[16],
              double& numChips, double& durationMicroseconds);

// DBPSK: each bit turns the phase by 0 or pi, from phase 0 before the first.
void dsssPSKModulate(const coder::array<signed char, 1>& bits, coder::array<creal_T, 1>& symbols);
// DQPSK: each pair (d0, d1) turns it by 0, pi/2, pi or 3 pi/2 (00, 01, 11, 10);
// a trailing odd bit is ignored.
void b_dsssPSKModulate(const coder::array<signed char, 1>& bits, coder::array<creal_T, 1>& symbols);

// The short preamble was asked for at 1 Mbit/s: fall back to the long one.
void dsssPreambleFixup(wlanNonHTConfig& cfg);
bool dsssShortPreamble(const wlanNonHTConfig& cfg);
bool dsssTwoMbps(const wlanNonHTConfig& cfg);

}  // namespace ZD::wlan::internal
