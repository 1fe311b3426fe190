// EHT-SIG user fields (22 bits each; the first of a non-OFDMA content channel
// inside the common encoding block, the others two by two in blocks with a
// check of their own, a last odd one alone), the reduction to one subblock
// when every 80 MHz subblock repeats the same allocation, and the one-pass
// recovery of the whole field that decodes every content channel once.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// After the common field was interpreted into `cfg`: user bits [22 x n],
// flags [1 x n] and one configuration per user whose check passed. A
// configuration whose guard interval and EHT-LTF do not go together, or
// without usable user counts, gives no users and no flags.
void wlanEHTSIGUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const wlanEHTRecoveryConfig& cfg, coder::array<signed char, 2>& userBits,
                              coder::array<bool, 2>& failed, coder::array<wlanEHTRecoveryConfig, 2>& users);

}  // namespace ZD

// Common field (interpreted into `cfg` when its checks allow), then the user
// fields. `failed` holds the common flags when the call ends before the user
// fields (a failed common check, a sounding NDP), else the user flags
// [1 x n x 1].
void wlanEHTSIGBitRecover_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              ZD::wlanEHTRecoveryConfig& cfg, coder::array<signed char, 3>& commonBits,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 3>& failed,
                              coder::array<ZD::wlanEHTRecoveryConfig, 2>& users);
