// EHT-SIG user fields into one EHT recovery configuration per user whose
// check passed: every field placed on its RU or MRU (OFDMA through the
// allocation and the content channels' user lists, the other types on the
// PPDU's single RU), STA-ID, MCS, streams (or the MU-MIMO spatial
// configuration), beamformed bit and coding.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The streams of the n users of an MU-MIMO RU for spatial configuration v
// (n outside 2..7 reads the eight-user row); returns the list length.
int ehtSpatialConfigurationStreams(int n, int v, int streams[8]);

// User bits [22 x U], flags [1 x U x 1] (plain) or [1 x U] (b_ form). The
// output is [1 x K] for the K users whose flag is clear, or [0 x 0] when the
// user fields cannot be used: a content channel without usable common
// field, every flag set, user counts that do not fit the allocation, or a
// passing user whose RU would carry no or more than eight streams. `cfg` is
// read only: each user's configuration is a copy of it with the user's fields.
void interpretEHTSIGUserBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 2>& userBits,
                             const coder::array<bool, 3>& failed, const wlanEHTRecoveryConfig& cfg,
                             coder::array<wlanEHTRecoveryConfig, 2>& users);
void b_interpretEHTSIGUserBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 2>& userBits,
                               const coder::array<bool, 2>& failed, const wlanEHTRecoveryConfig& cfg,
                               coder::array<wlanEHTRecoveryConfig, 2>& users);

}  // namespace ZD::wlan::internal
