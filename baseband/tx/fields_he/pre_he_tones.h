// The tone plan of the HE SIG fields in the legacy numerology: in every
// 20 MHz subchannel 52 tones k = -28..28 without 0, +-7, +-21 (ascending) and
// 4 pilots at k = -21, -7, 7, 21, as 0-based rows of the N-point grid
// (row N/2 is DC, subchannel j centred on row 64 j + 32).
#pragma once

#include <array>

namespace ZD::wlan::internal {

inline constexpr int kPreHESigTones = 52;
inline constexpr int kPreHESigPilots = 4;

// Offsets from the subchannel's first row.
const std::array<int, kPreHESigTones>& preHESigToneOffsets();
const std::array<int, kPreHESigPilots>& preHESigPilotOffsets();

// Subchannels of a channel width in MHz (1, 2, 4, 8), refused otherwise.
int preHESubchannels(double bandwidthMHz);

}  // namespace ZD::wlan::internal
