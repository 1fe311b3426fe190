// EHT-SIG common field into the EHT recovery configuration: spatial reuse,
// guard interval and EHT-LTF type and count, padding and PE values, the
// number of non-OFDMA users, the RU allocation of an OFDMA PPDU (one row
// per 80 MHz subblock) and the user fields per content channel; for a
// sounding NDP also its streams, beamformed bit and RU.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// Common bits [Nout x C x S], check flags as the common recovery reports them.
// OFDMA: nothing is written when any flag is set; other types: values are read
// from the first content channel that passed, nothing when none did. Columns
// shorter than the layout's positions leave the configuration unchanged.
void interpretEHTSIGCommonBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 3>& commonBits,
                               const coder::array<bool, 3>& failed, wlanEHTRecoveryConfig& cfg);

}  // namespace ZD::wlan::internal
