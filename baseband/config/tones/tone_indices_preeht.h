// Tone sets of the fields sent in the legacy numerology (64 subcarriers per
// 20 MHz) in front of the HE and EHT numerology, and the split of a tone list
// into data and pilot positions.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// 56 occupied subcarriers (-28..-1, 1..28 around each subchannel centre) and 4
// pilots (+-7, +-21) per 20 MHz subchannel, lowest subchannel first. The count is
// truncated; 1, 2, 4 and 8 are used as given, every other count as 16.
void preEHTToneIndices(double numSubchannels, coder::array<double, 1>& occupied, coder::array<double, 1>& pilots);

// 1-based positions of the elements of `a` not found in `b` (data) and of those
// found (pilots), each ascending.
void preEHTOccupiedIndices(const coder::array<double, 1>& a, const coder::array<double, 1>& b,
                           coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions);

}  // namespace ZD::wlan::internal
