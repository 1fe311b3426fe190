// EHT-SIG common field: the common encoding blocks of every content channel
// and subblock decoded and checked, and handed to the interpretation when the
// checks allow it (OFDMA: every block passed; other types: at least one
// content channel passed).
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_eht/eht_sig_content_channels.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// The common-field steps shared by the separate and the one-pass recovery:
// common bits [Nout x C x S], flags [blocks x C x S] (OFDMA) or [1 x C x 1].
// Returns whether the interpretation may run. A decoded sequence too short
// for a block counts as a failed block.
bool recoverEHTSIGCommon(EhtSigChannelReader& reader, const EhtSigLayout& layout,
                         coder::array<signed char, 3>& commonBits, coder::array<bool, 3>& failed);

}  // namespace wlan::internal

// Equalised EHT-SIG data tones [Nsc x Nsym x K] into the common bits and
// their check flags; interprets them into `cfg` when the flags allow.
void wlanEHTSIGCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, wlanEHTRecoveryConfig& cfg, coder::array<signed char, 3>& commonBits,
                                coder::array<bool, 3>& failed);

}  // namespace ZD
